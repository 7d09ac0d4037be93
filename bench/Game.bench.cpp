// How precisely the loop holds its frame-rate cap, and what one headless step of an idle screen costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/G.h"
#include "framework/Game.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "support/ForwardingWindow.h"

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

// A window that notes the moment of each swap: when a frame reaches the screen.
class StampingWindow : public testsupport::ForwardingWindow {
 public:
  explicit StampingWindow(std::vector<double>& stamps) : stamps_(stamps) {}
  void swapBuffers() override {
    ForwardingWindow::swapBuffers();
    stamps_.push_back(platform::now());
  }

 private:
  std::vector<double>& stamps_;
};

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

// The frames of a turn that are not counted: the first after a pause in the loop shows at once, the
// next ones settle again.
constexpr std::size_t SETTLE = 6;

// How far the intervals between frames stray from the cap's interval, past the first frames of a turn.
void addDeviations(const std::vector<double>& stamps, double cap, std::vector<double>& out) {
  for (std::size_t i = SETTLE; i < stamps.size(); ++i) out.push_back(std::abs(stamps[i] - stamps[i - 1] - 1.0 / cap));
}

double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * double(v.size() - 1))];
}

// Frame pacing beside its limit: the p99 deviation of the frame interval from the cap's, for the real loop
// and for the bare loop, in turns within one run so both meet the same load. Goal: ratio at most 1.5.
// One game runs throughout, as a player's does; every so many of its frames, the bare loop takes its
// turn inside the frame (the interval across the turn is not counted).
void BM_FramePacing(benchmark::State& state) {
  const double cap = static_cast<double>(state.range(0));
  // Four thousand intervals of each loop, so their p99 stands on forty samples, not a handful, in turns of
  // fifty: a machine's noise comes in bursts of a second or so, which longer turns would lay on one
  // loop only.
  constexpr int TURNS = 80;
  constexpr std::size_t TURN = 50;
  std::vector<double> engine, bare;
  for (auto _ : state) {
    std::vector<double> stamps;
    fw::G::resetForTests();
    auto game = std::make_unique<fw::Game>(
        fw::GameConfig{}, [] { return std::make_shared<fw::State>(); }, std::make_unique<StampingWindow>(stamps),
        platform::createNullRenderer(), platform::createNullAudioDevice());
    game->setFrameRateCap(static_cast<float>(cap));
    int turns = 0;
    // Drawn just before each swap: after a turn's frames, the game's stamps so far are counted and the
    // bare loop runs its turn.
    game->overlay = [&](platform::Renderer&) {
      if (stamps.size() < TURN + SETTLE) return;
      addDeviations(stamps, cap, engine);
      stamps.clear();
      addDeviations(bareFrames(cap, static_cast<double>(TURN + SETTLE) / cap), cap, bare);
      if (++turns == TURNS) game->quit();
    };
    game->run();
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
