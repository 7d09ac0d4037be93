#include "framework/Sound.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <vector>

#include "framework/Assets.h"
#include "framework/Callbacks.h"
#include "framework/G.h"
#include "framework/Trace.h"

namespace fw {
namespace {

platform::AudioDevice& device() {
  if (G::game) return G::game->audio();
  // Sounds made before (or without) a game object still work, silently, on a device of their own.
  static std::unique_ptr<platform::AudioDevice> fallback = platform::createAudioDevice(platform::Backend::Null);
  return *fallback;
}

void safeCall(const std::function<void()>& fn, const char* what) {
  if (fn) callGuarded("sound ", what, fn);
}

float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

Sound::Sound() = default;
Sound::~Sound() = default;

void Sound::reset() {
  ++loads_;
  if (voice_) voice_->stop();
  voice_.reset();
  destroyed_ = false;
  exists = true;
  active = true;
  volume_ = 1;
  paused_ = false;
  completed_ = false;
  fading_ = false;
  fadeComplete_ = nullptr;
  onComplete = nullptr;
}

Sound& Sound::loadEmbedded(const std::string& id, bool looped_, bool autoDestroy_, std::function<void()> done) {
  std::shared_ptr<platform::AudioClip> clip;
  if (!id.empty()) clip = Assets::getAudio(id, Assets::typeOf(id) == AssetType::MUSIC);
  loadClip(std::move(clip), looped_, autoDestroy_, std::move(done));
  name = id;
  return *this;
}

Sound& Sound::loadClip(std::shared_ptr<platform::AudioClip> clip, bool looped_, bool autoDestroy_,
                       std::function<void()> done) {
  reset();
  if (clip) voice_ = device().createVoice(std::move(clip));
  looped = looped_;
  autoDestroy = autoDestroy_;
  onComplete = std::move(done);
  if (voice_) {
    voice_->setLooping(looped);
    appliedLooped_ = looped;
    voice_->setPitch(pitch_);
  }
  applyGain();
  return *this;
}

void Sound::play(bool forceRestart, float startTime) {
  if (destroyed_) return;
  if (!voice_) {
    // An empty sound "plays" for no time and completes at the next update, once per load or forced
    // restart: callers that play() it again to keep it going (a resync) must not end it again.
    if (completed_ && !forceRestart) return;
    completed_ = false;
    paused_ = false;
    silentRun_ = true;
    return;
  }
  completed_ = false;
  if (forceRestart) {
    voice_->stop();
    paused_ = false;
  } else if (voice_->playing()) {
    return;
  }
  if (paused_) {
    resume();
    return;
  }
  voice_->setLooping(looped);
  appliedLooped_ = looped;
  voice_->setPitch(pitch_);
  applyGain();
  voice_->setPositionMs(std::isfinite(startTime) ? std::max(0.0f, startTime) : 0.0);
  voice_->play();
}

void Sound::pause() {
  if (voice_ && voice_->playing()) {
    voice_->pause();
    paused_ = true;
  }
}

void Sound::resume() {
  if (!paused_) return;
  paused_ = false;
  completed_ = false;
  if (voice_) voice_->play();
}

void Sound::stop() {
  if (voice_) voice_->stop();
  paused_ = false;
  silentRun_ = false;
  if (autoDestroy) destroy();
}

bool Sound::playing() const { return voice_ && voice_->playing(); }

float Sound::time() const { return voice_ ? static_cast<float>(voice_->positionMs()) : 0.0f; }

void Sound::setTime(float ms) {
  if (!voice_) return;
  voice_->setPositionMs(std::isfinite(ms) ? std::max(0.0f, ms) : 0.0);
  completed_ = false;
}

float Sound::length() const { return voice_ ? static_cast<float>(voice_->lengthMs()) : 0.0f; }

void Sound::setVolume(float v) {
  volume_ = clamp01(v);
  applyGain();
}

void Sound::setPitch(float p) {
  if (!std::isfinite(p) || p <= 0) return;
  pitch_ = p;
  if (voice_) voice_->setPitch(p);
}

void Sound::applyGain() {
  if (voice_) voice_->setGain(clamp01(volume_ * G::sound.effectiveVolume()));
}

void Sound::fadeIn(float duration, float from, float to, std::function<void()> done) {
  if (!playing()) play();
  setVolume(from);
  fadeFrom_ = volume_;
  fadeTo_ = clamp01(to);
  fadeDuration_ = duration;
  fadeTime_ = 0;
  fading_ = true;
  fadeComplete_ = std::move(done);
}

void Sound::fadeOut(float duration, float to, std::function<void()> done) {
  fadeFrom_ = volume_;
  fadeTo_ = clamp01(to);
  fadeDuration_ = duration;
  fadeTime_ = 0;
  fading_ = true;
  fadeComplete_ = std::move(done);
}

void Sound::stopFade() {
  fading_ = false;
  fadeComplete_ = nullptr;
}

void Sound::complete() {
  completed_ = true;
  silentRun_ = false;
  paused_ = false;
  // Held: the callback may replace onComplete or drop the last reference to this sound.
  auto self = weak_from_this().lock();
  auto done = onComplete;
  safeCall(done, "completion");
  if (autoDestroy && !destroyed_) destroy();
}

void Sound::loopComplete(int ends) {
  auto self = weak_from_this().lock();  // the callback may drop the last reference
  const unsigned load = loads_;
  // One completion per end heard; a clip shorter than a step may end more than once in it.
  for (int i = 0; i < std::min(ends, 8); ++i) {
    auto done = onComplete;
    safeCall(done, "completion");
    // Destroyed, reloaded or no longer looping: the callback decided what comes next.
    if (destroyed_ || loads_ != load || !voice_ || !looped) return;
  }
  // A looped sound plays on from its loop point, even when its callback paused it; a stop ends it.
  if (paused_ && !voice_->playing()) {
    voice_->setPositionMs(0);
    resume();
  }
}

void Sound::update(float elapsed) {
  if (destroyed_) return;
  if (fading_) {
    fadeTime_ += elapsed;
    // A fade of no length ends at its first update.
    const bool over = !(fadeDuration_ > 0) || fadeTime_ >= fadeDuration_;
    const float t = over ? 1.0f : fadeTime_ / fadeDuration_;
    setVolume(over ? fadeTo_ : fadeFrom_ + (fadeTo_ - fadeFrom_) * t);
    if (over) {
      fading_ = false;
      auto done = std::move(fadeComplete_);
      fadeComplete_ = nullptr;
      safeCall(done, "fade");
      if (destroyed_) return;
    }
  } else {
    applyGain();  // the front end's volume may have changed
  }
  if (voice_ && appliedLooped_ != looped) {
    voice_->setLooping(looped);
    appliedLooped_ = looped;
  }
  if (voice_ && looped) {
    if (const int ends = voice_->takeLoopEnds(); ends > 0) loopComplete(ends);
    return;
  }
  if (completed_) return;
  if (silentRun_ && !looped) {
    complete();
  } else if (voice_ && !looped && voice_->finished()) {
    complete();
  }
}

void Sound::destroy() {
  if (voice_) voice_->stop();
  voice_.reset();
  fading_ = false;
  fadeComplete_ = nullptr;
  onComplete = nullptr;
  paused_ = false;
  silentRun_ = false;
  Basic::destroy();
}

const PropertyTable& Sound::propertyTable() {
  static const PropertyTable table = [] {
    PropertyTable t(&Basic::propertyTable());
    t.computed<Sound>(
         "volume", [](const Sound& s) { return Value(s.volume()); },
         [](Sound& s, const Value& v) {
           if (!v.is_number()) return false;
           s.setVolume(v.get<float>());
           return true;
         })
        .computed<Sound>(
            "time", [](const Sound& s) { return Value(s.time()); },
            [](Sound& s, const Value& v) {
              if (!v.is_number()) return false;
              s.setTime(v.get<float>());
              return true;
            })
        .computed<Sound>("length", [](const Sound& s) { return Value(s.length()); })
        .computed<Sound>(
            "pitch", [](const Sound& s) { return Value(s.pitch()); },
            [](Sound& s, const Value& v) {
              if (!v.is_number()) return false;
              s.setPitch(v.get<float>());
              return true;
            })
        .computed<Sound>("playing", [](const Sound& s) { return Value(s.playing()); })
        .field("looped", &Sound::looped)
        .field("autoDestroy", &Sound::autoDestroy)
        .field("persist", &Sound::persist)
        .field("name", &Sound::name);
    return t;
  }();
  return table;
}

Ref<Sound> SoundFrontEnd::playMusic(const std::string& id, float vol, bool looped) {
  if (!music) {
    music = std::make_shared<Sound>();
  } else {
    music->autoDestroy = false;
    music->stop();
  }
  music->loadEmbedded(id, looped);
  music->setVolume(vol);
  music->persist = true;
  music->play();
  return music;
}

Ref<Sound> SoundFrontEnd::play(const std::string& id, float vol, bool looped, bool autoDestroy,
                               std::function<void()> onComplete) {
  auto sound = std::make_shared<Sound>();
  sound->loadEmbedded(id, looped, autoDestroy, std::move(onComplete));
  sound->setVolume(vol);
  list.add(sound);
  sound->play();
  return sound;
}

Ref<Sound> SoundFrontEnd::load(const std::string& id, float vol, bool looped, bool autoDestroy, bool autoPlay,
                               std::function<void()> onComplete) {
  auto sound = std::make_shared<Sound>();
  sound->loadEmbedded(id, looped, autoDestroy, std::move(onComplete));
  sound->setVolume(vol);
  list.add(sound);
  if (autoPlay) sound->play();
  return sound;
}

void SoundFrontEnd::cache(const std::string& id) { Assets::getAudio(id, Assets::typeOf(id) == AssetType::MUSIC); }

// The sounds a front end's pause() stopped, per front end: its resume() resumes those and no other, so a
// sound the game had paused itself (a pause menu, a paused editor) stays paused when the window comes back.
static std::map<const SoundFrontEnd*, std::vector<std::weak_ptr<Sound>>>& heldByPause() {
  static std::map<const SoundFrontEnd*, std::vector<std::weak_ptr<Sound>>> held;
  return held;
}

void SoundFrontEnd::pause() {
  std::vector<std::weak_ptr<Sound>>& held = heldByPause()[this];
  auto hold = [&held](const Ref<Sound>& s) {
    if (!s || !s->playing()) return;
    s->pause();
    held.push_back(s);
  };
  hold(music);
  list.forEach(hold);
}

void SoundFrontEnd::resume() {
  auto it = heldByPause().find(this);
  if (it == heldByPause().end()) return;
  const std::vector<std::weak_ptr<Sound>> held = std::move(it->second);
  heldByPause().erase(it);
  for (const std::weak_ptr<Sound>& weak : held)
    if (Ref<Sound> s = weak.lock(); s && s->paused()) s->resume();
}

void SoundFrontEnd::destroy(bool force) {
  if (music && (force || !music->persist)) {
    music->destroy();
    music = nullptr;
  }
  list.forEach([force](const Ref<Sound>& s) {
    if (force || !s->persist) s->destroy();
  });
  std::erase_if(list.members, [](const Ref<Sound>& s) { return !s || s->destroyed(); });
}

void SoundFrontEnd::update(float elapsed) {
  // Held for the call: a completion that starts other music replaces G::sound.music mid-update.
  if (Ref<Sound> playing = music; playing && playing->exists && playing->active) playing->update(elapsed);
  list.update(elapsed);
  // Destroyed sounds (autoDestroy, or by their owner) leave the list.
  std::erase_if(list.members, [](const Ref<Sound>& s) { return !s || s->destroyed(); });
}

}  // namespace fw
