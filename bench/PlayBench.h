#pragma once
// Set-up shared by the play-screen benchmarks: the content pack, a scratch working folder and save
// slot, a headless game, and a synthetic stress chart.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BrevEngineData.h"
#include "core/Paths.h"
#include "core/PlayerSettings.h"
#include "core/Song.h"
#include "framework/Assets.h"
#include "framework/G.h"
#include "framework/Game.h"
#include "gameplay/PlayState.h"
#include "platform/Audio.h"
#include "platform/Renderer.h"
#include "platform/Window.h"
// The tests' OGG maker: the stress chart needs a song as long as itself.
#include "../tests/support/OggFixture.h"

namespace playbench {

namespace stdfs = std::filesystem;

// The content pack: BREV_GAME_DIR when set, else the game folder of the build this benchmark belongs to,
// else the one beside the running executable's folder.
inline std::optional<stdfs::path> gameDir() {
  if (const char* dir = std::getenv("BREV_GAME_DIR"); dir && *dir) return stdfs::path(dir);
  std::error_code ec;
  std::vector<stdfs::path> candidates;
#ifdef BREV_BUILD_GAME_DIR
  candidates.emplace_back(BREV_BUILD_GAME_DIR);
#endif
  const stdfs::path exe = stdfs::read_symlink("/proc/self/exe", ec);
  if (!ec) candidates.push_back(exe.parent_path().parent_path() / "game");
  for (const stdfs::path& dir : candidates) {
    if (stdfs::exists(dir / "manifest" / "default.json", ec)) return dir;
  }
  return std::nullopt;
}

// Loads the pack, binds a scratch save slot with the default settings and works in a scratch folder.
inline bool prepare() {
  static bool done = false;
  static bool ok = false;
  if (done) return ok;
  done = true;
  std::optional<stdfs::path> dir = gameDir();
  if (!dir) return false;
  const stdfs::path scratch = stdfs::temp_directory_path() / ("brev-bench-" + std::to_string(::getpid()));
  stdfs::create_directories(scratch / "assets" / "replays");
  stdfs::current_path(scratch);
  for (const char* library :
       {"default", "shared", "songs", "tutorial", "week1", "week2", "week3", "week4", "week5", "week6"}) {
    fw::Assets::libraryPaths()[library] = (*dir / "manifest" / (std::string(library) + ".json")).string();
    fw::Assets::loadLibrary(library);
  }
  fw::Save::setRoot(scratch / "save");
  fw::G::save.bind("bopple", "gorblefinch42");
  BrevEngineData::initSave();
  PlayerSettings::init();
  ok = true;
  return ok;
}

// A chart of `count` notes spread evenly over `seconds` at 150 BPM, on the tutorial's audio folder
// name only when asked; every tenth note held for two to four steps, sides alternating per section.
inline SongData stressChart(int count, double seconds, const std::string& song = "Stress") {
  const double bpm = 150;
  const double sectionMs = 60000.0 / bpm * 4;
  const int sections = static_cast<int>(seconds * 1000 / sectionMs) + 1;
  fw::Value notes = fw::Value::array();
  for (int s = 0; s < sections; ++s) {
    notes.push_back({{"sectionNotes", fw::Value::array()},
                     {"lengthInSteps", 16},
                     {"typeOfSection", 0},
                     {"mustHitSection", s % 2 == 0},
                     {"bpm", bpm},
                     {"changeBPM", false},
                     {"altAnim", false}});
  }
  const double gap = (seconds * 1000 - 2000) / count;
  for (int i = 0; i < count; ++i) {
    const double time = 1000 + gap * i;
    const int s = std::min(sections - 1, static_cast<int>(time / sectionMs));
    const double sustain = i % 10 == 0 ? 100.0 * (2 + i % 3) : 0;
    notes[s]["sectionNotes"].push_back({time, i % 8, sustain});
  }
  return {{"song", song},       {"notes", notes},   {"bpm", bpm},        {"needsVoices", true},   {"speed", 2},
          {"player1", "bf"},    {"player2", "dad"}, {"gfVersion", "gf"}, {"noteStyle", "normal"}, {"stage", "stage"},
          {"validScore", false}};
}

// The tutorial's instrumental and voices replaced, through a mod folder, by `seconds` of silence, so a
// chart named "Tutorial" plays as long as it lasts.
inline bool longTutorialAudio(double seconds) {
  static bool done = false;
  if (done) return true;
  const stdfs::path mod = stdfs::current_path() / "mods" / "long";
  stdfs::create_directories(mod / "songs" / "tutorial");
  std::ofstream(mod / "songs" / "tutorial" / "Inst.ogg", std::ios::binary)
      << testing_support::encodeOggTone(seconds, 44100, 2, 0);
  stdfs::copy_file(mod / "songs" / "tutorial" / "Inst.ogg", mod / "songs" / "tutorial" / "Voices.ogg",
                   stdfs::copy_options::overwrite_existing);
  fw::Mods::init(stdfs::current_path() / "mods", {"long"});
  done = true;
  return true;
}

inline std::unique_ptr<fw::Game> headlessGame(std::unique_ptr<platform::AudioDevice> audio = nullptr) {
  fw::GameConfig config;
  if (!audio) audio = platform::createNullAudioDevice();
  auto game = std::make_unique<fw::Game>(
      config, [] { return std::make_shared<fw::State>(); }, platform::createNullWindow({}),
      platform::createNullRenderer(), std::move(audio));
  game->step(0);
  return game;
}

inline std::shared_ptr<PlayState> enter(fw::Game& game, SongData song) {
  PlayState::SONG = std::move(song);
  Paths::setCurrentLevel("week0");
  auto play = std::make_shared<PlayState>();
  fw::G::switchState(play);
  game.step(0);
  return play;
}

inline double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

}  // namespace playbench
