// How precisely the loop holds its frame-rate cap, and what one headless step of an idle screen costs.
#include <benchmark/benchmark.h>

#include <memory>

#include "framework/G.h"
#include "framework/Game.h"
#include "platform/Clock.h"
#include "platform/Window.h"

namespace {

std::unique_ptr<fw::Game> headlessGame() {
  fw::G::resetForTests();
  return std::make_unique<fw::Game>(fw::GameConfig{}, [] { return std::make_shared<fw::State>(); },
                                    platform::createNullWindow({}), platform::createNullRenderer(),
                                    platform::createNullAudioDevice());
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

void BM_IdleStep(benchmark::State& state) {
  auto game = headlessGame();
  for (auto _ : state) game->step(1.0f / 120);
}
BENCHMARK(BM_IdleStep);

}  // namespace
