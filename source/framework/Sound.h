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

  // Loads a sound or music asset by id. A missing or undecodable file gives a silent sound of length 0
  // and one log line naming it.
  Sound& loadEmbedded(const std::string& id, bool looped = false, bool autoDestroy = false,
                      std::function<void()> onComplete = {});
  Sound& loadClip(std::shared_ptr<platform::AudioClip> clip, bool looped = false, bool autoDestroy = false,
                  std::function<void()> onComplete = {});

  void play(bool forceRestart = false, float startTime = 0);
  void pause();
  void resume();
  void stop();
  bool playing() const;

  // Playback position in ms. Setting it seeks.
  float time() const;
  void setTime(float ms);
  float length() const;  // ms; 0 when nothing is loaded

  float volume() const { return volume_; }
  void setVolume(float v);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void setPitch(float p);
  bool looped = false;
  bool autoDestroy = false;  // destroyed (and removed from the sound list) when it completes
  bool persist = false;      // survives state switches
  std::function<void()> onComplete;
  std::string name;

  void fadeIn(float duration = 1, float from = 0, float to = 1, std::function<void()> onComplete = {});
  void fadeOut(float duration = 1, float to = 0, std::function<void()> onComplete = {});

  void update(float elapsed) override;  // fades, completion
  void destroy() override;

  static const PropertyTable& propertyTable();
  const PropertyTable& properties() const override { return propertyTable(); }

 private:
  void applyGain();
  std::unique_ptr<platform::AudioVoice> voice_;
  float volume_ = 1, pitch_ = 1;
  bool paused_ = false;
  float fadeFrom_ = 0, fadeTo_ = 0, fadeDuration_ = 0, fadeTime_ = 0;
  bool fading_ = false;
  std::function<void()> fadeComplete_;
};

// G::sound: the music slot, the list of playing sounds, master volume.
class SoundFrontEnd {
 public:
  Ref<Sound> music;
  Group<Sound> list;
  float volume = 1;
  bool muted = false;

  Ref<Sound> playMusic(const std::string& id, float volume = 1, bool looped = true);
  Ref<Sound> play(const std::string& id, float volume = 1, bool looped = false, bool autoDestroy = true,
                  std::function<void()> onComplete = {});
  // A sound added to the list but not started (unless autoPlay).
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
