// Per-step cost of the tween and timer managers with many running at once (a busy modchart).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/G.h"
#include "framework/Sprite.h"

namespace {

// Steps the global tween and timer managers by 1/120 s with a chosen number of entries. Both are
// shared by the whole process, so each benchmark clears its manager before and after. Ping-pong
// tweens turn back at their ends, which keeps the load steady, and the vector keeps their sprites
// alive.
void BM_TweenManagerStep(benchmark::State& state) {
  fw::G::tweens.clear();
  std::vector<fw::Ref<fw::Sprite>> sprites;
  for (int i = 0; i < state.range(0); ++i) {
    auto s = std::make_shared<fw::Sprite>();
    sprites.push_back(s);
    fw::TweenOptions o;
    o.type = fw::TweenType::PINGPONG;
    o.ease = fw::ease::quadInOut;
    fw::Tween::tween(s, {{"x", 100}, {"alpha", 0}}, 1, o);
  }
  for (auto _ : state) fw::G::tweens.update(1.0f / 120);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  fw::G::tweens.clear();
}
BENCHMARK(BM_TweenManagerStep)->Arg(100)->Arg(1000);

void BM_TimerManagerStep(benchmark::State& state) {
  fw::G::timers.clear();
  int fired = 0;
  for (int i = 0; i < state.range(0); ++i)
    fw::Timer::start(
        0.5f, [&](fw::Timer&) { ++fired; }, 0);
  for (auto _ : state) fw::G::timers.update(1.0f / 120);
  benchmark::DoNotOptimize(fired);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // The callbacks hold fired by reference, so they must be gone before this function returns.
  fw::G::timers.clear();
}
BENCHMARK(BM_TimerManagerStep)->Arg(100)->Arg(1000);

}  // namespace
