// The receptors both the play screen and the gameplay-layout screen stand on the strum line.
#include "gameplay/Receptor.h"

#include <gtest/gtest.h>

#include "framework/G.h"
#include "gameplay/Note.h"
#include "gameplay/PlayStateShared.h"
#include "support/ContentPack.h"

namespace {

class ReceptorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::G::resetForTests();
    if (!testsupport::loadContentPack()) GTEST_SKIP() << "no content pack in BREV_GAME_DIR";
    if (!testsupport::packHasImage("NOTE_assets", "shared") || !testsupport::packHasImage("weeb/pixelUI/arrows-pixels"))
      GTEST_SKIP() << "the pack has no receptor images yet";
    Paths::currentLevel.reset();
  }
  void TearDown() override {
    Paths::currentLevel.reset();
    fw::G::resetForTests();
  }
};

}  // namespace

TEST_F(ReceptorTest, EachLaneOfEitherSkinStandsInItsPlaceReadyToBePressed) {
  Paths::setCurrentLevel("week1");
  for (bool pixel : {false, true}) {
    for (int player : {0, 1}) {
      for (int lane = 0; lane < 4; ++lane) {
        SCOPED_TRACE(testing::Message() << (pixel ? "pixel" : "normal") << " player " << player << " lane " << lane);
        fw::Ref<fw::Sprite> r = Receptor::make(lane, player, 42, pixel);
        EXPECT_EQ(r->ID, lane);
        EXPECT_FLOAT_EQ(r->x, 50 + 112 * lane + 640 * player);
        EXPECT_FLOAT_EQ(r->y, 42);
        EXPECT_EQ(r->scrollFactor, fw::Point(0, 0));
        EXPECT_EQ(r->antialiasing, !pixel);
        EXPECT_EQ(r->animation.name(), "static");
        const std::vector<std::string> normal = {"green", "blue", "purple", "red", "static", "pressed", "confirm"};
        const std::vector<std::string> pixels = {"green", "red", "blue", "purple", "static", "pressed", "confirm"};
        EXPECT_EQ(r->animation.names(), pixel ? pixels : normal);
        const fw::Animation* confirm = r->animation.getByName("confirm");
        ASSERT_NE(confirm, nullptr);
        EXPECT_FALSE(confirm->looped);
        // The pixel skin's up arrow flashes at half the rate of the others.
        EXPECT_FLOAT_EQ(confirm->frameRate, pixel && lane == 2 ? 12 : 24);
        if (pixel) {
          EXPECT_EQ(r->animation.getByName("static")->frames, std::vector<int>{lane});
          EXPECT_EQ(r->animation.getByName("pressed")->frames, (std::vector<int>{4 + lane, 8 + lane}));
          EXPECT_FLOAT_EQ(r->width, 17 * PlayStateShared::daPixelZoom);
        }
      }
    }
  }
}

TEST_F(ReceptorTest, TheLayoutScreensRowMatchesThePlayScreensWhateverLevelWasLastPlayed) {
  // The layout screen may open before any song set a level: its atlas is named by library, and both
  // kinds of lookup are kept apart, so neither screen's receptors lose their frames to the other's.
  for (const char* level : {"", "week1", "week6"}) {
    SCOPED_TRACE(level);
    if (*level)
      Paths::setCurrentLevel(level);
    else
      Paths::currentLevel.reset();
    for (int lane = 0; lane < 4; ++lane) {
      fw::Ref<fw::Sprite> layout = Receptor::make(lane, 1, 0, false, "shared");
      ASSERT_TRUE(layout->frames() && !layout->frames()->empty()) << lane;
      EXPECT_EQ(layout->frames(), Note::normalSkinFrames("shared"));
      if (!*level) continue;
      fw::Ref<fw::Sprite> play = Receptor::make(lane, 1, 0, false);
      EXPECT_EQ(play->frames(), layout->frames()) << lane;
      EXPECT_EQ(play->animation.names(), layout->animation.names());
      EXPECT_FLOAT_EQ(play->width, layout->width);
      EXPECT_FLOAT_EQ(play->height, layout->height);
      EXPECT_FLOAT_EQ(play->x, layout->x);
    }
  }
}
