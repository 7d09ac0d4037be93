// Quitting the real game in the real window (run under xvfb-run), from every screen a player can be on:
// the process goes through the application's own entry, loop and shutdown, then ends through static
// teardown; it must exit with code 0, without a sanitizer report, and leave a save slot that parses and
// still holds what it held. Each case runs in a child process, so a crash or a report fails only it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/ApplicationMain.h"
#include "core/Main.h"
#include "characters/DialogueBox.h"
#include "characters/GameOverSubstate.h"
#include "characters/PauseSubState.h"
#include "core/Conductor.h"
#include "core/LoadingState.h"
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
#include "options/KeyBindMenu.h"
#include "options/OptionsMenu.h"
#include "support/ContentPack.h"
#include "support/WindowFixture.h"

namespace {

namespace stdfs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// Sends the window the message a window manager sends when its close button is clicked.
void closeLikeTheButton();

fw::Game& game() { return *Main::instance()->game; }

// Steps of 1/60 s, faster than real time; every fifteenth is drawn, so the window's renderer has real
// work to let go of at the end without a software renderer drawing every frame.
constexpr float STEP = 1.0f / 60;

void step() {
  static int count = 0;
  if (++count % 15 == 0) {
    game().step(STEP);
  } else {
    game().stepWithoutDraw(STEP);
  }
}

bool runUntil(const std::function<bool()>& done, double seconds) {
  for (double t = 0; t < seconds; t += STEP) {
    if (done()) return true;
    step();
  }
  return done();
}

void run(double seconds) {
  runUntil([] { return false; }, seconds);
}

void press(fw::Key key) {
  platform::Event e;
  e.type = platform::EventType::KeyDown;
  e.key = key;
  game().pushEvent(e);
  step();
  e.type = platform::EventType::KeyUp;
  game().pushEvent(e);
  step();
}

// In a child a failed step cannot report through gtest: it ends the child with its own code.
void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "could not reach the screen: %s\n", what);
  std::_Exit(70);
}

template <typename T>
bool current() {
  return std::dynamic_pointer_cast<T>(fw::G::state) != nullptr;
}

void enter(fw::Ref<fw::State> screen) {
  fw::G::switchState(std::move(screen));
  run(1.5);
}

// A song in bot play with its music playing and notes on their way (the music runs in real time).
void playMidSong(const std::string& folder, int week, bool story) {
  PlayState::SONG = Song::loadFromJson(folder, folder);
  require(!PlayState::SONG.is_null(), "the chart");
  PlayState::isStoryMode = story;
  PlayState::storyPlaylist = {folder};
  PlayState::storyWeek = week;
  PlayState::storyDifficulty = 1;
  LoadingState::loadAndSwitchState(std::make_shared<PlayState>());
  require(runUntil([] { return current<PlayState>(); }, 5), "the play screen");
  // The song clock follows the heard audio, which runs in real time while these steps run faster: allow
  // game time enough for the audio to get there on an idle machine too.
  if (!story) require(runUntil([] { return Conductor::songPosition > 600; }, 60), "mid-song");
}

bool showsDialogue(const PlayState& play) {
  for (const auto& member : play.members)
    if (std::dynamic_pointer_cast<DialogueBox>(member)) return true;
  return false;
}

struct Place {
  const char* name;
  std::function<void()> reach;
};

const std::vector<Place>& screens() {
  static const std::vector<Place> list = {
      {"Title", [] { run(1); }},
      {"MainMenu", [] { enter(std::make_shared<MainMenuState>()); }},
      {"StoryMenu", [] { enter(std::make_shared<StoryMenuState>()); }},
      {"Freeplay", [] { enter(std::make_shared<FreeplayState>()); }},
      {"Options", [] { enter(std::make_shared<OptionsMenu>()); }},
      {"KeyBindings",
       [] {
         enter(std::make_shared<OptionsMenu>());
         require(OptionsMenu::instance != nullptr, "the options menu");
         OptionsMenu::instance->openSubState(std::make_shared<KeyBindMenu>());
         run(0.5);
         require(std::dynamic_pointer_cast<KeyBindMenu>(fw::G::state->subState) != nullptr, "the key binds");
       }},
      {"ReplayPicker", [] { enter(std::make_shared<LoadReplayState>()); }},
      {"PlayMidSong", [] { playMidSong("tutorial", 0, false); }},
      {"PauseMenu",
       [] {
         playMidSong("tutorial", 0, false);
         press(fw::Key::ENTER);
         run(0.5);
         require(std::dynamic_pointer_cast<PauseSubState>(fw::G::state->subState) != nullptr, "the pause menu");
       }},
      {"GameOver",
       [] {
         playMidSong("tutorial", 0, false);
         PlayState::instance->health = 0;
         run(0.5);
         require(std::dynamic_pointer_cast<GameOverSubstate>(fw::G::state->subState) != nullptr, "game over");
       }},
      {"Dialogue",
       [] {
         playMidSong("senpai", 6, true);
         require(runUntil([] { return PlayState::instance && showsDialogue(*PlayState::instance); }, 6),
                 "the dialogue box");
         run(0.5);
       }},
      {"ChartEditorUnsaved",
       [] {
         playMidSong("tutorial", 0, false);
         fw::G::switchState(std::make_shared<ChartingState>());
         require(runUntil([] { return current<ChartingState>(); }, 3), "the chart editor");
         run(1);
         auto editor = std::dynamic_pointer_cast<ChartingState>(fw::G::state);
         // Just autosaved, so the next autosave is half a second away: the quit comes first.
         editor->autosaveSong();
         editor->addNote(std::make_shared<GridNote>(1234.5, 3));
         require(editor->dirty(), "an unsaved change");
       }},
  };
  return list;
}

// What the player had in the slot before this run.
fw::Value seededSave() {
  return fw::Value::parse(R"({
    "upBind": "I", "downBind": "K", "leftBind": "J", "rightBind": "L", "killBind": "R",
    "botplay": true, "fpsCap": 120,
    "songScores": {"tutorial": 4321},
    "weekUnlocked": [true, true, true, true, true, true, true]
  })");
}

class QuitWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::hasXDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run)";
    if (!std::filesystem::exists(testsupport::gameDir() / "manifest" / "default.json"))
      GTEST_SKIP() << "no content pack in BREV_GAME_DIR";
    scratch_ = stdfs::temp_directory_path() / ("brev-quit-window-" + std::to_string(::getpid()));
    stdfs::remove_all(scratch_);
    stdfs::create_directories(scratch_ / "work");
    stdfs::create_directories(saveFile().parent_path());
    std::ofstream(saveFile()) << seededSave().dump(2);
    fw::Save::setRoot(scratch_ / "save");
  }
  void TearDown() override {
    std::error_code ec;
    if (!scratch_.empty()) stdfs::remove_all(scratch_, ec);
  }
  stdfs::path saveFile() const { return scratch_ / "save" / "gorblefinch42" / "bopple.sav"; }
  stdfs::path snapshotFile() const { return scratch_ / "before-quit.json"; }

  // The child: the application's own start, the screen, the quit, then its own loop, shutdown and exit.
  [[noreturn]] void runAndQuit(const std::function<void()>& reach, const std::function<void()>& quit) {
    stdfs::current_path(scratch_ / "work");  // replays and offset files land here, not in the game folder
    const fw::Value config = {{"rootPath", (testsupport::gameDir() / "").string()}};
    ApplicationMain::open(&config);
    require(Main::instance() && Main::instance()->game && !game().window().isNull(), "the real window");
    reach();
    std::ofstream(snapshotFile()) << fw::G::save.data.dump();
    quit();
    std::exit(ApplicationMain::guarded([] { return ApplicationMain::exec(); }));
  }

  // The slot on disk parses, keeps what the player had, and holds everything it held in memory when the
  // quit was asked for (but for the fields named, which leaving the screen writes).
  void expectSaveKept(const std::vector<std::string>& writtenOnLeaving = {}) {
    std::ifstream in(saveFile());
    std::stringstream text;
    text << in.rdbuf();
    fw::Value saved;
    ASSERT_NO_THROW(saved = fw::Value::parse(text.str())) << text.str();
    ASSERT_TRUE(saved.is_object());
    const fw::Value seeded = seededSave();
    for (auto it = seeded.begin(); it != seeded.end(); ++it) {
      if (it.key() == "songScores") {
        EXPECT_EQ(saved["songScores"]["tutorial"], 4321);
      } else {
        EXPECT_EQ(saved[it.key()], it.value()) << it.key();
      }
    }
    std::ifstream snap(snapshotFile());
    if (!snap) return;  // the child never got that far (the failure is reported by the exit check)
    const fw::Value before = fw::Value::parse(snap);
    for (auto it = before.begin(); it != before.end(); ++it) {
      if (std::find(writtenOnLeaving.begin(), writtenOnLeaving.end(), it.key()) != writtenOnLeaving.end()) continue;
      EXPECT_EQ(saved[it.key()], it.value()) << it.key();
    }
  }

  stdfs::path scratch_;
};

// No sanitizer, allocator or script-engine report on the way out.
auto cleanExit() {
  return AllOf(Not(HasSubstr("Sanitizer")), Not(HasSubstr("runtime error")), Not(HasSubstr("double free")),
               Not(HasSubstr("corrupt")), Not(HasSubstr("could not reach")));
}

TEST_F(QuitWindow, ClosingTheWindowOnEveryScreenExitsCleanlyAndKeepsTheSave) {
  for (const Place& screen : screens()) {
    SCOPED_TRACE(screen.name);
    std::ofstream(saveFile()) << seededSave().dump(2);
    stdfs::remove(snapshotFile());
    EXPECT_EXIT(runAndQuit(screen.reach, closeLikeTheButton), ::testing::ExitedWithCode(0), cleanExit());
    if (std::string(screen.name) == "ChartEditorUnsaved") {
      expectSaveKept({"autosave"});
      // The change made just before the close is in the autosave.
      std::ifstream in(saveFile());
      const fw::Value saved = fw::Value::parse(in);
      ASSERT_TRUE(saved.contains("autosave") && saved["autosave"].is_string());
      EXPECT_THAT(saved["autosave"].get<std::string>(), HasSubstr("1234.5"));
    } else {
      expectSaveKept();
    }
  }
}

struct QuitWay {
  const char* name;
  std::function<void()> quit;
};

TEST_F(QuitWindow, SignalsAndTheGamesOwnQuitEndMidSongLikeTheCloseButton) {
  const std::vector<QuitWay> ways = {
      {"SIGTERM", [] { std::raise(SIGTERM); }},
      {"SIGINT", [] { std::raise(SIGINT); }},
      {"quit()", [] { game().quit(); }},
  };
  for (const QuitWay& way : ways) {
    SCOPED_TRACE(way.name);
    std::ofstream(saveFile()) << seededSave().dump(2);
    EXPECT_EXIT(runAndQuit([] { playMidSong("tutorial", 0, false); }, way.quit), ::testing::ExitedWithCode(0),
                cleanExit());
    expectSaveKept();
  }
}

// A programming error that nothing catches: the "Error" box (on standard error here), exit code -1, and
// the same ordered shutdown.
class Throwing : public fw::State {
 public:
  void update(float) override { throw std::logic_error("a fault nothing catches"); }
};

TEST_F(QuitWindow, AnUncaughtErrorShowsTheBoxAndStillShutsDownInOrder) {
  EXPECT_EXIT(runAndQuit(
                  [] {
                    playMidSong("tutorial", 0, false);
                    fw::G::save.data["songScores"]["bopeebo"] = 99;
                    ::setenv("BREV_HEADLESS", "1", 1);  // the box prints instead of waiting for a click
                    fw::G::switchState(std::make_shared<Throwing>());
                  },
                  [] {}),
              ::testing::ExitedWithCode(255), AllOf(HasSubstr("Error: a fault nothing catches"), cleanExit()));
  // The score set just before the error is on disk: the snapshot holds it.
  expectSaveKept();
}

}  // namespace

// X11 last: its macros (None, Bool, Status ...) must not meet the headers above.
#include <SDL.h>
#include <SDL_syswm.h>

namespace {

void closeLikeTheButton() {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
#if defined(BREV_TEST_X11) && defined(SDL_VIDEO_DRIVER_X11)
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    Display* display = info.info.x11.display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = info.info.x11.window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, info.info.x11.window, False, NoEventMask, &event);
    XFlush(display);
    return;
  }
#endif
  (void)window;
  // Without X11: the quit request SDL makes of a close on its last window.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

}  // namespace
