#pragma once
// Sounds and music, on the platform's audio device.
#include <functional>
#include <memory>
#include <string>

#include "framework/Group.h"
#include "platform/Audio.h"

namespace fw {

class Sound : public Basic {
 public:
  Sound();
  ~Sound() override;

  // Loads a sound or music asset by id (music streams from its file). A missing or undecodable file gives
  // a silent sound of length 0 and one log line naming it. Loading resets the sound: it is stopped, at
  // full volume, with no fade, and the given looped / autoDestroy / onComplete replace the old ones.
  Sound& loadEmbedded(const std::string& id, bool looped = false, bool autoDestroy = false,
                      std::function<void()> onComplete = {});
  Sound& loadClip(std::shared_ptr<platform::AudioClip> clip, bool looped = false, bool autoDestroy = false,
                  std::function<void()> onComplete = {});

  // Not forced: a playing sound plays on, a paused one resumes where it stopped, any other starts at
  // startTime (ms). Forced: restarts at startTime.
  void play(bool forceRestart = false, float startTime = 0);
  void pause();
  void resume();
  // Stops and rewinds; an autoDestroy sound is destroyed.
  void stop();
  bool playing() const;
  bool paused() const { return paused_; }
  bool loaded() const { return voice_ != nullptr; }

  // Playback position in ms, as heard. Setting it seeks (also while paused: the sound resumes there).
  float time() const;
  void setTime(float ms);
  float length() const;  // ms; 0 when nothing is loaded
  // The device voice playing it (null when nothing is loaded), for measuring what is heard.
  const platform::AudioVoice* voice() const { return voice_.get(); }

  float volume() const { return volume_; }
  void setVolume(float v);  // clamped to 0..1; heard as volume × the front end's volume
  float pitch() const { return pitch_; }
  void setPitch(float p);
  bool looped = false;
  bool autoDestroy = false;  // destroyed (and removed from the sound list) when it completes or stops
  bool persist = false;      // survives state switches
  // Called when the sound reaches its end: once for a sound that is not looped; each time a looped one
  // reaches its end, after which it plays on from its start (also when the callback paused it).
  std::function<void()> onComplete;
  std::string name;

  // Volume fades, run by the sound itself (they survive state switches with the sound). fadeIn starts the
  // sound when it is not playing.
  void fadeIn(float duration = 1, float from = 0, float to = 1, std::function<void()> onComplete = {});
  void fadeOut(float duration = 1, float to = 0, std::function<void()> onComplete = {});
  void stopFade();
  bool fading() const { return fading_; }

  void update(float elapsed) override;  // fades, completion
  void destroy() override;

  static const PropertyTable& propertyTable();
  const PropertyTable& properties() const override { return propertyTable(); }

 private:
  void applyGain();
  void reset();
  void complete();
  void loopComplete(int ends);
  std::unique_ptr<platform::AudioVoice> voice_;
  float volume_ = 1, pitch_ = 1;
  bool paused_ = false;
  bool completed_ = false;  // the current run's end was handled
  bool silentRun_ = false;  // played without audio: completes at the next update
  bool appliedLooped_ = false;
  unsigned loads_ = 0;  // counts loads, so a completion callback that reloads is noticed
  float fadeFrom_ = 0, fadeTo_ = 0, fadeDuration_ = 0, fadeTime_ = 0;
  bool fading_ = false;
  std::function<void()> fadeComplete_;
};

// G::sound: the music slot, the list of playing sounds, master volume.
class SoundFrontEnd {
 public:
  Ref<Sound> music;  // not in the list; updated on its own
  Group<Sound> list;
  float volume = 1;
  bool muted = false;

  // Replaces what the music slot plays (the same object is reused); the music persists across switches.
  Ref<Sound> playMusic(const std::string& id, float volume = 1, bool looped = true);
  Ref<Sound> play(const std::string& id, float volume = 1, bool looped = false, bool autoDestroy = true,
                  std::function<void()> onComplete = {});
  // A sound added to the list but not started (unless autoPlay). An empty id gives an empty sound.
  Ref<Sound> load(const std::string& id, float volume = 1, bool looped = false, bool autoDestroy = false,
                  bool autoPlay = false, std::function<void()> onComplete = {});
  void cache(const std::string& id);
  void pause();
  void resume();
  // Stops and drops every sound that does not persist (state switch); force drops all.
  void destroy(bool force = false);
  void update(float elapsed);
  float effectiveVolume() const { return muted ? 0.0f : volume; }
};

}  // namespace fw
