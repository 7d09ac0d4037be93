// Decoding OGG Vorbis: a whole short sound, and streaming a song in the voice's buffer-sized pieces.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/OggClip.h"
#include "support/OggFixture.h"

namespace {

// Encoded on the first call, which each benchmark makes before its loop, so encoding is never
// timed.
const std::string& tenSecondsStereo() {
  static const std::string bytes = testing_support::encodeOggTone(10.0, 44100, 2);
  return bytes;
}

void OggDecodeWhole(benchmark::State& state) {
  const std::string& bytes = tenSecondsStereo();
  for (auto _ : state) {
    std::string error;
    // With false the whole clip is available through pcm(); the streaming benchmark passes true
    // and pulls samples through a decoder instead.
    auto clip = platform::OggClip::fromMemory(bytes, false, error);
    benchmark::DoNotOptimize(clip->pcm().data());
  }
  // Counts the compressed OGG bytes, not the PCM they become.
  state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
  // Each pass covers 10 s of sound, so 50 passes in one measured second would show 500.
  state.counters["audio s/s"] = benchmark::Counter(10.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(OggDecodeWhole)->Unit(benchmark::kMillisecond);

void OggStreamBuffers(benchmark::State& state) {
  std::string error;
  auto clip = platform::OggClip::fromMemory(tenSecondsStereo(), true, error);
  auto decoder = clip->openDecoder();
  // 8192 frames of two interleaved channels, 16384 samples in all.
  std::vector<std::int16_t> buffer(8192 * 2);
  for (auto _ : state) {
    // A read of zero frames means the end; rewinding lets the loop outlast the clip, whose 441 000
    // frames fill about 54 buffers.
    if (decoder->read(buffer.data(), 8192) == 0) decoder->seekFrame(0);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * 8192);
}
BENCHMARK(OggStreamBuffers)->Unit(benchmark::kMicrosecond);

void OggHeaderOnly(benchmark::State& state) {
  const std::string& bytes = tenSecondsStereo();
  for (auto _ : state) {
    std::string error;
    // Opened for streaming, but no decoder follows, so the loop covers just opening the clip and
    // asking its length.
    auto clip = platform::OggClip::fromMemory(bytes, true, error);
    benchmark::DoNotOptimize(clip->lengthMs());
  }
}
BENCHMARK(OggHeaderOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
