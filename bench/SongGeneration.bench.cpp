// Turning a 10 000-note chart into notes: goal under 20 ms.
#include <benchmark/benchmark.h>

#include "PlayBench.h"
#include "core/Conductor.h"

static void BM_GenerateSong10k(benchmark::State& state) {
  const bool content = playbench::prepare();
  PlayState::SONG = playbench::stressChart(10000, 180);
  Conductor::changeBPM(150);
  std::size_t notes = 0;
  for (auto _ : state) {
    auto play = std::make_shared<PlayState>();
    play->generateSong("Stress");
    notes = play->unspawnNotes.size();
    benchmark::DoNotOptimize(notes);
    state.PauseTiming();
    play.reset();
    fw::G::sound.list.clear();
    state.ResumeTiming();
  }
  state.counters["notes"] = static_cast<double>(notes);
  state.counters["content"] = content ? 1 : 0;
  PlayState::SONG = nullptr;
}
BENCHMARK(BM_GenerateSong10k)->Unit(benchmark::kMillisecond);
