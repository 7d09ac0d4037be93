// How precisely the loop holds its frame-rate cap, and what one headless step of an idle screen costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "framework/G.h"
#include "framework/Game.h"
#include "platform/Clock.h"
#include "platform/Window.h"

namespace {

std::unique_ptr<fw::Game> headlessGame() {
  fw::G::resetForTests();
  return std::make_unique<fw::Game>(
      fw::GameConfig{}, [] { return std::make_shared<fw::State>(); }, platform::createNullWindow({}),
      platform::createNullRenderer(), platform::createNullAudioDevice());
}

// Runs the real loop for half a second at each cap and reports the frames per second it reached.
void BM_FrameCapHeld(benchmark::State& state) {
  const float cap = static_cast<float>(state.range(0));
  double fps = 0;
  for (auto _ : state) {
    auto game = headlessGame();
    game->setFrameRateCap(cap);
    long frames = 0;
    game->overlay = [&](platform::Renderer&) { ++frames; };
    const double start = platform::now();
    fw::Timer::start(0.5f, [&](fw::Timer&) { game->quit(); });
    game->run();
    fps = static_cast<double>(frames) / (platform::now() - start);
  }
  state.counters["fps"] = fps;
  state.counters["cap"] = cap;
}
BENCHMARK(BM_FrameCapHeld)->Arg(60)->Arg(120)->Arg(290)->Iterations(1)->Unit(benchmark::kMillisecond);

// The times of the frames the real loop presents (the overlay is drawn just before each swap).
std::vector<double> engineFrames(float cap, double seconds) {
  auto game = headlessGame();
  game->setFrameRateCap(cap);
  std::vector<double> stamps;
  stamps.reserve(static_cast<std::size_t>(cap * seconds * 1.2));
  game->overlay = [&](platform::Renderer&) { stamps.push_back(platform::now()); };
  fw::Timer::start(static_cast<float>(seconds), [&](fw::Timer&) { game->quit(); });
  game->run();
  return stamps;
}

// The same deadlines kept by a loop that does nothing else: sleep to 2 ms before each, then spin. What
// this machine allows at that moment, the yardstick for the real loop.
std::vector<double> bareFrames(double cap, double seconds) {
  std::vector<double> stamps;
  stamps.reserve(static_cast<std::size_t>(cap * seconds * 1.2));
  const double interval = 1.0 / cap;
  double deadline = platform::now();
  const double end = deadline + seconds;
  while (deadline < end) {
    deadline += interval;
    const double before = platform::now();
    if (deadline < before - interval) deadline = before;
    const double sleep = deadline - before - 0.002;
    if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    while (platform::now() < deadline) {
    }
    stamps.push_back(platform::now());
  }
  return stamps;
}

// How far the intervals between frames stray from the cap's interval, skipping the first frames.
void addDeviations(const std::vector<double>& stamps, double cap, std::vector<double>& out) {
  for (std::size_t i = 11; i < stamps.size(); ++i) out.push_back(std::abs(stamps[i] - stamps[i - 1] - 1.0 / cap));
}

double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * double(v.size() - 1))];
}

// Frame pacing beside its limit: the p99 deviation of the frame interval from the cap's, for the real loop
// and for the bare loop, in turns within one run so both meet the same load. Goal: ratio at most 1.5.
void BM_FramePacing(benchmark::State& state) {
  const double cap = static_cast<double>(state.range(0));
  // Over a thousand intervals of each loop, so their p99 is not a handful of samples.
  const double seconds = 1200.0 / cap / 8;
  std::vector<double> engine, bare;
  for (auto _ : state) {
    for (int round = 0; round < 8; ++round) {
      addDeviations(engineFrames(static_cast<float>(cap), seconds), cap, engine);
      addDeviations(bareFrames(cap, seconds), cap, bare);
    }
  }
  const double engineP99 = quantile(engine, 0.99), bareP99 = quantile(bare, 0.99);
  state.counters["cap"] = cap;
  state.counters["engine_p90_us"] = quantile(engine, 0.9) * 1e6;
  state.counters["bare_p90_us"] = quantile(bare, 0.9) * 1e6;
  state.counters["engine_p99_us"] = engineP99 * 1e6;
  state.counters["bare_p99_us"] = bareP99 * 1e6;
  state.counters["ratio"] = bareP99 > 0 ? engineP99 / bareP99 : 0;
}
BENCHMARK(BM_FramePacing)->Arg(120)->Arg(290)->Iterations(1)->Unit(benchmark::kSecond);

void BM_IdleStep(benchmark::State& state) {
  auto game = headlessGame();
  for (auto _ : state) game->step(1.0f / 120);
}
BENCHMARK(BM_IdleStep);

}  // namespace
