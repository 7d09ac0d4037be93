// Play-screen frames on the null renderer with the pack's densest chart and a 10 000-note stress chart
// (goal: under 0.5 ms of logic a frame), the peak memory of a three-minute song (goal: under 300 MB),
// and how far the song clock strays from the instrumental on real OpenAL playback (goal: p99 under 5 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "PlayBench.h"
#include "core/Conductor.h"
#include "platform/Clock.h"

namespace {

constexpr float FRAME = 1.0f / 290;

// Plays a chart in bot play, timing the logic of every frame from the song's start.
void playFrames(benchmark::State& state, SongData song) {
  if (!playbench::prepare()) {
    state.SkipWithError("no content pack");
    return;
  }
  fw::G::save.data["botplay"] = true;
  auto game = playbench::headlessGame();
  auto play = playbench::enter(*game, std::move(song));
  while (!play->songStarted) game->stepWithoutDraw(FRAME);

  double liveNotes = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    game->stepWithoutDraw(FRAME);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    liveNotes += play->notes->length();
    ++frames;
  }
  state.counters["live_notes"] = frames ? liveNotes / frames : 0;
  state.counters["hits"] = play->totalPlayed;
  state.counters["peak_MB"] = playbench::peakMegabytes();
  fw::G::switchState(std::make_shared<fw::State>());
  game->step(0);
  fw::G::save.data["botplay"] = false;
}

}  // namespace

static void BM_PlayFrameDensestChart(benchmark::State& state) {
  if (!playbench::prepare()) {
    state.SkipWithError("no content pack");
    return;
  }
  playFrames(state, Song::loadFromJson("philly-hard", "philly"));
}
// About 70 s of the 96 s song at 290 frames a second.
BENCHMARK(BM_PlayFrameDensestChart)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

static void BM_PlayFrameStressChart(benchmark::State& state) {
  if (!playbench::prepare() || !playbench::longTutorialAudio(185)) {
    state.SkipWithError("no content pack");
    return;
  }
  // Three minutes of 10 000 notes on silent audio of the same length: the whole song.
  playFrames(state, playbench::stressChart(10000, 180, "Tutorial"));
}
BENCHMARK(BM_PlayFrameStressChart)->UseManualTime()->Iterations(180 * 290)->Unit(benchmark::kMicrosecond);

// Real time on OpenAL's null output: every frame, the song clock against the instrumental's position.
static void BM_SongClockDrift(benchmark::State& state) {
  if (!playbench::prepare()) {
    state.SkipWithError("no content pack");
    return;
  }
  setenv("ALSOFT_DRIVERS", "null", 0);
  auto game = playbench::headlessGame(platform::createAudioDevice());
  fw::G::save.data["botplay"] = true;
  std::vector<double> drift, steady;
  for (auto _ : state) {
    auto play = playbench::enter(*game, Song::loadFromJson("tutorial", "tutorial"));
    double last = platform::now();
    double deadline = last;
    while (play->canPause) {
      deadline += 1.0 / 290;
      platform::sleepUntil(deadline);
      const double now = platform::now();
      game->step(static_cast<float>(now - last));
      last = now;
      if (play->songStarted && play->canPause && fw::G::sound.music && fw::G::sound.music->playing()) {
        const double error = std::abs(Conductor::songPosition - fw::G::sound.music->time());
        drift.push_back(error);
        // After the first second the device's start-up latency has settled.
        if (Conductor::songPosition > 1000) steady.push_back(error);
      }
    }
  }
  std::sort(drift.begin(), drift.end());
  std::sort(steady.begin(), steady.end());
  auto at = [](const std::vector<double>& v, double q) {
    return v.empty() ? 0.0 : v[static_cast<std::size_t>(q * (v.size() - 1))];
  };
  state.counters["p50_ms"] = at(drift, 0.5);
  state.counters["p99_ms"] = at(drift, 0.99);
  state.counters["max_ms"] = at(drift, 1.0);
  state.counters["p99_after_1s_ms"] = at(steady, 0.99);
  state.counters["frames"] = static_cast<double>(drift.size());
  fw::G::switchState(std::make_shared<fw::State>());
  game->step(0);
  fw::G::save.data["botplay"] = false;
}
BENCHMARK(BM_SongClockDrift)->Iterations(1)->Unit(benchmark::kSecond);
