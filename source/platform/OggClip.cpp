/*
 * Decodes OGG Vorbis audio from a compressed file held in memory. fromMemory opens a decoder to
 * validate the data and copy its format and length, then drops it; pcm and openDecoder later open
 * new ones over the same shared bytes. Each decoder has its own cursor, so several can read one
 * clip at different positions.
 */
#include "platform/OggClip.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "platform/Files.h"

namespace platform {

// vorbisfile keeps this object's address as its data source, so it lives on the heap and must not
// move while open.
struct OggDecoder::State {
  std::shared_ptr<const std::string> bytes;
  std::size_t cursor = 0;
  OggVorbis_File file{};
  bool open = false;
};

namespace {

// vorbisfile reads through these so one compressed copy serves every voice.
std::size_t readBytes(void* out, std::size_t size, std::size_t count, void* source) {
  auto* state = static_cast<OggDecoder::State*>(source);
  const std::size_t wanted = size * count;
  // The cursor never exceeds the size, because seekBytes refuses such targets, so this cannot
  // wrap. At the end it is 0, which vorbisfile takes as end of file.
  const std::size_t left = state->bytes->size() - state->cursor;
  const std::size_t n = std::min(wanted, left);
  std::memcpy(out, state->bytes->data() + state->cursor, n);
  state->cursor += n;
  // Like fread, the result counts whole items, not bytes.
  return size ? n / size : 0;
}

int seekBytes(void* source, ogg_int64_t offset, int whence) {
  auto* state = static_cast<OggDecoder::State*>(source);
  const auto size = static_cast<ogg_int64_t>(state->bytes->size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR)
    base = static_cast<ogg_int64_t>(state->cursor);
  else if (whence == SEEK_END)
    base = size;
  const ogg_int64_t target = base + offset;
  // Landing exactly on size is allowed: vorbisfile seeks to the end and asks tellBytes for the
  // length. A refused seek leaves the cursor in place.
  if (target < 0 || target > size) return -1;
  state->cursor = static_cast<std::size_t>(target);
  return 0;
}

long tellBytes(void* source) { return static_cast<long>(static_cast<OggDecoder::State*>(source)->cursor); }

std::string vorbisError(int code) {
  switch (code) {
    case OV_ENOTVORBIS:
      return "not an OGG Vorbis file";
    case OV_EBADHEADER:
      return "bad Vorbis header";
    case OV_EVERSION:
      return "unsupported Vorbis version";
    case OV_EREAD:
      return "read error";
    case OV_EFAULT:
      return "decoder fault";
    default:
      return "cannot decode OGG Vorbis data (" + std::to_string(code) + ")";
  }
}

}  // namespace

// ov_clear runs only after a successful open, which includes the early returns in open that reject
// the format.
OggDecoder::~OggDecoder() {
  if (state_ && state_->open) ov_clear(&state_->file);
}

std::unique_ptr<OggDecoder> OggDecoder::open(std::shared_ptr<const std::string> bytes, std::string& error) {
  std::unique_ptr<OggDecoder> decoder(new OggDecoder());
  decoder->state_ = std::make_unique<State>();
  State& state = *decoder->state_;
  state.bytes = std::move(bytes);
  // No close callback is needed, since the shared pointer owns the bytes.
  const ov_callbacks callbacks{readBytes, seekBytes, nullptr, tellBytes};
  const int result = ov_open_callbacks(&state, &state.file, nullptr, 0, callbacks);
  if (result != 0) {
    error = vorbisError(result);
    return nullptr;
  }
  state.open = true;
  const vorbis_info* info = ov_info(&state.file, -1);
  if (!info || info->rate <= 0 || info->channels <= 0) {
    error = "bad Vorbis header";
    return nullptr;
  }
  if (info->channels > 2) {
    error = "unsupported channel count " + std::to_string(info->channels);
    return nullptr;
  }
  decoder->rate_ = static_cast<int>(info->rate);
  decoder->channels_ = info->channels;
  // Chained files of differing formats would need re-initialised playback; the game's audio has one stream.
  if (ov_streams(&state.file) > 1) {
    for (int link = 1; link < ov_streams(&state.file); ++link) {
      const vorbis_info* other = ov_info(&state.file, link);
      if (!other || other->rate != info->rate || other->channels != info->channels) {
        error = "chained streams of differing formats";
        return nullptr;
      }
    }
  }
  // Link -1 asks for the total over all chained streams; a negative result is an error code.
  const ogg_int64_t total = ov_pcm_total(&state.file, -1);
  if (total < 0) {
    error = "cannot read the track length";
    return nullptr;
  }
  decoder->totalFrames_ = total;
  return decoder;
}

// out must hold maxFrames * channels_ samples. The loop is needed because ov_read may return far
// less than asked.
int OggDecoder::read(std::int16_t* out, int maxFrames) {
  int done = 0;
  int errors = 0;
  while (done < maxFrames) {
    int link = 0;
    // For stereo with 256 of 1024 frames done, this is 768 * 2 * 2 = 3072 bytes.
    const int bytesWanted = (maxFrames - done) * channels_ * 2;
    // The trailing arguments select little-endian, two-byte, signed samples.
    const long got = ov_read(&state_->file, reinterpret_cast<char*>(out + std::size_t(done) * channels_), bytesWanted,
                             0, 2, 1, &link);
    if (got == OV_HOLE) {
      // A damaged page: skip it, but a stream of nothing but damage ends.
      if (++errors > 64) break;
      continue;
    }
    // Zero is the end of the data and other negatives are errors; both return the frames decoded
    // so far.
    if (got <= 0) break;
    done += static_cast<int>(got / (2 * channels_));
  }
  return done;
}

bool OggDecoder::seekFrame(std::int64_t frame) {
  return ov_pcm_seek(&state_->file, std::clamp<std::int64_t>(frame, 0, totalFrames_)) == 0;
}

std::shared_ptr<OggClip> OggClip::fromMemory(std::string bytes, bool stream, std::string& error) {
  auto shared = std::make_shared<const std::string>(std::move(bytes));
  std::unique_ptr<OggDecoder> decoder = OggDecoder::open(shared, error);
  if (!decoder) return nullptr;
  auto clip = std::make_shared<OggClip>();
  clip->bytes_ = std::move(shared);
  clip->rate_ = decoder->sampleRate();
  clip->channels_ = decoder->channels();
  clip->frames_ = decoder->totalFrames();
  // A clip of exactly 8000 ms is not streamed; 441,000 frames at 44,100 Hz last 10,000 ms and are,
  // if asked for.
  clip->streaming_ = stream && clip->lengthMs() > STREAM_THRESHOLD_MS;
  return clip;
}

double OggClip::lengthMs() const { return rate_ > 0 ? double(frames_) * 1000.0 / rate_ : 0.0; }

const std::vector<std::int16_t>& OggClip::pcm() {
  if (decoded_) return pcm_;
  // Set before decoding, so a failed open is not retried and later calls return the same empty
  // vector.
  decoded_ = true;
  std::string error;
  std::unique_ptr<OggDecoder> decoder = OggDecoder::open(bytes_, error);
  if (!decoder) return pcm_;
  pcm_.resize(std::size_t(frames_) * channels_);
  std::int64_t done = 0;
  while (done < frames_) {
    // Chunks of 65,536 frames keep the int byte count in read from overflowing on long clips.
    const int chunk = static_cast<int>(std::min<std::int64_t>(frames_ - done, 65536));
    const int got = decoder->read(pcm_.data() + std::size_t(done) * channels_, chunk);
    if (got <= 0) break;
    done += got;
  }
  // Damaged data decodes short: the rest stays silent so the length still matches the header.
  std::fill(pcm_.begin() + std::ptrdiff_t(done) * channels_, pcm_.end(), std::int16_t{0});
  return pcm_;
}

// The reason for a failure is dropped; the caller sees only null.
std::unique_ptr<OggDecoder> OggClip::openDecoder() const {
  std::string error;
  return OggDecoder::open(bytes_, error);
}

std::shared_ptr<AudioClip> loadAudioClip(const std::filesystem::path& path, bool stream, std::string& error) {
  std::optional<std::string> bytes = fs::readFile(path);
  if (!bytes) {
    error = "cannot read the file";
    return nullptr;
  }
  return OggClip::fromMemory(std::move(*bytes), stream, error);
}

}  // namespace platform
