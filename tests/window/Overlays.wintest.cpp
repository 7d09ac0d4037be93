// The pause menu and the game-over screen in the real window (run under xvfb-run): the pause darkens the
// song and shows its name and rows; the game-over draws the body alone on black.
#include <gtest/gtest.h>

#include <memory>

#include "characters/Boyfriend.h"
#include "characters/GameOverSubstate.h"
#include "characters/PauseSubState.h"
#include "core/Conductor.h"
#include "gameplay/PlayState.h"
#include "support/Shot.h"
#include "support/WindowFixture.h"

namespace {

using testsupport::Shot;

// The tutorial under way, one and a half seconds in.
class OverlayWindow : public testsupport::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    if (IsSkipped()) return;
    play_ = startSong("tutorial");
    ASSERT_TRUE(runUntil([] { return Conductor::songPosition >= 1500; }, 30));
  }
  void TearDown() override {
    play_.reset();
    WindowFixture::TearDown();
  }
  std::shared_ptr<PlayState> play_;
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
  EXPECT_LT(paused.brightness(paused.all()), before.brightness(before.all()) * 0.7);
  // The song's name and difficulty in the top right corner.
  EXPECT_GT(testsupport::changed(paused, before, {1000, 20, 1270, 90}), 0.02);
  // The selected row in bold letters, left of the middle.
  EXPECT_GT(paused.brightness({0, 250, 640, 480}), paused.brightness({700, 250, 1280, 480}));
}

TEST_F(OverlayWindow, TheGameOverShowsTheBodyAloneOnBlack) {
  play_->health = 0;
  game().stepWithoutDraw(FRAME);
  auto over = std::dynamic_pointer_cast<GameOverSubstate>(play_->subState);
  ASSERT_TRUE(over);
  run(0.5);
  const Shot dead = shoot("game-over.png");
  // Nothing of the stage is drawn: the corners are black.
  EXPECT_LT(dead.brightness({0, 0, 200, 120}), 2);
  EXPECT_LT(dead.brightness({1080, 600, 1280, 720}), 2);
  // The body is drawn where the player stood.
  const fw::Point at = over->bf->getScreenPosition();
  const testsupport::Box body{static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(at.x + over->bf->width),
                              static_cast<int>(at.y + over->bf->height)};
  EXPECT_GT(dead.brightness(body), 5);  // within the frame: a body drawn off it fails
}

}  // namespace
