// OpenAL Soft playback. Short clips play from one shared buffer; long ones stream through a small queue
// refilled by update(). positionMs() is the heard position. OpenAL moves a source's offset only once per
// mixer update (1024 samples here, 23 ms), but it reports the offset together with the device clock, the
// output mixed so far, which places the source exactly on the device's time line. What is missing is the
// time line's phase against our clock: the device context locks onto it from every report (see
// AlContext::observe), so the heard position runs linearly from the last mixer edge, the output latency
// already taken off, without the jitter of the moment we happen to look.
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
#include <utility>
#include <vector>

#include "platform/Trace.h"
#include "platform/Clock.h"
#include "platform/OggClip.h"
#include "platform/al/AlAudio.h"

namespace platform {
namespace {

constexpr int STREAM_BUFFERS = 4;
constexpr int STREAM_BUFFER_FRAMES = 8192;  // four of them hold about 0.7 s, enough for a slow frame or two
// A stream starts with this many buffers decoded (about 0.37 s) and fills the rest over the next updates,
// so starting or seeking music costs a frame less decoding.
constexpr int STREAM_START_BUFFERS = 2;

// How fast the device phase may drift up between the reports that bound it (200 ppm, above any sound
// card's drift), and how far above the phase a report must land to mean the device clock started anew.
constexpr double PHASE_CREEP = 2e-4;
constexpr double PHASE_RELOCK_SECONDS = 0.5;
// The position a voice reports moves toward the heard estimate at most this much faster or slower than
// real time, so a better lock shows as a gentle correction; an estimate further off than SNAP is a real
// jump (a stall, a restart) and is taken at once.
constexpr double SLEW = 0.05;
constexpr double SNAP_SECONDS = 0.05;

// The context and everything made in it; voices share it so it outlives the last of them.
struct AlContext {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALGETSOURCEDVSOFT getSourcedv = nullptr;
  LPALCGETINTEGER64VSOFT getInteger64v = nullptr;  // ALC_SOFT_device_clock
  double updatePeriod = 1024.0 / 44100.0;          // seconds between mixer updates
  // Our wall time minus the device clock of the sample being heard; valid once locked.
  double phase = 0, phaseWall = 0;
  bool phaseLocked = false;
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

  // A report of the device clock and its output latency, read before `wall`. The device mixes a block no
  // sooner than its time has come and it is heard `latency` later, so wall - clock + latency bounds the
  // phase from above, and lands on it whenever the report came right after a punctual mix. The least
  // bound is the phase; it creeps up slowly so a device clock running slower than ours is still followed.
  void observe(double wall, double clockSeconds, double latencySeconds) {
    const double bound = wall - clockSeconds + latencySeconds;
    if (phaseLocked) phase += PHASE_CREEP * std::max(0.0, wall - phaseWall);
    if (!phaseLocked || bound < phase || bound > phase + PHASE_RELOCK_SECONDS) phase = bound;
    phaseWall = wall;
    phaseLocked = true;
  }

  // The device clock now (seconds of output mixed) and its latency, learnt from; false without the clock.
  bool readClock(double& clockSeconds, double& latencySeconds) {
    if (!getInteger64v) return false;
    ALCint64SOFT values[2] = {0, 0};
    getInteger64v(device, ALC_DEVICE_CLOCK_LATENCY_SOFT, 2, values);
    clockSeconds = double(values[0]) / 1e9;
    latencySeconds = std::clamp(double(values[1]) / 1e9, 0.0, 1.0);
    observe(now(), clockSeconds, latencySeconds);
    return true;
  }

  // The device clock of the sample heard at `wall`.
  double heardClock(double wall) const { return wall - phase; }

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
  int takeLoopEnds() override {
    positionMs();  // counts the ends heard up to now
    return std::exchange(loopEnds_, 0);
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
    pitch_ = std::isfinite(pitch) && pitch > 0 ? pitch : 1.0f;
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
    double wall = 0;
    const double estimate = heardEstimate(wall);

    // Shown: runs on at the voice's rate and slews toward the estimate.
    double shown = estimate;
    if (shownValid_) {
      const double dt = std::max(0.0, wall - shownWall_);
      shown = shown_ + dt * pitch_;
      const double off = estimate - shown;
      if (std::abs(off) > SNAP_SECONDS * pitch_) {
        shown = estimate;
      } else {
        shown += std::clamp(off, -SLEW * dt * pitch_, SLEW * dt * pitch_);
      }
    }
    shown_ = shown;
    shownWall_ = wall;
    shownValid_ = true;

    // Before its first sample is heard a sound is at its start; it never goes backwards while playing on.
    double heard = std::max({startPosition_, shown, lastHeard_});
    lastHeard_ = heard;
    if (looping_ && lengthSeconds > 0) {
      // heard runs on across loops from the last start, which lies inside the first one.
      const int ends = static_cast<int>(std::min(heard / lengthSeconds, 1e6));
      if (ends > endsSinceStart_) {
        loopEnds_ += ends - endsSinceStart_;
        endsSinceStart_ = ends;
      }
      heard = std::fmod(heard, lengthSeconds);
    }
    return std::min(heard * 1000.0, lengthMs_);
  }

  double lengthMs() const override { return lengthMs_; }

  bool deviceReport(DeviceReport& out) const override {
    if (!al_->getSourcedv || !al_->getInteger64v || !playing_) return false;
    al_->makeCurrent();
    ALdouble values[2] = {0, 0};
    al_->getSourcedv(source_, AL_SEC_OFFSET_CLOCK_SOFT, values);
    ALCint64SOFT latency = 0;
    al_->getInteger64v(al_->device, ALC_DEVICE_LATENCY_SOFT, 1, &latency);
    out.positionMs = (queueBase_ + values[0]) * 1000.0;
    out.clockSeconds = values[1];
    out.latencySeconds = double(latency) / 1e9;
    return true;
  }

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
    if (!spare_.empty() && queueBuffer(spare_.back())) spare_.pop_back();
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && !queued_.empty()) alSourcePlay(source_);
  }

 private:
  // The source offset in seconds, unwrapped over the loops of a stream (the queue's base) or of a static
  // source (counted wraps).
  double unwrap(double offset) const {
    double unwrapped = queueBase_ + offset;
    if (!decoder_ && looping_ && unwrapped + al_->updatePeriod < lastOffset_) wraps_ += 1;
    lastOffset_ = unwrapped;
    if (!decoder_) unwrapped += wraps_ * (lengthMs_ / 1000.0);
    return unwrapped;
  }

  // The source position heard now (seconds, unwrapped), and the wall time it stands for.
  double heardEstimate(double& wall) const {
    if (al_->getSourcedv && al_->getInteger64v) {
      ALdouble values[2] = {0, 0};  // the offset and the device clock it sits at, read together
      al_->getSourcedv(source_, AL_SEC_OFFSET_CLOCK_SOFT, values);
      double clock = 0, latency = 0;
      al_->readClock(clock, latency);
      wall = now();
      return unwrap(values[0]) + (al_->heardClock(wall) - values[1]) * pitch_;
    }
    // Without a device clock: the moment the offset is seen to change stands for the mixer's edge.
    double offset = 0, latency = 0;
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
    wall = now();
    if (offset != edgeOffset_) {
      edgeOffset_ = offset;
      edgeWall_ = wall;
    }
    return unwrap(offset) + (wall - edgeWall_ - latency) * pitch_;
  }

  // The output latency the source reports, without a device clock.
  double sourceLatency() const {
    if (!al_->getSourcedv) return 0;
    ALdouble values[2] = {0, 0};
    al_->getSourcedv(source_, AL_SEC_OFFSET_LATENCY_SOFT, values);
    return std::clamp(values[1], 0.0, 1.0);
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

  // Starts playback so that `seconds` is heard now, at the call. A stream (music, whose position the game
  // follows) starts ahead by what the device takes to bring a sample to the ear, so what it reports and
  // what is heard agree from the first frame, and a track started at another's heard position plays in
  // step with it. A short sound keeps its attack and is heard from its first sample, a latency late.
  void startAt(double seconds) {
    alSourceStop(source_);
    const double lengthSeconds = lengthMs_ / 1000.0;
    // The next sample mixed sits at the device clock now; it is heard once that clock is.
    double mixerClock = 0, latency = 0;
    const bool clocked = al_->readClock(mixerClock, latency);
    double lead = 0;
    if (decoder_) lead = clocked ? std::clamp(mixerClock - al_->heardClock(now()), 0.0, 0.5) : sourceLatency();
    const double from = std::min(seconds + lead * pitch_, lengthSeconds);
    prepareAt(from);
    if (decoder_ && clocked) {
      // Mixer updates while the queue was filled put the first sample that much later: it skips as much
      // (within what is queued).
      double clock = 0;
      al_->readClock(clock, latency);
      const double late = (clock - mixerClock) * pitch_;
      const double queued = double(STREAM_START_BUFFERS * STREAM_BUFFER_FRAMES) / clip_->sampleRate();
      if (late > 0 && late < queued / 2 && from + late < lengthSeconds) {
        alSourcef(source_, AL_SEC_OFFSET, static_cast<ALfloat>(late));
        edgeOffset_ = late;
      }
    }
    alSourcePlay(source_);
    startPosition_ = seconds;
    lastHeard_ = seconds;
    shownValid_ = false;
    edgeWall_ = now();
  }

  // Stops the source and sets it to play from `seconds` of the clip at the next alSourcePlay.
  void prepareAt(double seconds) {
    alSourceStop(source_);
    wraps_ = 0;
    endsSinceStart_ = 0;
    if (decoder_) {
      alSourcei(source_, AL_BUFFER, 0);  // unqueues everything
      queued_.clear();
      spare_.assign(streamBuffers_.begin(), streamBuffers_.end());
      const auto frame = static_cast<std::int64_t>(std::llround(seconds * clip_->sampleRate()));
      decoder_->seekFrame(frame);
      queueBase_ = double(frame) / clip_->sampleRate();
      for (int i = 0; i < STREAM_START_BUFFERS && !spare_.empty() && queueBuffer(spare_.back()); ++i) {
        spare_.pop_back();
      }
    } else {
      queueBase_ = 0;
      alSourcef(source_, AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
    }
    lastOffset_ = seconds;
    edgeOffset_ = decoder_ ? 0.0 : seconds;  // the offset OpenAL reports until the first mixer update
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
  mutable double lastOffset_ = 0, lastHeard_ = 0;
  mutable double shown_ = 0, shownWall_ = 0;
  mutable bool shownValid_ = false;
  mutable double edgeOffset_ = -1, edgeWall_ = 0;  // without a device clock: the last mixer edge seen
  mutable int wraps_ = 0;
  mutable int endsSinceStart_ = 0;  // loop ends heard since the last start
  mutable int loopEnds_ = 0;        // loop ends heard and not yet taken
};

class AlAudioDevice : public AudioDevice {
 public:
  explicit AlAudioDevice(std::shared_ptr<AlContext> al) : al_(std::move(al)) {}
  bool isNull() const override { return false; }
  std::unique_ptr<AudioVoice> createVoice(std::shared_ptr<AudioClip> clip) override {
    return std::make_unique<AlVoice>(al_, std::dynamic_pointer_cast<OggClip>(clip));
  }
  void update(double) override {
    // The device phase stays locked while nothing plays, so a song starts on a settled clock.
    double clock = 0, latency = 0;
    al_->makeCurrent();
    al_->readClock(clock, latency);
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
  if (alcIsExtensionPresent(al->device, "ALC_SOFT_device_clock")) {
    al->getInteger64v = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(al->device, "alcGetInteger64vSOFT"));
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
