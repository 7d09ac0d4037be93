// The peak memory of playing one song, headless (goal: 150 MB) and in the real window with the GL
// renderer, as under Xvfb (goal: 300 MB). Peak memory belongs to a process, so each song needs a process
// of its own: BREV_BENCH_SONG names the song as the free-play list does ("Philly Nice"), and
// scripts/bench.sh runs one process per song of the pack. The hard chart is played through by the bot.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "PlayBench.h"
#include "core/CoolUtil.h"
#include "core/Highscore.h"

namespace {

struct ListedSong {
  std::string name;
  int week = 0;
};

// The free-play list's entry of the named song ("name:character:week").
std::optional<ListedSong> listedSong(const std::string& name) {
  for (const std::string& line : CoolUtil::coolTextFile(Paths::txt("freeplaySonglist"))) {
    const std::size_t first = line.find(':');
    if (first == std::string::npos || line.substr(0, first) != name) continue;
    const std::size_t second = line.find(':', first + 1);
    ListedSong song{name, 0};
    if (second != std::string::npos) song.week = std::atoi(line.c_str() + second + 1);
    return song;
  }
  return std::nullopt;
}

void playOneSong(benchmark::State& state, bool window) {
  const char* named = std::getenv("BREV_BENCH_SONG");
  if (!named || !*named) {
    state.SkipWithError("set BREV_BENCH_SONG: a song's peak memory needs a process of its own");
    return;
  }
  if (!playbench::prepare()) {
    state.SkipWithError("no content pack");
    return;
  }
  const std::optional<ListedSong> song = listedSong(named);
  if (!song) {
    state.SkipWithError("no such song in the free-play list");
    return;
  }
  std::unique_ptr<platform::Window> win;
  std::unique_ptr<platform::Renderer> renderer;
  if (window) {
    win = platform::createWindow({});
    if (!win->isNull()) renderer = platform::createGLRenderer(*win);
    if (!renderer) {
      state.SkipWithError("no display with OpenGL");
      return;
    }
  } else {
    win = platform::createNullWindow({});
    renderer = platform::createNullRenderer();
  }
  fw::Game game(
      fw::GameConfig{}, [] { return std::make_shared<fw::State>(); }, std::move(win), std::move(renderer),
      platform::createNullAudioDevice());
  game.step(0);
  fw::G::save.data["botplay"] = true;

  // As the free-play menu starts it.
  const std::string folder = Paths::songFolderName(song->name);
  PlayState::SONG = Song::loadFromJson(Highscore::formatSong(Highscore::scoreKeyName(song->name), 2), folder);
  PlayState::isStoryMode = false;
  PlayState::storyDifficulty = 2;
  PlayState::storyWeek = song->week;
  Paths::setCurrentLevel("week" + std::to_string(song->week));
  auto play = std::make_shared<PlayState>();
  fw::G::switchState(play);
  game.step(0);

  long frames = 0;
  for (auto _ : state) {
    // 60 frames a second of song. A software renderer draws slowly, so in a window the first frames are
    // drawn (every texture goes up) and then one every two seconds.
    while (play->canPause) {
      game.stepWithoutDraw(1.0f / 60);
      if (!window || frames < 3 || frames % 120 == 0) game.drawFrame();
      ++frames;
    }
  }
  state.SetLabel(song->name);
  state.counters["peak_MB"] = playbench::peakMegabytes();
  // How much of that the images are: on a software GL driver their storage is process memory.
  state.counters["textures_MB"] = static_cast<double>(game.renderer().stats().peakTextureBytes) / (1024.0 * 1024.0);
  state.counters["song_s"] = play->songLength / 1000.0;
  fw::G::switchState(std::make_shared<fw::State>());
  game.step(0);
  fw::G::save.data["botplay"] = false;
}

void BM_SongPeakMemoryHeadless(benchmark::State& state) { playOneSong(state, false); }
BENCHMARK(BM_SongPeakMemoryHeadless)->Iterations(1)->Unit(benchmark::kSecond);

void BM_SongPeakMemoryWindow(benchmark::State& state) { playOneSong(state, true); }
BENCHMARK(BM_SongPeakMemoryWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
