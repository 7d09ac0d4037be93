// A song in play in the real window (run under xvfb-run): the receptors, a scrolling note, the health bar
// and the score line are drawn where the HUD puts them. Each is found as the difference between the
// frame and the same frame with the HUD camera hidden, so the stage behind does not matter.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

// Share of the pixels in the box (clipped to the frame) whose colour differs between the two shots.
double changed(const Shot& a, const Shot& b, int x0, int y0, int x1, int y1) {
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  x1 = std::min(a.width, x1);
  y1 = std::min(a.height, y1);
  if (x1 <= x0 || y1 <= y0) return 0;
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
      int diff = 0;
      for (int c = 0; c < 3; ++c) diff += std::abs(a.rgba[i + c] - b.rgba[i + c]);
      count += diff > 24;
    }
  }
  return static_cast<double>(count) / ((x1 - x0) * (y1 - y0));
}

class PlayWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
    fw::G::resetForTests();
    if (!testsupport::loadContentPack()) GTEST_SKIP() << "no content pack in BREV_GAME_DIR";
    Paths::setCurrentLevel("week0");
    if (!fw::Assets::exists(Paths::image("NOTE_assets"), fw::AssetType::IMAGE) ||
        !fw::Assets::exists(Paths::image("healthBar"), fw::AssetType::IMAGE)) {
      GTEST_SKIP() << "the pack has no note or health bar images yet";
    }
    oldCwd_ = stdfs::current_path();
    scratch_ = stdfs::temp_directory_path() / ("brev-play-window-" + std::to_string(::getpid()));
    stdfs::remove_all(scratch_);
    stdfs::create_directories(scratch_ / "assets" / "replays");
    stdfs::create_directories(scratch_ / "assets" / "data" / "tutorial");
    std::ofstream(scratch_ / "assets" / "data" / "tutorial" / "0.offset");
    stdfs::current_path(scratch_);
    fw::Save::setRoot(scratch_ / "save");
    fw::G::save.bind("bopple", "gorblefinch42");
    BrevEngineData::initSave();
    PlayerSettings::init();
  }
  void TearDown() override {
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
  Shot shoot() {
    game_->drawFrame();
    Shot shot;
    EXPECT_TRUE(game_->renderer().readPixels(0, shot.rgba, shot.width, shot.height));
    return shot;
  }
  std::unique_ptr<fw::Game> game_;
  stdfs::path oldCwd_, scratch_;
};

TEST_F(PlayWindow, TheHudStandsWhereItBelongsMidSong) {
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
  auto play = std::make_shared<PlayState>();
  fw::G::switchState(play);
  game_->step(0);

  // Stop half a second before the first player note: nothing has been judged yet, and the receptors
  // have settled after their drop-in.
  std::shared_ptr<Note> target;
  for (const auto& n : play->unspawnNotes) {
    if (n->mustPress && !n->isSustainNote) {
      target = n;
      break;
    }
  }
  ASSERT_TRUE(target);
  const double stopAt = target->strumTime - 500;
  // Only the last frame is drawn: llvmpipe is slow, and the run-up needs no pictures.
  while (Conductor::songPosition + 1000.0 / 120 < stopAt) game_->stepWithoutDraw(1.0f / 120);

  const Shot withHud = shoot();
  // BREV_SHOT_DIR keeps the frame for a look by eye.
  if (const char* dir = std::getenv("BREV_SHOT_DIR"); dir && *dir) {
    std::string error;
    platform::savePng(stdfs::path(dir) / "play-mid-song.png", {withHud.width, withHud.height, withHud.rgba}, error);
  }
  ASSERT_EQ(withHud.width, 1280);
  ASSERT_EQ(withHud.height, 720);
  play->camHUD->visible = false;
  const Shot withoutHud = shoot();
  play->camHUD->visible = true;

  // The player's receptors: 112 px boxes from x 690, on the strum line at y 50.
  for (int lane = 0; lane < 4; ++lane) {
    const int x = 690 + 112 * lane;
    EXPECT_GT(changed(withHud, withoutHud, x, 50, x + 112, 162), 0.15) << "player receptor " << lane;
  }
  // The opponent's, from x 50.
  for (int lane = 0; lane < 4; ++lane) {
    const int x = 50 + 112 * lane;
    EXPECT_GT(changed(withHud, withoutHud, x, 50, x + 112, 162), 0.15) << "opponent receptor " << lane;
  }
  // The note, below its receptor by 0.45 px per ms at the chart's speed.
  const double speed = Song::number(PlayState::SONG, "speed").value_or(1);
  const int noteY = static_cast<int>(50 + 0.45 * (target->strumTime - Conductor::songPosition) * speed);
  const int noteX = 690 + 112 * target->noteData;
  EXPECT_GT(changed(withHud, withoutHud, noteX + 16, noteY + 16, noteX + 96, noteY + 96), 0.3) << "note";
  // The health bar at 90 % of the height, centred; the score line 50 px below its top.
  const int barLeft = static_cast<int>(play->healthBarBG->x);
  EXPECT_GT(
      changed(withHud, withoutHud, barLeft + 8, 650, barLeft + static_cast<int>(play->healthBarBG->width) - 8, 664),
      0.8)
      << "health bar";
  // The score line starts at x 405, left of the icons.
  EXPECT_EQ(play->scoreTxt->text(), "Score:0 | Combo Breaks:0 | Accuracy:0 % | N/A");
  EXPECT_GT(changed(withHud, withoutHud, 405, 700, 505, 716), 0.05) << "score line";
  // Nothing of the HUD stands in the empty band between the receptors and the bar on the left.
  EXPECT_LT(changed(withHud, withoutHud, 20, 400, 300, 560), 0.01);
}

}  // namespace
