#pragma once
// OGG Vorbis data shared by every voice of a clip: the compressed file stays in memory; short clips are
// also decoded once to 16-bit PCM, long ones are decoded by each voice as it plays.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace platform {

// One reader over a clip's compressed bytes; each streaming voice has its own.
class OggDecoder {
 public:
  ~OggDecoder();
  OggDecoder(const OggDecoder&) = delete;
  OggDecoder& operator=(const OggDecoder&) = delete;
  static std::unique_ptr<OggDecoder> open(std::shared_ptr<const std::string> bytes, std::string& error);

  int sampleRate() const { return rate_; }
  int channels() const { return channels_; }
  // Total frames from the file's header (no decoding).
  std::int64_t totalFrames() const { return totalFrames_; }
  // Decodes up to maxFrames interleaved frames; returns the frames written, 0 at the end of the data.
  int read(std::int16_t* out, int maxFrames);
  bool seekFrame(std::int64_t frame);

  struct State;  // the vorbisfile handle and its read cursor

 private:
  OggDecoder() = default;
  std::unique_ptr<State> state_;
  int rate_ = 0;
  int channels_ = 0;
  std::int64_t totalFrames_ = 0;
};

class OggClip : public AudioClip {
 public:
  // Clips longer than this are streamed when the caller asks for streaming.
  static constexpr double STREAM_THRESHOLD_MS = 8000;

  static std::shared_ptr<OggClip> fromMemory(std::string bytes, bool stream, std::string& error);

  double lengthMs() const override;
  int sampleRate() const override { return rate_; }
  int channels() const override { return channels_; }
  std::int64_t frames() const { return frames_; }
  bool streaming() const { return streaming_; }
  // Whole clip as interleaved 16-bit PCM, decoded on first use (the null device never needs it).
  const std::vector<std::int16_t>& pcm();
  std::unique_ptr<OggDecoder> openDecoder() const;

 private:
  std::shared_ptr<const std::string> bytes_;
  std::vector<std::int16_t> pcm_;
  bool decoded_ = false;
  bool streaming_ = false;
  int rate_ = 0;
  int channels_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace platform
