// The pause menu and the game-over screen in the real window (run under xvfb-run): the pause darkens the
// song and shows its name and rows; the game-over draws the body alone on black.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "characters/Boyfriend.h"
#include "characters/GameOverSubstate.h"
#include "characters/PauseSubState.h"
#include "core/BrevEngineData.h"
#include "core/Conductor.h"
#include "core/Paths.h"
#include "core/PlayerSettings.h"
#include "framework/G.h"
#include "framework/Game.h"
#include "gameplay/PlayState.h"
#include "platform/Audio.h"
#include "platform/Image.h"
#include "platform/Renderer.h"
#include "platform/Window.h"
#include "support/ContentPack.h"

namespace {

namespace stdfs = std::filesystem;

struct Shot {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
};

double brightness(const Shot& s, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * s.width + x) * 4;
      sum += s.rgba[i] + s.rgba[i + 1] + s.rgba[i + 2];
    }
  return sum / (3.0 * (x1 - x0) * (y1 - y0));
}

double changed(const Shot& a, const Shot& b, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
      int diff = 0;
      for (int c = 0; c < 3; ++c) diff += std::abs(a.rgba[i + c] - b.rgba[i + c]);
      count += diff > 24;
    }
  return static_cast<double>(count) / ((x1 - x0) * (y1 - y0));
}

class OverlayWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
    fw::G::resetForTests();
    if (!testsupport::loadContentPack()) GTEST_SKIP() << "no content pack in BREV_GAME_DIR";
    Paths::setCurrentLevel("week0");
    oldCwd_ = stdfs::current_path();
    scratch_ = stdfs::temp_directory_path() / ("brev-overlay-window-" + std::to_string(::getpid()));
    stdfs::remove_all(scratch_);
    stdfs::create_directories(scratch_ / "assets" / "replays");
    stdfs::create_directories(scratch_ / "assets" / "data" / "tutorial");
    std::ofstream(scratch_ / "assets" / "data" / "tutorial" / "0.offset");
    stdfs::current_path(scratch_);
    fw::Save::setRoot(scratch_ / "save");
    fw::G::save.bind("bopple", "gorblefinch42");
    BrevEngineData::initSave();
    PlayerSettings::init();

    platform::WindowAttributes attrs;
    auto window = platform::createWindow(attrs);
    ASSERT_TRUE(window && !window->isNull());
    auto renderer = platform::createGLRenderer(*window);
    ASSERT_TRUE(renderer && !renderer->isNull());
    game_ = std::make_unique<fw::Game>(
        fw::GameConfig{}, [] { return std::make_shared<fw::State>(); }, std::move(window), std::move(renderer),
        platform::createNullAudioDevice());
    game_->step(0);
    PlayState::SONG = Song::loadFromJson("tutorial", "tutorial");
    play_ = std::make_shared<PlayState>();
    fw::G::switchState(play_);
    game_->step(0);
    while (Conductor::songPosition < 1500) game_->stepWithoutDraw(1.0f / 120);
  }
  void TearDown() override {
    play_.reset();
    if (game_) {
      fw::G::switchState(std::make_shared<fw::State>());
      game_->step(0);
      game_.reset();
    }
    PlayState::SONG = nullptr;
    fw::G::resetForTests();
    if (!oldCwd_.empty()) stdfs::current_path(oldCwd_);
    std::error_code ec;
    stdfs::remove_all(scratch_, ec);
  }
  Shot shoot(const char* name) {
    game_->drawFrame();
    Shot shot;
    EXPECT_TRUE(game_->renderer().readPixels(0, shot.rgba, shot.width, shot.height));
    if (const char* dir = std::getenv("BREV_SHOT_DIR"); dir && *dir) {
      std::string error;
      platform::savePng(stdfs::path(dir) / name, {shot.width, shot.height, shot.rgba}, error);
    }
    return shot;
  }
  void run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 120) game_->stepWithoutDraw(1.0f / 120);
  }
  void press(fw::Key key) {
    platform::Event e;
    e.type = platform::EventType::KeyDown;
    e.key = key;
    game_->pushEvent(e);
    game_->stepWithoutDraw(1.0f / 120);
    e.type = platform::EventType::KeyUp;
    game_->pushEvent(e);
    game_->stepWithoutDraw(1.0f / 120);
  }
  std::unique_ptr<fw::Game> game_;
  std::shared_ptr<PlayState> play_;
  stdfs::path oldCwd_, scratch_;
};

TEST_F(OverlayWindow, ThePauseMenuDarkensTheSongAndShowsItsRows) {
  const Shot before = shoot("before-pause.png");
  press(fw::Key::ENTER);
  ASSERT_TRUE(std::dynamic_pointer_cast<PauseSubState>(play_->subState));
  run(1.5);
  const Shot paused = shoot("pause-menu.png");
  ASSERT_EQ(paused.width, 1280);
  ASSERT_EQ(paused.height, 720);
  // The black backdrop at 0.6 over the whole song.
  EXPECT_LT(brightness(paused, 0, 0, 1280, 720), brightness(before, 0, 0, 1280, 720) * 0.7);
  // The song's name and difficulty in the top right corner.
  EXPECT_GT(changed(paused, before, 1000, 20, 1270, 90), 0.02);
  // The selected row in bold letters, left of the middle.
  EXPECT_GT(brightness(paused, 0, 250, 640, 480), brightness(paused, 700, 250, 1280, 480));
}

TEST_F(OverlayWindow, TheGameOverShowsTheBodyAloneOnBlack) {
  play_->health = 0;
  game_->stepWithoutDraw(1.0f / 120);
  auto over = std::dynamic_pointer_cast<GameOverSubstate>(play_->subState);
  ASSERT_TRUE(over);
  run(0.5);
  const Shot dead = shoot("game-over.png");
  // Nothing of the stage is drawn: the corners are black.
  EXPECT_LT(brightness(dead, 0, 0, 200, 120), 2);
  EXPECT_LT(brightness(dead, 1080, 600, 1280, 720), 2);
  // The body is drawn where the player stood.
  const fw::Point at = over->bf->getScreenPosition();
  const int x0 = std::clamp(static_cast<int>(at.x), 0, 1279), y0 = std::clamp(static_cast<int>(at.y), 0, 719);
  const int x1 = std::clamp(static_cast<int>(at.x + over->bf->width), x0 + 1, 1280);
  const int y1 = std::clamp(static_cast<int>(at.y + over->bf->height), y0 + 1, 720);
  EXPECT_GT(brightness(dead, x0, y0, x1, y1), 5);
}

}  // namespace
