// Building a character from the pack: what the play screen pays at set-up and a script pays mid-song when
// it swaps a character.
#include <benchmark/benchmark.h>

#include <string>

#include "PlayBench.h"
#include "characters/Character.h"
#include "characters/HealthIcon.h"
#include "framework/Trace.h"

namespace {

bool pack() { return playbench::prepare(); }

void BuildCharacter(benchmark::State& state, const std::string& id) {
  if (!pack()) {
    state.SkipWithError("no content pack");
    return;
  }
  Character warm(0, 0, id);  // the image is decoded once and cached
  // Building "bf" writes its frame count to the diagnostic output, as it must; the line is still formed,
  // but kept off the terminal so the loop measures the builder rather than the console.
  fw::setTraceSink([](const std::string&) {});
  for (auto _ : state) {
    Character c(0, 0, id, true);
    benchmark::DoNotOptimize(c.animation.curAnim());
  }
  fw::setTraceSink({});
}
BENCHMARK_CAPTURE(BuildCharacter, bf, std::string("bf"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BuildCharacter, gf, std::string("gf"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BuildCharacter, spirit, std::string("spirit"))->Unit(benchmark::kMicrosecond);

void BuildHealthIcon(benchmark::State& state) {
  if (!pack()) {
    state.SkipWithError("no content pack");
    return;
  }
  HealthIcon warm("dad");
  for (auto _ : state) {
    HealthIcon icon("dad", true);
    benchmark::DoNotOptimize(icon.animation.curAnim());
  }
}
BENCHMARK(BuildHealthIcon)->Unit(benchmark::kMicrosecond);

}  // namespace
