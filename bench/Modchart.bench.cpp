// The cost of a song script: play-screen frames of the sample song with its script against the same
// song without it, and one update hook that moves all eight receptors through the host functions.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>

#include "PlayBench.h"
#include "gameplay/SongScript.h"

namespace {

constexpr float FRAME = 1.0f / 290;
namespace stdfs = std::filesystem;

// Puts a script (the pack's sample, or the given text) where the play screen looks for South's.
bool placeScript(const std::string& text = "") {
  std::optional<stdfs::path> dir = playbench::gameDir();
  if (!dir) return false;
  const stdfs::path south = stdfs::current_path() / "assets" / "data" / "south";
  stdfs::create_directories(south);
  std::error_code ec;
  stdfs::copy_file(*dir / "assets" / "data" / "south" / "sign.png", south / "sign.png",
                   stdfs::copy_options::overwrite_existing, ec);
  if (text.empty()) {
    stdfs::copy_file(*dir / "assets" / "data" / "south" / "modchart.lua", south / "modchart.lua",
                     stdfs::copy_options::overwrite_existing, ec);
    return !ec;
  }
  std::ofstream(south / "modchart.lua", std::ios::binary) << text;
  return true;
}

void playSouth(benchmark::State& state, bool withScript) {
  if (!playbench::prepare() || !placeScript()) {
    state.SkipWithError("no content pack");
    return;
  }
  if (!withScript) stdfs::remove(stdfs::current_path() / "assets" / "data" / "south" / "modchart.lua");
  fw::G::save.data["botplay"] = true;
  auto game = playbench::headlessGame();
  PlayState::SONG = Song::loadFromJson("south", "south");
  Paths::setCurrentLevel("week2");
  auto play = std::make_shared<PlayState>();
  fw::G::switchState(play);
  game->step(0);
  while (!play->songStarted) game->stepWithoutDraw(FRAME);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    game->stepWithoutDraw(FRAME);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["script_running"] = PlayState::luaModchart && PlayState::luaModchart->running() ? 1 : 0;
  fw::G::switchState(std::make_shared<fw::State>());
  game->step(0);
  fw::G::save.data["botplay"] = false;
}

}  // namespace

static void BM_PlayFrameSouthWithScript(benchmark::State& state) { playSouth(state, true); }
// The first 18 s of the 26 s song at 290 frames a second, before the script swaps the opponent (a load).
BENCHMARK(BM_PlayFrameSouthWithScript)->UseManualTime()->Iterations(18 * 290)->Unit(benchmark::kMicrosecond);

static void BM_PlayFrameSouthWithoutScript(benchmark::State& state) { playSouth(state, false); }
BENCHMARK(BM_PlayFrameSouthWithoutScript)->UseManualTime()->Iterations(18 * 290)->Unit(benchmark::kMicrosecond);

static void BM_ScriptHookMovingEightReceptors(benchmark::State& state) {
  if (!playbench::prepare() ||
      !placeScript("function update(e) for i = 0, 7 do setActorX(defaultStrum0X + i * 112 + math.sin(e), i) end end")) {
    state.SkipWithError("no content pack");
    return;
  }
  auto game = playbench::headlessGame();
  PlayState::SONG = Song::loadFromJson("south", "south");
  Paths::setCurrentLevel("week2");
  fw::G::switchState(std::make_shared<PlayState>());
  game->step(0);
  if (!PlayState::luaModchart || !PlayState::luaModchart->running()) {
    state.SkipWithError("the script did not start");
    return;
  }
  SongScript& host = *PlayState::luaModchart;
  double elapsed = 0;
  for (auto _ : state) {
    elapsed += 0.001;
    host.executeState("update", {elapsed});
  }
  state.counters["host_calls_per_s"] = benchmark::Counter(8.0 * state.iterations(), benchmark::Counter::kIsRate);
  fw::G::switchState(std::make_shared<fw::State>());
  game->step(0);
}
BENCHMARK(BM_ScriptHookMovingEightReceptors)->Unit(benchmark::kMicrosecond);
