/*
 * Drives the gameplay layout screen through a headless game with synthetic mouse and key events.
 * The checks cover sprite positions, camera zoom and two views of the save: the live data and what
 * has reached disk. A test that needs stored settings writes them to the save before it calls
 * enter(), because the screen takes its layout from them on entry. Input is pushed first and shows
 * its effect after the next steps call.
 */
#include "options/GameplayCustomizeState.h"

#include <gtest/gtest.h>

#include "options/OptionsMenu.h"
#include "core/Conductor.h"
#include "core/PlayerSettings.h"
#include "framework/G.h"
#include "support/ContentPack.h"
#include "support/HeadlessGame.h"
#include "support/TestSave.h"

namespace {

using platform::EventType;

class GameplayCustomizeStateTest : public testsupport::CharacterContentTest {
 protected:
  void SetUp() override {
    CharacterContentTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one has to stop by itself.
    // TearDown still runs then, and resetting the empty pointers there does nothing.
    if (IsSkipped()) return;
    // The song position is static and would otherwise carry over from an earlier test.
    Conductor::songPosition = 0;
    game = std::make_unique<testsupport::HeadlessGame>([] { return std::make_shared<fw::State>(); });
    save = std::make_unique<testsupport::TestSave>();
    // Comes after the save is made, so the controls take their keys from this test's slot.
    PlayerSettings::playerOneControls().loadKeyBinds();
  }
  void TearDown() override {
    // The save goes last because the screen stores values in it, also when it is left.
    screen.reset();
    game.reset();
    save.reset();
  }
  void enter() {
    screen = std::make_shared<GameplayCustomizeState>();
    fw::G::switchState(screen);
    // The switch is only a request until a frame has run.
    game->steps(1);
  }
  void mouse(EventType type, float x, float y) {
    platform::Event e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = platform::MouseButton::Left;
    game->game->pushEvent(e);
  }
  // Aiming at the centre hits the sprite whatever size its image has.
  fw::Point sickCentre() const {
    return {screen->sick->x + screen->sick->width / 2, screen->sick->y + screen->sick->height / 2};
  }

  std::unique_ptr<testsupport::HeadlessGame> game;
  std::unique_ptr<testsupport::TestSave> save;
  std::shared_ptr<GameplayCustomizeState> screen;
};

}  // namespace

TEST_F(GameplayCustomizeStateTest, FirstVisitShowsTheRatingAtTheDefaultPlace) {
  enter();
  EXPECT_FLOAT_EQ(screen->sick->x, 569);
  EXPECT_FLOAT_EQ(screen->sick->y, 310);
  EXPECT_EQ(save->data()["changedHitX"].get<double>(), 569);
  EXPECT_EQ(save->data()["changedHitY"].get<double>(), 310);
  // Storing the default place must not count as a choice by the player. The fallback lets this
  // pass whether the flag is absent or false.
  EXPECT_FALSE(save->data().value("changedHit", false));
  EXPECT_TRUE(fw::G::mouse.visible);
}

TEST_F(GameplayCustomizeStateTest, ReceptorsStandOnTheStrumLine) {
  for (bool downscroll : {false, true}) {
    save->data()["downscroll"] = downscroll;
    save->data()["strumline"] = false;
    enter();
    const float y = downscroll ? 555 : 0;
    EXPECT_FLOAT_EQ(screen->strumLine->y, y);
    // Stops the test here on a wrong count, since the loop below indexes eight members.
    ASSERT_EQ(screen->strumLineNotes->length(), 8);
    EXPECT_EQ(screen->playerStrums->length(), 4);
    // Neighbours stand 112 apart and the second group of four starts 640 to the right of the
    // first: 50 + 3 * 112 = 386, then 50 + 640 = 690.
    const float xs[] = {50, 162, 274, 386, 690, 802, 914, 1026};
    for (int i = 0; i < 8; ++i) {
      EXPECT_FLOAT_EQ(screen->strumLineNotes->members[i]->x, xs[i]) << i;
      EXPECT_FLOAT_EQ(screen->strumLineNotes->members[i]->y, y) << i;
    }
  }
}

TEST_F(GameplayCustomizeStateTest, DraggingMovesTheRatingAndDroppingStoresIt) {
  enter();
  const fw::Point start = sickCentre();
  // The pointer has to be over the rating before the button goes down, or there is nothing to
  // grab.
  mouse(EventType::MouseMove, start.x, start.y);
  mouse(EventType::MouseDown, start.x, start.y);
  game->steps(1);
  // Down and to the right, in several moves, as a hand drags.
  for (int i = 1; i <= 4; ++i) {
    mouse(EventType::MouseMove, start.x + 25 * i, start.y + 10 * i);
    game->steps(1);
  }
  EXPECT_EQ(save->onDisk(), fw::Value()) << "nothing is written while dragging";
  mouse(EventType::MouseUp, start.x + 100, start.y + 40);
  game->steps(1);
  // The last move lies 100 right and 40 down from the grab point, so 569 becomes 669 and 310
  // becomes 350.
  EXPECT_NEAR(screen->sick->x, 669, 1);
  EXPECT_NEAR(screen->sick->y, 350, 1);
  EXPECT_NEAR(save->data()["changedHitX"].get<double>(), 669, 1);
  EXPECT_NEAR(save->data()["changedHitY"].get<double>(), 350, 1);
  EXPECT_TRUE(save->data()["changedHit"].get<bool>());
  // Written at the drop, so closing the window right after keeps it.
  EXPECT_EQ(save->onDisk()["changedHit"], true);
  EXPECT_NEAR(save->onDisk()["changedHitX"].get<double>(), 669, 1);
}

TEST_F(GameplayCustomizeStateTest, ReleasingAwayFromTheRatingSavesNothing) {
  enter();
  // This point is far from the rating at (569, 310), so the press picks up nothing and the later
  // move and release have nothing to place.
  mouse(EventType::MouseMove, 20, 20);
  mouse(EventType::MouseDown, 20, 20);
  game->steps(1);
  mouse(EventType::MouseMove, 60, 30);
  game->steps(1);
  mouse(EventType::MouseUp, 60, 30);
  game->steps(1);
  EXPECT_FLOAT_EQ(screen->sick->x, 569);
  EXPECT_FALSE(save->data().value("changedHit", false));
}

TEST_F(GameplayCustomizeStateTest, RPutsTheRatingBackAndHandsPlacementBackToThePlayScreen) {
  // A stored place unlike the default, so the test can tell a loaded position from a reset one.
  save->data()["changedHit"] = true;
  save->data()["changedHitX"] = 100;
  save->data()["changedHitY"] = 40;
  enter();
  EXPECT_FLOAT_EQ(screen->sick->x, 100);
  EXPECT_FLOAT_EQ(screen->sick->y, 40);
  game->key(EventType::KeyDown, fw::Key::R);
  game->steps(1);
  EXPECT_FLOAT_EQ(screen->sick->x, 569);
  EXPECT_FLOAT_EQ(screen->sick->y, 310);
  // The key clears the flag as well as the coordinates, and both reach disk without leaving the
  // screen.
  EXPECT_EQ(save->onDisk()["changedHit"], false);
  EXPECT_EQ(save->onDisk()["changedHitX"].get<double>(), 569);
}

TEST_F(GameplayCustomizeStateTest, BeatsZoomBothCamerasInAndTheyRelax) {
  enter();
  const float game0 = fw::G::camera->zoom(), hud0 = screen->camHUD->zoom();
  // Called directly, so the test needs no running song.
  screen->beatHit();
  EXPECT_NEAR(fw::G::camera->zoom(), game0 + 0.015f, 1e-5);
  EXPECT_NEAR(screen->camHUD->zoom(), hud0 + 0.01f, 1e-5);
  game->steps(1);
  // Each frame keeps 95% of the distance to 1. Starting from a zoom of 1, the beat gives 1.01 and
  // one frame later it is 1.0095.
  EXPECT_NEAR(screen->camHUD->zoom(), 1 + (hud0 + 0.01f - 1) * 0.95f, 1e-4);
}

TEST_F(GameplayCustomizeStateTest, BackReturnsToTheOptionsAndHidesTheCursor) {
  enter();
  game->key(EventType::KeyDown, fw::Key::ESCAPE);
  game->steps(1);
  // The cursor is hidden in the very frame that handles the key, before the options screen is
  // checked for.
  EXPECT_FALSE(fw::G::mouse.visible);
  game->key(EventType::KeyUp, fw::Key::ESCAPE);
  game->steps(1);
  EXPECT_NE(std::dynamic_pointer_cast<OptionsMenu>(fw::G::state), nullptr);
  // Leaving writes what the visit stored (here the default place).
  EXPECT_EQ(save->onDisk()["changedHitX"].get<double>(), 569);
}
