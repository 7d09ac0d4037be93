#pragma once
// Audio playback: OpenAL Soft with OGG Vorbis, or a null device with a virtual clock.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Backends.h"

namespace platform {

// Decoded or streamable audio data. Long tracks stream from the file; short ones are kept decoded.
class AudioClip {
 public:
  virtual ~AudioClip() = default;
  virtual double lengthMs() const = 0;  // the track's real length, from the file
  virtual int sampleRate() const = 0;
  virtual int channels() const = 0;
};

// Loads an OGG Vorbis file. Returns null and sets error when it cannot be read or decoded.
std::shared_ptr<AudioClip> loadAudioClip(const std::filesystem::path& path, bool stream, std::string& error);

// One playing instance of a clip.
class AudioVoice {
 public:
  virtual ~AudioVoice() = default;
  virtual void play() = 0;  // from the current position
  virtual void pause() = 0;
  virtual void stop() = 0;  // pauses and rewinds to 0
  virtual bool playing() const = 0;
  // True once playback reached the end of a non-looping clip (cleared by play or a seek).
  virtual bool finished() const = 0;
  // How many times the heard position of a looping clip passed the clip's end (and went on from its
  // start) since the last call; the count survives pauses and seeks until it is taken.
  virtual int takeLoopEnds() = 0;
  virtual void setGain(float gain) = 0;  // 0..1
  virtual void setLooping(bool looping) = 0;
  virtual void setPitch(float pitch) = 0;
  virtual void setPositionMs(double ms) = 0;
  // The heard position: the source's sample offset, interpolated between the device's update steps
  // and corrected by the reported output latency.
  virtual double positionMs() const = 0;
  virtual double lengthMs() const = 0;

  // What the device itself last reported, without interpolation: the source position (ms) that sits at the
  // device clock's time (seconds of output mixed), and the output latency behind that clock. A step
  // function of time, for measuring the heard position from outside. False where no device clock exists.
  struct DeviceReport {
    double positionMs = 0;
    double clockSeconds = 0;
    double latencySeconds = 0;
  };
  virtual bool deviceReport(DeviceReport&) const { return false; }
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual bool isNull() const = 0;
  virtual std::unique_ptr<AudioVoice> createVoice(std::shared_ptr<AudioClip> clip) = 0;
  // Once per game step: the null device advances its virtual clock; the real one refills streams.
  virtual void update(double elapsedSeconds) = 0;
};

// The device the backend table gives (Backends.h): OpenAL Soft, or the null device when BREV_NULL_AUDIO=1,
// when no OpenAL device opens (one log line says so) or when Null is wanted.
std::unique_ptr<AudioDevice> createAudioDevice(Backend wanted = Backend::Real);
// The null backend itself, for tests that drive its virtual clock.
std::unique_ptr<AudioDevice> createNullAudioDevice();

}  // namespace platform
