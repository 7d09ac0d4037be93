/*
 * Checks the girls' two dance halves, their alternation and the switch to the scared frames
 * against the atlas in the content pack. Both moods use the same animation names, so the tests
 * compare atlas frame names to tell which set is loaded. They are skipped when the pack has no
 * such image.
 */
#include "characters/BackgroundGirls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ContentPack.h"

namespace {

std::vector<std::string> frameNames(const fw::Sprite& s, const std::string& anim) {
  std::vector<std::string> out;
  if (const fw::Animation* a = s.animation.getByName(anim))
    for (int index : a->frames) out.push_back(s.frames()->frames.at(index).name);
  return out;
}

// The upper bound is left out: 0 to 14 yields "0000" up to "0013". Numbers must stay below 10000
// for the padding.
std::vector<std::string> numbered(const std::string& prefix, int from, int toExclusive) {
  std::vector<std::string> out;
  for (int n = from; n < toExclusive; ++n) {
    std::string digits = std::to_string(n);
    out.push_back(prefix + std::string(4 - digits.size(), '0') + digits);
  }
  return out;
}

class BackgroundGirlsTest : public testsupport::ContentTest {
 protected:
  void SetUp() override {
    testsupport::ContentTest::SetUp();
    if (!IsSkipped() && !testsupport::packHasImage("weeb/bgFreaks", "week6"))
      GTEST_SKIP() << "the pack has no weeb/bgFreaks yet";
  }
};

TEST_F(BackgroundGirlsTest, HalvesSkipFrameFourteen) {
  BackgroundGirls girls(-100, 190);
  EXPECT_FLOAT_EQ(girls.y, 190);
  EXPECT_FALSE(girls.antialiasing);
  EXPECT_EQ(girls.animation.name(), "danceLeft");
  // Frame 14 belongs to neither half: the left one plays 0 to 13, the right one 15 to 29.
  EXPECT_EQ(frameNames(girls, "danceLeft"), numbered("BG girls group", 0, 14));
  EXPECT_EQ(frameNames(girls, "danceRight"), numbered("BG girls group", 15, 30));
}

TEST_F(BackgroundGirlsTest, AlternatesWithForcedRestarts) {
  BackgroundGirls girls(0, 0);
  girls.dance();
  EXPECT_EQ(girls.animation.name(), "danceRight");
  girls.update(0.2f);
  girls.dance();
  EXPECT_EQ(girls.animation.name(), "danceLeft");
  girls.update(0.2f);
  ASSERT_GT(girls.animation.curFrame(), 0);
  // Right, then left again: the second visit has to begin at its first frame, not where the half
  // stood before.
  girls.dance();
  girls.dance();
  EXPECT_EQ(girls.animation.name(), "danceLeft");
  EXPECT_EQ(girls.animation.curFrame(), 0);
}

TEST_F(BackgroundGirlsTest, GettingScaredSwitchesFramesAndDancesOnce) {
  BackgroundGirls girls(0, 0);
  girls.update(0.1f);  // mid-way through the normal "danceLeft"
  // Swaps the frame set and dances once, so the half changes from left to right as well.
  girls.getScared();
  EXPECT_EQ(girls.animation.name(), "danceRight");
  EXPECT_EQ(frameNames(girls, "danceLeft"), numbered("BG fangirls dissuaded", 0, 14));
  EXPECT_EQ(frameNames(girls, "danceRight"), numbered("BG fangirls dissuaded", 15, 30));
  // The drawn frame must come from the new set at once, not only after the next dance.
  const fw::Frame* shown = girls.frame();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->name, "BG fangirls dissuaded0015");

  girls.dance();
  EXPECT_EQ(girls.animation.name(), "danceLeft");
  girls.getScared();  // again: same frames, one more half
  EXPECT_EQ(girls.animation.name(), "danceRight");
  EXPECT_EQ(frameNames(girls, "danceRight"), numbered("BG fangirls dissuaded", 15, 30));
}

}  // namespace
