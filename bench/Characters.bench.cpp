// Building a character from the pack: what the play screen pays at set-up and a script pays mid-song when
// it swaps a character. Needs the pack: run with BREV_GAME_DIR set to the build's game folder.
#include <benchmark/benchmark.h>

#include <string>

#include "characters/Character.h"
#include "characters/HealthIcon.h"
#include "support/ContentPack.h"

namespace {

bool pack() { return testsupport::loadContentPack(); }

void BuildCharacter(benchmark::State& state, const std::string& id) {
  if (!pack()) {
    state.SkipWithError("no content pack");
    return;
  }
  Character warm(0, 0, id);  // the image is decoded once and cached
  for (auto _ : state) {
    Character c(0, 0, id, true);
    benchmark::DoNotOptimize(c.animation.curAnim());
  }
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
