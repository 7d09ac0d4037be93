// The audio device of headless runs: nothing is heard, but every voice keeps a virtual position that
// advances with the game's elapsed time and finishes at the clip's real length.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/Audio.h"

namespace platform {
namespace {

// Voices enter themselves in a list shared with the device, and each device update walks that list
// to move the playing ones forward. Nothing runs in the background, so a position stands still
// between updates. A caller creates a voice, starts it with play(), passes elapsed seconds to
// update(), and then reads finished() or takeLoopEnds() to learn what happened.
class NullVoice;

// Shared by the device and its voices, so either may be destroyed first.
struct VoiceRegistry {
  std::vector<NullVoice*> voices;
};

class NullVoice : public AudioVoice {
 public:
  NullVoice(std::shared_ptr<AudioClip> clip, std::shared_ptr<VoiceRegistry> registry)
      : clip_(std::move(clip)), registry_(std::move(registry)), length_(clip_ ? std::max(0.0, clip_->lengthMs()) : 0) {
    // The list holds bare pointers, so the destructor has to take this one out again, or update()
    // would advance a destroyed voice.
    registry_->voices.push_back(this);
  }
  ~NullVoice() override { std::erase(registry_->voices, this); }

  // Continues from the current position without rewinding: a non-looping voice at its end needs
  // stop() or setPositionMs() first, or the next update finishes it again.
  void play() override {
    playing_ = true;
    finished_ = false;
  }
  void pause() override { playing_ = false; }
  void stop() override {
    playing_ = false;
    position_ = 0;
  }
  bool playing() const override { return playing_; }
  bool finished() const override { return finished_; }
  // Reading resets the count, so each loop end is reported once.
  int takeLoopEnds() override { return std::exchange(loopEnds_, 0); }
  void setGain(float) override {}
  void setLooping(bool looping) override { looping_ = looping; }
  void setPitch(float pitch) override { pitch_ = std::isfinite(pitch) && pitch > 0 ? pitch : 1.0f; }
  void setPositionMs(double ms) override {
    position_ = std::isfinite(ms) ? std::clamp(ms, 0.0, length_) : 0.0;
    finished_ = false;
  }
  double positionMs() const override { return position_; }
  double lengthMs() const override { return length_; }

  void advance(double elapsedSeconds) {
    if (!playing_) return;
    position_ += elapsedSeconds * 1000.0 * pitch_;
    if (position_ < length_) return;
    // A clip of zero length finishes even when looping, which keeps the division and fmod below
    // away from zero.
    if (looping_ && length_ > 0) {
      // One long step may pass several ends: position 2500 in a 1000 ms clip adds 2 and leaves
      // 500. The cap keeps the cast within int.
      loopEnds_ += static_cast<int>(std::min(position_ / length_, 1e6));
      position_ = std::fmod(position_, length_);
    } else {
      position_ = length_;
      playing_ = false;
      finished_ = true;
    }
  }

 private:
  std::shared_ptr<AudioClip> clip_;
  std::shared_ptr<VoiceRegistry> registry_;
  double length_ = 0;
  double position_ = 0;
  float pitch_ = 1;
  bool playing_ = false;
  bool finished_ = false;
  bool looping_ = false;
  int loopEnds_ = 0;
};

class NullAudioDevice : public AudioDevice {
 public:
  bool isNull() const override { return true; }
  std::unique_ptr<AudioVoice> createVoice(std::shared_ptr<AudioClip> clip) override {
    return std::make_unique<NullVoice>(std::move(clip), registry_);
  }
  void update(double elapsedSeconds) override {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(elapsedSeconds > 0) || !std::isfinite(elapsedSeconds)) return;
    for (NullVoice* voice : registry_->voices) voice->advance(elapsedSeconds);
  }

 private:
  std::shared_ptr<VoiceRegistry> registry_ = std::make_shared<VoiceRegistry>();
};

}  // namespace

std::unique_ptr<AudioDevice> createNullAudioDevice() { return std::make_unique<NullAudioDevice>(); }

}  // namespace platform
