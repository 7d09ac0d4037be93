// Bitmap-font text from the pack: a free-play row laid out at once, a menu frame of easing rows, and a
// dialogue line typed to its end.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "PlayBench.h"
#include "framework/G.h"
#include "menus/Alphabet.h"

namespace {

bool pack() { return playbench::prepare(); }

void BuildMenuRow(benchmark::State& state) {
  if (!pack()) {
    state.SkipWithError("no content pack");
    return;
  }
  Alphabet warm(0, 0, "Winter Horrorland", true);  // the atlas is parsed and the image cached once
  for (auto _ : state) {
    Alphabet row(0, 0, "Winter Horrorland", true);
    benchmark::DoNotOptimize(row.length());
  }
}
BENCHMARK(BuildMenuRow)->Unit(benchmark::kMicrosecond);

// One frame of a free-play list of 23 easing rows.
void EaseMenuRows(benchmark::State& state) {
  if (!pack()) {
    state.SkipWithError("no content pack");
    return;
  }
  std::vector<std::shared_ptr<Alphabet>> rows;
  for (int i = 0; i < 23; ++i) {
    rows.push_back(std::make_shared<Alphabet>(0, 30 + 70 * i, "Satin Panties", true));
    rows.back()->isMenuItem = true;
    rows.back()->targetY = static_cast<float>(i);
  }
  for (auto _ : state) {
    for (auto& row : rows) row->update(1.0f / 120);
  }
}
BENCHMARK(EaseMenuRows)->Unit(benchmark::kMicrosecond);

void TypeDialogueLine(benchmark::State& state) {
  if (!pack()) {
    state.SkipWithError("no content pack");
    return;
  }
  const std::string line = "Think you can keep up up here? 123!";
  for (auto _ : state) {
    Alphabet typed(0, 0, line, false, true);
    for (int tick = 0; tick < 400 && typed.length() < 30; ++tick) fw::G::timers.update(0.01f);
    benchmark::DoNotOptimize(typed.length());
    fw::G::timers.clear();
    fw::G::sound.destroy(true);  // the voice blips
  }
}
BENCHMARK(TypeDialogueLine)->Unit(benchmark::kMicrosecond);

}  // namespace
