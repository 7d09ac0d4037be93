// OpenAL Soft playback. Short clips play from one shared buffer; long ones stream through a small queue
// refilled by update(). positionMs() is the heard position: OpenAL moves a source's offset only once per
// mixer update (1024 samples here), so the voice runs its own clock between updates, held inside the band
// the offset allows, and subtracts the output latency the device reports.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/Trace.h"
#include "platform/Clock.h"
#include "platform/OggClip.h"
#include "platform/al/AlAudio.h"

namespace platform {
namespace {

constexpr int STREAM_BUFFERS = 4;
constexpr int STREAM_BUFFER_FRAMES = 8192;  // four of them hold about 0.7 s, enough for a slow frame or two

// The context and everything made in it; voices share it so it outlives the last of them.
struct AlContext {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALGETSOURCEDVSOFT getSourcedv = nullptr;
  double updatePeriod = 1024.0 / 44100.0;  // seconds between mixer updates
  struct CachedBuffer {
    std::weak_ptr<OggClip> clip;
    ALuint buffer = 0;
  };
  std::map<const OggClip*, CachedBuffer> buffers;
  std::vector<class AlVoice*> voices;

  ~AlContext() {
    makeCurrent();
    for (auto& [clip, cached] : buffers) alDeleteBuffers(1, &cached.buffer);
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }

  // OpenAL has one current context per process; a second device (tests make several) must not steal ours.
  void makeCurrent() const {
    if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  // One buffer per clip per device, dropped once no voice or asset holds the clip.
  ALuint bufferFor(const std::shared_ptr<OggClip>& clip) {
    for (auto it = buffers.begin(); it != buffers.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers.erase(it);
      } else {
        ++it;
      }
    }
    auto found = buffers.find(clip.get());
    if (found != buffers.end()) return found->second.buffer;
    const std::vector<std::int16_t>& pcm = clip->pcm();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 ALsizei(pcm.size() * sizeof(std::int16_t)), clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    buffers[clip.get()] = {clip, buffer};
    return buffer;
  }
};

class AlVoice : public AudioVoice {
 public:
  AlVoice(std::shared_ptr<AlContext> al, std::shared_ptr<OggClip> clip) : al_(std::move(al)), clip_(std::move(clip)) {
    lengthMs_ = clip_ ? clip_->lengthMs() : 0;
    al_->makeCurrent();
    alGenSources(1, &source_);
    if (!clip_ || clip_->frames() == 0) return;
    if (clip_->streaming()) {
      decoder_ = clip_->openDecoder();
      alGenBuffers(STREAM_BUFFERS, streamBuffers_.data());
      pcm_.resize(std::size_t(STREAM_BUFFER_FRAMES) * clip_->channels());
    } else if (const ALuint buffer = al_->bufferFor(clip_)) {
      alSourcei(source_, AL_BUFFER, ALint(buffer));
    }
    al_->voices.push_back(this);
  }

  ~AlVoice() override {
    al_->makeCurrent();
    std::erase(al_->voices, this);
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    if (decoder_) alDeleteBuffers(STREAM_BUFFERS, streamBuffers_.data());
  }

  void play() override {
    al_->makeCurrent();
    refresh();
    if (playing_ || !clip_ || clip_->frames() == 0) {
      if (clip_ && clip_->frames() == 0) finished_ = true;
      return;
    }
    finished_ = false;
    startAt(positionMs_ / 1000.0);
    playing_ = true;
  }

  void pause() override {
    al_->makeCurrent();
    refresh();
    if (!playing_) return;
    // Resume from what was heard, not from what the mixer had already taken.
    positionMs_ = positionMs();
    playing_ = false;
    alSourceStop(source_);
  }

  void stop() override {
    al_->makeCurrent();
    playing_ = false;
    positionMs_ = 0;
    alSourceStop(source_);
  }

  bool playing() const override {
    al_->makeCurrent();
    refresh();
    return playing_;
  }
  bool finished() const override {
    al_->makeCurrent();
    refresh();
    return finished_;
  }
  void setGain(float gain) override {
    al_->makeCurrent();
    alSourcef(source_, AL_GAIN, std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f);
  }
  void setLooping(bool looping) override {
    al_->makeCurrent();
    looping_ = looping;
    if (!decoder_) alSourcei(source_, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
  }
  void setPitch(float pitch) override {
    al_->makeCurrent();
    const float next = std::isfinite(pitch) && pitch > 0 ? pitch : 1.0f;
    // The voice's clock keeps its place and runs at the new rate from now on.
    const double t = now();
    anchorPosition_ += (t - anchorTime_) * pitch_;
    anchorTime_ = t;
    pitch_ = next;
    alSourcef(source_, AL_PITCH, pitch_);
  }
  void setPositionMs(double ms) override {
    al_->makeCurrent();
    positionMs_ = std::isfinite(ms) ? std::clamp(ms, 0.0, lengthMs_) : 0.0;
    finished_ = false;
    if (playing_) startAt(positionMs_ / 1000.0);
  }

  double positionMs() const override {
    al_->makeCurrent();
    refresh();
    if (!playing_) return positionMs_;
    const double lengthSeconds = lengthMs_ / 1000.0;
    double offset = 0, latency = 0;
    readOffset(offset, latency);
    double unwrapped = queueBase_ + offset;
    if (!decoder_ && looping_ && unwrapped + al_->updatePeriod < lastOffset_) {
      wraps_ += 1;  // the static source went round its loop
    }
    lastOffset_ = queueBase_ + offset;
    if (!decoder_) unwrapped += wraps_ * lengthSeconds;

    // Between mixer updates the true position lies within one update of the offset.
    const double t = now();
    double estimate = anchorPosition_ + (t - anchorTime_) * pitch_;
    const double band = al_->updatePeriod * pitch_ * 1.05;
    if (estimate < unwrapped || estimate > unwrapped + band) {
      anchorPosition_ = estimate < unwrapped ? unwrapped : unwrapped + band;
      anchorTime_ = t;
      estimate = anchorPosition_;
    }
    double heard = std::max(startPosition_, estimate - latency * pitch_);
    heard = std::max(heard, lastHeard_);  // never backwards while playing on
    lastHeard_ = heard;
    if (looping_ && lengthSeconds > 0) heard = std::fmod(heard, lengthSeconds);
    return std::min(heard * 1000.0, lengthMs_);
  }

  double lengthMs() const override { return lengthMs_; }

  // Per game step: refill the stream and restart it after an underrun.
  void update() {
    al_->makeCurrent();
    if (!decoder_ || !playing_) return;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source_, 1, &buffer);
      if (!queued_.empty()) {
        queueBase_ += double(queued_.front()) / clip_->sampleRate();
        queued_.pop_front();
      }
      if (!queueBuffer(buffer)) spare_.push_back(buffer);
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && !queued_.empty()) alSourcePlay(source_);
  }

 private:
  void readOffset(double& offset, double& latency) const {
    if (al_->getSourcedv) {
      ALdouble values[2] = {0, 0};
      al_->getSourcedv(source_, AL_SEC_OFFSET_LATENCY_SOFT, values);
      offset = values[0];
      latency = std::clamp(values[1], 0.0, 1.0);
    } else {
      ALfloat seconds = 0;
      alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
      offset = seconds;
    }
  }

  // Notices the natural end of playback.
  void refresh() const {
    if (!playing_) return;
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return;
    if (decoder_ && !queued_.empty()) return;  // an underrun: update() restarts it
    if (looping_) return;
    playing_ = false;
    finished_ = true;
    positionMs_ = lengthMs_;
  }

  void startAt(double seconds) {
    alSourceStop(source_);
    wraps_ = 0;
    if (decoder_) {
      alSourcei(source_, AL_BUFFER, 0);  // unqueues everything
      queued_.clear();
      spare_.assign(streamBuffers_.begin(), streamBuffers_.end());
      const auto frame = static_cast<std::int64_t>(std::llround(seconds * clip_->sampleRate()));
      decoder_->seekFrame(frame);
      queueBase_ = double(frame) / clip_->sampleRate();
      while (!spare_.empty() && queueBuffer(spare_.back())) spare_.pop_back();
    } else {
      queueBase_ = 0;
      // Applied by the next play, as the source is stopped.
      alSourcef(source_, AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
    }
    alSourcePlay(source_);
    startPosition_ = seconds;
    anchorPosition_ = seconds;
    anchorTime_ = now();
    lastOffset_ = seconds;
    lastHeard_ = seconds;
  }

  // Decodes the next part of the stream into buffer and queues it; false at the end of a non-looping clip.
  bool queueBuffer(ALuint buffer) {
    const int channels = clip_->channels();
    int frames = decoder_->read(pcm_.data(), STREAM_BUFFER_FRAMES);
    if (frames == 0 && looping_ && decoder_->seekFrame(0)) frames = decoder_->read(pcm_.data(), STREAM_BUFFER_FRAMES);
    if (frames == 0) return false;
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm_.data(),
                 ALsizei(std::size_t(frames) * channels * sizeof(std::int16_t)), clip_->sampleRate());
    alSourceQueueBuffers(source_, 1, &buffer);
    queued_.push_back(frames);
    return true;
  }

  std::shared_ptr<AlContext> al_;
  std::shared_ptr<OggClip> clip_;
  std::unique_ptr<OggDecoder> decoder_;
  ALuint source_ = 0;
  std::array<ALuint, STREAM_BUFFERS> streamBuffers_{};
  std::vector<ALuint> spare_;
  std::deque<int> queued_;  // frames of each queued buffer, oldest first
  std::vector<std::int16_t> pcm_;
  double lengthMs_ = 0;
  float pitch_ = 1;
  bool looping_ = false;
  double queueBase_ = 0;  // stream seconds before the oldest queued buffer (unwrapped across loops)
  double startPosition_ = 0;
  mutable bool playing_ = false;
  mutable bool finished_ = false;
  mutable double positionMs_ = 0;
  mutable double anchorPosition_ = 0, anchorTime_ = 0;
  mutable double lastOffset_ = 0, lastHeard_ = 0;
  mutable int wraps_ = 0;
};

class AlAudioDevice : public AudioDevice {
 public:
  explicit AlAudioDevice(std::shared_ptr<AlContext> al) : al_(std::move(al)) {}
  bool isNull() const override { return false; }
  std::unique_ptr<AudioVoice> createVoice(std::shared_ptr<AudioClip> clip) override {
    return std::make_unique<AlVoice>(al_, std::dynamic_pointer_cast<OggClip>(clip));
  }
  void update(double) override {
    for (AlVoice* voice : al_->voices) voice->update();
  }

 private:
  std::shared_ptr<AlContext> al_;
};

// OpenAL Soft chooses its backend once, at its first call, by which backend library loads, not by whether
// it has a device. Where no sound output exists at all it would choose one that then fails to open, so the
// silent real-time "No Output" backend is named before that first call.
void preferSilentBackendWithoutOutput() {
#ifdef __linux__
  if (std::getenv("ALSOFT_DRIVERS")) return;
  std::error_code ec;
  auto present = [&](const std::filesystem::path& path) { return std::filesystem::exists(path, ec); };
  if (std::getenv("PULSE_SERVER") || present("/dev/dsp")) return;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    if (present(std::filesystem::path(runtime) / "pulse" / "native") ||
        present(std::filesystem::path(runtime) / "pipewire-0")) {
      return;
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("pcmC") && name.ends_with("p")) return;
  }
  setenv("ALSOFT_DRIVERS", "null", 0);
#endif
}

}  // namespace

std::unique_ptr<AudioDevice> createOpenAlDevice(std::string& error) {
  preferSilentBackendWithoutOutput();
  auto al = std::make_shared<AlContext>();
  al->device = alcOpenDevice(nullptr);
  if (!al->device) {
    error = "no OpenAL device opens";
    return nullptr;
  }
  al->context = alcCreateContext(al->device, nullptr);
  if (!al->context || !alcMakeContextCurrent(al->context)) {
    error = "cannot create an OpenAL context";
    return nullptr;
  }
  if (alIsExtensionPresent("AL_SOFT_source_latency")) {
    al->getSourcedv = reinterpret_cast<LPALGETSOURCEDVSOFT>(alGetProcAddress("alGetSourcedvSOFT"));
  }
  ALCint frequency = 0, refresh = 0;
  alcGetIntegerv(al->device, ALC_FREQUENCY, 1, &frequency);
  alcGetIntegerv(al->device, ALC_REFRESH, 1, &refresh);
  if (refresh > 0) al->updatePeriod = 1.0 / refresh;
  const char* name = alcGetString(al->device, ALC_ALL_DEVICES_SPECIFIER);
  if (!name) name = alcGetString(al->device, ALC_DEVICE_SPECIFIER);
  FW_TRACE("Audio: ", name ? name : "OpenAL", " at ", frequency, " Hz");
  return std::make_unique<AlAudioDevice>(std::move(al));
}

}  // namespace platform
