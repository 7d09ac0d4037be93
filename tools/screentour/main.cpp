// screentour: starts the real game in its window, walks it through every screen a player reaches (keys
// pressed as a player would, frames stepped at a fixed 120 Hz so every run sees the same pictures), and
// writes a PNG of each screen plus a contact sheet of them all.
//   screentour --game GAME_DIR --out OUT_DIR
// Run it under a display (xvfb-run). It plays from a scratch folder beside the pictures, so the game
// folder and the user's save slot are never touched.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ContactSheet.h"
#include "characters/DialogueBox.h"
#include "characters/GameOverSubstate.h"
#include "characters/GitarooPause.h"
#include "characters/PauseSubState.h"
#include "core/ApplicationMain.h"
#include "core/Conductor.h"
#include "core/LoadingState.h"
#include "core/Main.h"
#include "core/ManifestResources.h"
#include "core/Song.h"
#include "editor/ChartingState.h"
#include "framework/G.h"
#include "framework/Game.h"
#include "gameplay/PlayState.h"
#include "menus/FreeplayState.h"
#include "menus/LoadReplayState.h"
#include "menus/MainMenuState.h"
#include "menus/StoryMenuState.h"
#include "menus/TitleState.h"
#include "options/GameplayCustomizeState.h"
#include "options/KeyBindMenu.h"
#include "options/OptionsMenu.h"
#include "platform/Audio.h"
#include "platform/Image.h"
#include "platform/Renderer.h"
#include "platform/Window.h"

namespace {

namespace stdfs = std::filesystem;
using fw::Key;

constexpr float FRAME = 1.0f / 120;

struct Tour {
  stdfs::path out;
  fw::Game* game = nullptr;
  std::vector<cg::OutFile> shots;

  void run(double seconds) {
    for (double t = 0; t < seconds; t += FRAME) game->stepWithoutDraw(FRAME);
  }
  void key(Key k, platform::EventType type) {
    platform::Event e;
    e.type = type;
    e.key = k;
    game->pushEvent(e);
    game->stepWithoutDraw(FRAME);
  }
  void press(Key k, double settle = 0.15) {
    key(k, platform::EventType::KeyDown);
    key(k, platform::EventType::KeyUp);
    run(settle);
  }
  void shoot(const std::string& name) {
    game->drawFrame();
    platform::Image image;
    if (!game->renderer().readPixels(0, image.rgba, image.width, image.height))
      throw std::runtime_error("could not read the window back for " + name);
    std::string error;
    const stdfs::path file = out / (name + ".png");
    if (!platform::savePng(file, image, error)) throw std::runtime_error(file.string() + ": " + error);
    shots.push_back({name, readAll(file)});
    std::printf("  %s.png\n", name.c_str());
    std::fflush(stdout);
  }
  static std::string readAll(const stdfs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Steps until the current screen is a T (after its switch and transition), or fails the tour.
  template <class T>
  std::shared_ptr<T> reach(const char* what, double timeout = 8, const fw::State* leaving = nullptr) {
    for (double t = 0; t < timeout; t += FRAME) {
      if (auto s = std::dynamic_pointer_cast<T>(fw::G::state); s && s.get() != leaving) return s;
      game->stepWithoutDraw(FRAME);
    }
    throw std::runtime_error(std::string("the tour did not reach ") + what);
  }
  void until(const char* what, const std::function<bool()>& done, double timeout = 30) {
    for (double t = 0; t < timeout; t += FRAME) {
      if (done()) return;
      game->stepWithoutDraw(FRAME);
    }
    throw std::runtime_error(std::string("timed out waiting for ") + what);
  }
};

// The scratch folder the game plays in: the pack's files through links, a replay folder of its own.
void makeScratch(const stdfs::path& game, const stdfs::path& scratch) {
  stdfs::remove_all(scratch);
  stdfs::create_directories(scratch / "assets" / "replays");
  stdfs::create_directories(scratch / "save");
  for (const char* dir : {"manifest", "mods"})
    stdfs::create_directory_symlink(stdfs::absolute(game / dir), scratch / dir);
  for (const auto& e : stdfs::directory_iterator(game / "assets")) {
    if (e.path().filename() == "replays") continue;
    const stdfs::path to = scratch / "assets" / e.path().filename();
    if (e.is_directory())
      stdfs::create_directory_symlink(stdfs::absolute(e.path()), to);
    else
      stdfs::create_symlink(stdfs::absolute(e.path()), to);
  }
  // Two replays as the game writes them (the longest song name, hard) and one that no longer reads.
  const stdfs::path replays = scratch / "assets" / "replays";
  std::ofstream(replays / "replay-Winter Horrorland-time1767225600000.brevReplay")
      << R"({"songName":"winter horrorland","songDiff":2,"noteSpeed":1.5,"isDownscroll":false,"songNotes":[],)"
      << R"("replayGameVer":"1.0","timestamp":"2026-12-31 12:00:00"})";
  std::ofstream(replays / "replay-Bopeebo-time1767225600001.brevReplay")
      << R"({"songName":"bopeebo","songDiff":0,"noteSpeed":1.5,"isDownscroll":false,"songNotes":[],)"
      << R"("replayGameVer":"1.0","timestamp":"2026-12-31 12:05:00"})";
  std::ofstream(replays / "replay-Winter Horrorland-time1767225600002.brevReplay") << "not a replay";
}

void title(Tour& t) {
  auto state = t.reach<TitleState>("the title screen");
  t.until("the title scene", [&] { return state->sceneBuilt(); });
  // The intro's beats that change the picture, then the title itself once the white flash is over.
  for (int beat : {1, 3, 5, 7, 9, 11, 13, 14, 15}) {
    t.until("an intro beat", [&] { return state->curBeat >= beat; });
    t.run(0.1);
    t.shoot("title-intro-beat" + std::string(beat < 10 ? "0" : "") + std::to_string(beat));
  }
  t.until("the end of the intro", [&] { return state->curBeat >= 16; });
  t.run(4.2);
  t.shoot("title");
  t.press(Key::ENTER, 0.4);
  t.shoot("title-confirmed");
  // The version check runs next and always lands on the main menu; the tour goes there itself, so a
  // slow or missing network cannot hold it up.
  fw::G::switchState(std::make_shared<MainMenuState>());
}

void mainMenu(Tour& t) {
  t.reach<MainMenuState>("the main menu");
  t.run(2.4);  // the items' slide-in
  const char* items[] = {"story-mode", "freeplay", "donate", "options"};
  for (int i = 0; i < 4; ++i) {
    if (i) t.press(Key::DOWN, 0.5);
    t.shoot(std::string("main-menu-") + items[i]);
  }
  t.press(Key::DOWN, 0.3);  // wraps to story mode
}

void storyMenu(Tour& t) {
  t.press(Key::ENTER);
  t.reach<StoryMenuState>("the story menu");
  t.run(1.5);
  const char* names[] = {"easy", "normal", "hard"};
  for (int week = 0; week < 2; ++week) {
    if (week) t.press(Key::DOWN, 0.8);
    auto story = t.reach<StoryMenuState>("the story menu");
    // Show each difficulty from easy: step left until easy, then right through the others.
    while (story->curDifficulty != 0) t.press(Key::LEFT, 0.1);
    for (int d = 0; d < 3; ++d) {
      if (d) t.press(Key::RIGHT, 0.1);
      t.run(0.4);
      t.shoot("story-week" + std::to_string(week) + "-" + names[d]);
    }
  }
  t.press(Key::ESCAPE);
  t.reach<MainMenuState>("the main menu");
  t.run(1.2);
}

void freeplay(Tour& t) {
  t.press(Key::DOWN, 0.3);
  t.press(Key::ENTER);
  t.reach<FreeplayState>("the free-play menu");
  t.run(1.5);
  t.shoot("freeplay");
  for (int i = 0; i < 18; ++i) t.press(Key::DOWN, 0.05);
  t.run(1.0);
  t.shoot("freeplay-winter-horrorland");
  t.press(Key::ESCAPE);
  t.reach<MainMenuState>("the main menu");
  t.run(1.2);
}

void options(Tour& t) {
  t.press(Key::UP, 0.3);  // from story mode up to options (donate, between them, would open a browser)
  t.press(Key::ENTER);
  auto menu = t.reach<OptionsMenu>("the options menu");
  t.run(1.2);
  t.shoot("options");
  const char* cats[] = {"gameplay", "appearance", "misc"};
  // Leaving a category goes back to the first one, so each visit steps down from the top again.
  auto openCategory = [&](int c) {
    for (int i = 0; i < c; ++i) t.press(Key::DOWN, 0.2);
    t.press(Key::ENTER, 0.6);
  };
  for (int c = 0; c < 3; ++c) {
    openCategory(c);
    t.shoot(std::string("options-") + cats[c]);
    if (c == 0) {
      // The first entry opens the key bindings over the options.
      t.press(Key::ENTER, 0.8);
      if (!std::dynamic_pointer_cast<KeyBindMenu>(menu->subState)) throw std::runtime_error("no key-binding overlay");
      t.shoot("options-key-bindings");
      t.press(Key::ESCAPE, 1.5);
    }
    t.press(Key::ESCAPE, 0.5);
  }
  // Misc's second entry is the replay picker.
  openCategory(2);
  t.press(Key::DOWN, 0.2);
  t.press(Key::ENTER);
  t.reach<LoadReplayState>("the replay picker");
  t.run(1.2);
  for (int row = 0; row < 3; ++row) {
    if (row) t.press(Key::DOWN, 0.6);
    t.shoot("replay-picker-row" + std::to_string(row));
  }
  t.press(Key::ESCAPE);
  t.reach<OptionsMenu>("the options menu");
  t.run(1.2);
  // Gameplay's last entry is the gameplay layout.
  openCategory(0);
  t.press(Key::UP, 0.2);
  t.press(Key::ENTER);
  t.reach<GameplayCustomizeState>("the gameplay layout");
  t.run(1.5);
  t.shoot("options-gameplay-layout");
}

struct SongVisit {
  const char* folder;
  int week;
  const char* stage;
};

std::shared_ptr<PlayState> startSong(Tour& t, const SongVisit& s, bool story) {
  PlayState::SONG = Song::loadFromJson(s.folder, s.folder);
  PlayState::isStoryMode = story;
  PlayState::storyDifficulty = 1;
  PlayState::storyWeek = s.week;
  PlayState::storyPlaylist = {PlayState::SONG["song"].get<std::string>()};
  PlayState::campaignScore = 0;
  const fw::State* leaving = fw::G::state.get();
  LoadingState::loadAndSwitchState(std::make_shared<PlayState>(), true);
  return t.reach<PlayState>("the play screen", 8, leaving);
}

void songs(Tour& t) {
  // The bot plays, as a player who hits every note would.
  fw::G::save.data["botplay"] = true;
  const SongVisit visits[] = {{"tutorial", 0, "stage"},
                              {"nothing-rocks", 1, "cloudsville"},
                              {"spookeez", 2, "halloween"},
                              {"pico", 3, "philly"},
                              {"satin-panties", 4, "limo"},
                              {"cocoa", 5, "mall"},
                              {"winter-horrorland", 5, "mallEvil"},
                              {"senpai", 6, "school"},
                              {"thorns", 6, "schoolEvil"}};
  for (const SongVisit& s : visits) {
    auto play = startSong(t, s, false);
    const std::string name = std::string("play-") + s.stage;
    t.until("the countdown",
            [&] { return play->startedCountdown && Conductor::songPosition > -Conductor::crochet * 2.6; });
    t.shoot(name + "-countdown");
    t.until(
        "the song", [&] { return Conductor::songPosition > 9000; }, 60);
    t.shoot(name + "-mid-song");
    if (std::string(s.stage) == "stage" || std::string(s.stage) == "school") {
      t.press(Key::ENTER, 0.8);
      if (!std::dynamic_pointer_cast<PauseSubState>(play->subState)) throw std::runtime_error("no pause menu");
      t.shoot(name + "-pause");
      t.press(Key::ENTER, 0.5);  // resume
      play->health = 0;
      t.run(1.2);
      if (!std::dynamic_pointer_cast<GameOverSubstate>(play->subState)) throw std::runtime_error("no game over");
      t.shoot(name + "-game-over");
      t.run(2.5);
      t.shoot(name + "-game-over-loop");
    }
    if (std::string(s.stage) == "stage") {
      startSong(t, s, false);
      t.until(
          "the song", [&] { return Conductor::songPosition > 3000; }, 60);
      t.press(Key::SEVEN);
      t.reach<ChartingState>("the chart editor");
      t.run(1.5);
      t.shoot("chart-editor");
    }
  }
  fw::G::save.data["botplay"] = false;
  // The rare pause screen (one pause in a thousand) opens from a song; the tour opens it at once.
  startSong(t, visits[0], false);
  t.run(1.0);
  fw::G::switchState(std::make_shared<GitarooPause>());
  t.reach<GitarooPause>("the alternative pause screen");
  t.run(1.0);
  t.shoot("play-alternative-pause");
}

void dialogues(Tour& t) {
  const std::pair<SongVisit, const char*> styles[] = {{{"senpai", 6, "school"}, "pixel"},
                                                      {{"roses", 6, "school"}, "angry"},
                                                      {{"thorns", 6, "schoolEvil"}, "evil"},
                                                      {{"nothing-rocks", 1, "cloudsville"}, "cloudsville"}};
  for (const auto& [visit, style] : styles) {
    auto play = startSong(t, visit, true);
    // The song's own intro runs first (the thorns one is long); then the box opens and types its line.
    std::shared_ptr<DialogueBox> box;
    t.until(
        "the dialogue box",
        [&] {
          for (const auto& m : play->members)
            if (auto b = std::dynamic_pointer_cast<DialogueBox>(m); b && b->dialogueStarted) box = b;
          return static_cast<bool>(box);
        },
        40);
    t.run(1.6);
    t.shoot(std::string("dialogue-") + style);
    t.press(Key::SPACE, 2.0);
    t.shoot(std::string("dialogue-") + style + "-next-line");
  }
}

}  // namespace

int main(int argc, char** argv) {
  stdfs::path game, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--game")
      game = argv[i + 1];
    else if (a == "--out")
      out = argv[i + 1];
  }
  if (game.empty() || out.empty()) {
    std::fprintf(stderr, "usage: screentour --game GAME_DIR --out OUT_DIR\n");
    return 2;
  }
  try {
    game = stdfs::absolute(game);
    out = stdfs::absolute(out);
    stdfs::create_directories(out);
    const stdfs::path scratch = out / ".play";
    makeScratch(game, scratch);
    ::setenv("XDG_DATA_HOME", (scratch / "save").c_str(), 1);
    stdfs::current_path(scratch);

    // The game's own start-up, on a silent audio device whose clock follows the steps.
    ManifestResources::init(nullptr);
    Main::stageWindow = platform::createWindow(ApplicationMain::defaultWindowAttributes());
    if (!Main::stageWindow || Main::stageWindow->isNull()) throw std::runtime_error("no window: run under a display");
    ApplicationMain::preload();
    Main::stageAudio = platform::createAudioDevice(platform::Backend::Null);
    ApplicationMain::start();
    Tour t;
    t.out = out;
    t.game = Main::instance()->game.get();

    std::printf("screen tour -> %s\n", out.c_str());
    title(t);
    mainMenu(t);
    storyMenu(t);
    freeplay(t);
    options(t);
    songs(t);
    dialogues(t);

    std::ofstream(out / "contact-sheet.png", std::ios::binary)
        << cg::pictureSheet(t.shots, "Screen tour: every screen a player reaches", 4);
    std::printf("  contact-sheet.png (%zu screens)\n", t.shots.size());
    fw::G::switchState(std::make_shared<fw::State>());
    t.game->step(0);
    stdfs::current_path(out);
    stdfs::remove_all(scratch);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screentour: %s\n", e.what());
    std::fflush(stderr);
    std::_Exit(1);
  }
  std::fflush(stdout);
  // The game's statics outlive main; leave without running their destructors against a closed window.
  std::_Exit(0);
}
