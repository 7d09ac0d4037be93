// A song in play in the real window (run under xvfb-run): the receptors, a scrolling note, the health bar
// and the score line are drawn where the HUD puts them. Each is found as the difference between the
// frame and the same frame with the HUD camera hidden, so the stage behind does not matter.
#include <gtest/gtest.h>

#include <memory>

#include "core/Conductor.h"
#include "core/Paths.h"
#include "core/Song.h"
#include "framework/Assets.h"
#include "gameplay/PlayState.h"
#include "support/Shot.h"
#include "support/WindowFixture.h"

namespace {

using testsupport::changed;
using testsupport::Shot;

class PlayWindow : public testsupport::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    if (IsSkipped()) return;
    Paths::setCurrentLevel("week0");
    if (!fw::Assets::exists(Paths::image("NOTE_assets"), fw::AssetType::IMAGE) ||
        !fw::Assets::exists(Paths::image("healthBar"), fw::AssetType::IMAGE)) {
      GTEST_SKIP() << "the pack has no note or health bar images yet";
    }
  }
};

TEST_F(PlayWindow, TheHudStandsWhereItBelongsMidSong) {
  const std::shared_ptr<PlayState> play = startSong("tutorial");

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
  ASSERT_TRUE(runUntil([&] { return Conductor::songPosition + 1000.0 * FRAME >= stopAt; }, stopAt / 1000 + 30));

  const Shot withHud = shoot("play-mid-song.png");
  ASSERT_EQ(withHud.width, 1280);
  ASSERT_EQ(withHud.height, 720);
  play->camHUD->visible = false;
  const Shot withoutHud = shoot();
  play->camHUD->visible = true;

  // The player's receptors: 112 px boxes from x 690, on the strum line at y 50.
  for (int lane = 0; lane < 4; ++lane) {
    const int x = 690 + 112 * lane;
    EXPECT_GT(changed(withHud, withoutHud, {x, 50, x + 112, 162}), 0.15) << "player receptor " << lane;
  }
  // The opponent's, from x 50.
  for (int lane = 0; lane < 4; ++lane) {
    const int x = 50 + 112 * lane;
    EXPECT_GT(changed(withHud, withoutHud, {x, 50, x + 112, 162}), 0.15) << "opponent receptor " << lane;
  }
  // The note, below its receptor by 0.45 px per ms at the chart's speed.
  const double speed = Song::number(PlayState::SONG, "speed").value_or(1);
  const int noteY = static_cast<int>(50 + 0.45 * (target->strumTime - Conductor::songPosition) * speed);
  const int noteX = 690 + 112 * target->noteData;
  EXPECT_GT(changed(withHud, withoutHud, {noteX + 16, noteY + 16, noteX + 96, noteY + 96}), 0.3) << "note";
  // The health bar at 90 % of the height, centred; the score line 50 px below its top.
  const int barLeft = static_cast<int>(play->healthBarBG->x);
  EXPECT_GT(
      changed(withHud, withoutHud, {barLeft + 8, 650, barLeft + static_cast<int>(play->healthBarBG->width) - 8, 664}),
      0.8)
      << "health bar";
  // The score line starts at x 405, left of the icons.
  EXPECT_EQ(play->scoreTxt->text(), "Score:0 | Combo Breaks:0 | Accuracy:0 % | N/A");
  EXPECT_GT(changed(withHud, withoutHud, {405, 700, 505, 716}), 0.05) << "score line";
  // Nothing of the HUD stands in the empty band between the receptors and the bar on the left.
  EXPECT_LT(changed(withHud, withoutHud, {20, 400, 300, 560}), 0.01);
}

}  // namespace
