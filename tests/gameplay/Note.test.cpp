// The note sprite: construction in both skins, sustain chains, and the per-frame hit windows.
#include "gameplay/Note.h"

#include <gtest/gtest.h>

#include "core/Conductor.h"
#include "framework/G.h"
#include "gameplay/PlayState.h"
#include "support/ContentPack.h"

namespace {

class NoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::G::resetForTests();
    PlayState::SONG = {{"song", "Test"}, {"noteStyle", "normal"}, {"speed", 1.5}};
    PlayState::curStage = "stage";
    Conductor::changeBPM(100);  // 150 ms a step
  }
  void TearDown() override {
    PlayStateShared::reset();
    fw::G::resetForTests();
  }
};

// The same with the content pack's note atlases.
class NoteSkinTest : public NoteTest {
 protected:
  void SetUp() override {
    NoteTest::SetUp();
    if (!testsupport::loadContentPack()) GTEST_SKIP() << "no content pack in BREV_GAME_DIR";
    Paths::setCurrentLevel("week1");
    if (!testsupport::packHasImage("NOTE_assets") || !testsupport::packHasImage("weeb/pixelUI/arrowEnds", "week6")) {
      GTEST_SKIP() << "the pack has no note images yet";
    }
  }
  void TearDown() override {
    Paths::currentLevel.reset();
    NoteTest::TearDown();
  }
};

}  // namespace

TEST_F(NoteTest, NegativeTimesClampAndLanesPlaceTheNote) {
  Note early(-30, 2);
  EXPECT_EQ(early.strumTime, 0);
  EXPECT_FLOAT_EQ(early.x, 50 + 224);
  EXPECT_FLOAT_EQ(early.y, -2000);
  EXPECT_EQ(&early.previous(), &early);
  // A lane outside 0-3 stays at x 50 and plays nothing.
  Note odd(100, 5);
  EXPECT_FLOAT_EQ(odd.x, 50);
  EXPECT_EQ(odd.animation.name(), "");
  EXPECT_FLOAT_EQ(odd.alpha(), 1);
  EXPECT_EQ(odd.rating, "shit");
}

TEST_F(NoteTest, HitWindowsAtSafeFramesTen) {
  struct Case {
    double songPosition;
    bool canBeHit, tooLate;
  };
  // Safe zone 166 ms, timescale 1: a head at 1000 is hittable in (834, 1166), late past 1166.
  const Case cases[] = {{834, false, false},   {834.5, true, false}, {1000, true, false},
                        {1165.9, true, false}, {1166, false, false}, {1166.5, false, true}};
  for (const Case& c : cases) {
    Note head(1000, 0);
    head.mustPress = true;
    head.updateWindows(c.songPosition, 166, 1);
    EXPECT_EQ(head.canBeHit, c.canBeHit) << c.songPosition;
    EXPECT_EQ(head.tooLate, c.tooLate) << c.songPosition;
  }
}

TEST_F(NoteTest, HitWindowsAtSafeFramesFive) {
  // Safe zone 83, timescale 0.5: hittable in (917, 1083), late once 41.5 ms past while still hittable.
  Note head(1000, 0);
  head.mustPress = true;
  head.updateWindows(917.5, 83, 0.5);
  EXPECT_TRUE(head.canBeHit);
  head.updateWindows(1041.4, 83, 0.5);
  EXPECT_FALSE(head.tooLate);
  head.updateWindows(1041.6, 83, 0.5);
  EXPECT_TRUE(head.tooLate);
  EXPECT_TRUE(head.canBeHit);
  head.updateWindows(1083, 83, 0.5);
  EXPECT_FALSE(head.canBeHit);
  // Late is for good: an earlier position does not clear it.
  head.updateWindows(900, 83, 0.5);
  EXPECT_TRUE(head.tooLate);
}

TEST_F(NoteTest, SustainPiecesHaveTheirOwnWindow) {
  Note head(1000, 1);
  auto piece = std::make_shared<Note>(1000, 1, nullptr, true);
  piece->mustPress = true;
  // 1.5 zones behind, half a zone ahead.
  piece->updateWindows(1000 - 83 + 0.5, 166, 1);
  EXPECT_TRUE(piece->canBeHit);
  piece->updateWindows(1000 - 83, 166, 1);
  EXPECT_FALSE(piece->canBeHit);
  piece->updateWindows(1000 + 249 - 0.5, 166, 1);
  EXPECT_TRUE(piece->canBeHit);
}

TEST_F(NoteTest, OpponentNotesComeDueAtTheirTime) {
  Note note(1000, 3);
  note.updateWindows(999, 166, 1);
  EXPECT_FALSE(note.wasGoodHit);
  EXPECT_FALSE(note.canBeHit);
  note.updateWindows(1000, 166, 1);
  EXPECT_TRUE(note.wasGoodHit);
}

TEST_F(NoteTest, ALateNoteIsHeldAtAlphaPointThree) {
  Note note(1000, 0);
  note.mustPress = true;
  note.updateWindows(1200, 166, 1);
  EXPECT_FLOAT_EQ(note.alpha(), 0.3f);
  note.setAlpha(0.8f);
  note.updateWindows(1200, 166, 1);
  EXPECT_FLOAT_EQ(note.alpha(), 0.3f);
  note.setAlpha(0.1f);
  note.updateWindows(1200, 166, 1);
  EXPECT_FLOAT_EQ(note.alpha(), 0.1f);
}

TEST_F(NoteSkinTest, NormalSkinNotesAreSevenTenthsOfTheirFrame) {
  auto head = std::make_shared<Note>(1000, 1);
  ASSERT_GT(head->frameWidth, 0);
  EXPECT_FLOAT_EQ(head->width, static_cast<int>(head->frameWidth * 0.7));
  EXPECT_TRUE(head->antialiasing);
  EXPECT_EQ(head->animation.name(), "blueScroll");
  // All twelve animations are there, whatever the lane.
  for (const char* name : {"purpleScroll", "redScroll", "greenhold", "purpleholdend", "redholdend"}) {
    EXPECT_TRUE(head->animation.exists(name)) << name;
  }
}

TEST_F(NoteSkinTest, SustainChainsStretchEveryPieceButTheLast) {
  auto head = std::make_shared<Note>(1000, 2);
  const float headScaleY = head->scale.y;
  auto first = std::make_shared<Note>(1150, 2, head, true);
  // A head before the piece is left as it is.
  EXPECT_FLOAT_EQ(head->scale.y, headScaleY);
  EXPECT_EQ(head->animation.name(), "greenScroll");
  EXPECT_FLOAT_EQ(first->alpha(), 0.6f);
  EXPECT_EQ(first->animation.name(), "greenholdend");
  const float endScale = first->scale.y;
  auto second = std::make_shared<Note>(1300, 2, first, true);
  // The piece before the last becomes a hold piece stretched by step / 100 × 1.5 × the chart's speed.
  EXPECT_EQ(first->animation.name(), "greenhold");
  EXPECT_NEAR(first->scale.y, endScale * 150 / 100.0 * 1.5 * 1.5, 1e-4);
  EXPECT_EQ(second->animation.name(), "greenholdend");
}

TEST_F(NoteSkinTest, TheSavedScrollSpeedStretchesUnlessItIsOne) {
  // A piece without a predecessor is its own: its end piece turns into a stretched hold piece at once.
  auto stretchAt = [](double saved) {
    fw::G::save.data["scrollSpeed"] = saved;
    auto piece = std::make_shared<Note>(1150, 0, nullptr, true);
    EXPECT_EQ(piece->animation.name(), "purplehold");
    return piece->scale.y;
  };
  const float chartSpeed = stretchAt(1);  // 1 means the chart's own speed, 1.5
  const float saved = stretchAt(2.5);
  EXPECT_NEAR(saved / chartSpeed, 2.5 / 1.5, 1e-4);
}

TEST_F(NoteSkinTest, PixelNotesAreSixTimesTheirCell) {
  PlayState::SONG["noteStyle"] = "pixel";
  Note head(1000, 0);
  EXPECT_FLOAT_EQ(head.width, 17 * 6);
  EXPECT_FALSE(head.antialiasing);
  auto piece = std::make_shared<Note>(1150, 0, std::make_shared<Note>(1000, 0), true);
  EXPECT_FLOAT_EQ(piece->width, 7 * 6);
}

TEST_F(NoteSkinTest, SchoolSustainsSitThirtyPixelsRight) {
  auto head = std::make_shared<Note>(1000, 1);
  auto plain = std::make_shared<Note>(1150, 1, head, true);
  PlayState::curStage = "schoolEvil";
  auto school = std::make_shared<Note>(1150, 1, head, true);
  EXPECT_FLOAT_EQ(school->x - plain->x, 30);
  Note schoolHead(1000, 1);
  EXPECT_FLOAT_EQ(schoolHead.x, head->x);
}
