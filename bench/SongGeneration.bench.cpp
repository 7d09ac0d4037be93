// Turning a 10 000-note chart into notes (goal: within 10 ms), and freeing them again (goal: in
// proportion, the same order of time).
#include <benchmark/benchmark.h>

#include <chrono>

#include "PlayBench.h"
#include "core/Conductor.h"

static void BM_GenerateSong10k(benchmark::State& state) {
  const bool content = playbench::prepare();
  PlayState::SONG = playbench::stressChart(10000, 180);
  Paths::setCurrentLevel("week1");  // as in a song: the note atlas comes from "shared"
  Conductor::changeBPM(150);
  std::size_t notes = 0;
  auto play = std::make_shared<PlayState>();
  for (auto _ : state) {
    play->generateSong("Stress");
    notes = play->unspawnNotes.size();
    benchmark::DoNotOptimize(notes);
    // The last song's notes are freed, and the next screen made, outside the measure.
    state.PauseTiming();
    play.reset();
    fw::G::sound.list.clear();
    play = std::make_shared<PlayState>();
    state.ResumeTiming();
  }
  state.counters["notes"] = static_cast<double>(notes);
  state.counters["content"] = content ? 1 : 0;
  PlayState::SONG = nullptr;
}
BENCHMARK(BM_GenerateSong10k)->Unit(benchmark::kMillisecond);

// The same song's notes freed with the screen that made them, timed alone.
static void BM_FreeSong10k(benchmark::State& state) {
  const bool content = playbench::prepare();
  PlayState::SONG = playbench::stressChart(10000, 180);
  Paths::setCurrentLevel("week1");
  Conductor::changeBPM(150);
  for (auto _ : state) {
    auto play = std::make_shared<PlayState>();
    play->generateSong("Stress");
    const auto start = std::chrono::steady_clock::now();
    play.reset();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    fw::G::sound.list.clear();
  }
  state.counters["content"] = content ? 1 : 0;
  PlayState::SONG = nullptr;
}
BENCHMARK(BM_FreeSong10k)->UseManualTime()->Unit(benchmark::kMillisecond);
