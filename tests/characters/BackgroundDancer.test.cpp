/*
 * Holds the dancer to the real atlas of the content pack: which frames each half of the dance
 * takes, and how successive beats switch between the halves. Frame indices are turned back into
 * atlas names so that the lists can be compared with the atlas numbering. The fixture skips the
 * tests when the pack lacks the image.
 */
#include "characters/BackgroundDancer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ContentPack.h"

namespace {

std::vector<std::string> frameNames(const fw::Sprite& s, const std::string& anim) {
  std::vector<std::string> out;
  // An unknown animation gives an empty list, which the size checks then catch.
  if (const fw::Animation* a = s.animation.getByName(anim))
    for (int index : a->frames) out.push_back(s.frames()->frames.at(index).name);
  return out;
}

std::string numbered(const std::string& prefix, int n) {
  // Pads to four digits: 14 becomes "0014". A number of more than four digits would make the
  // padding count wrap around.
  std::string digits = std::to_string(n);
  return prefix + std::string(4 - digits.size(), '0') + digits;
}

class BackgroundDancerTest : public testsupport::ContentTest {
 protected:
  void SetUp() override {
    testsupport::ContentTest::SetUp();
    if (!IsSkipped() && !testsupport::packHasImage("limo/limoDancer", "week4"))
      GTEST_SKIP() << "the pack has no limo/limoDancer yet";
  }
};

TEST_F(BackgroundDancerTest, HalvesCoverFramesZeroToTwentyNine) {
  BackgroundDancer dancer(130, 80);
  EXPECT_FLOAT_EQ(dancer.x, 130);
  EXPECT_TRUE(dancer.antialiasing);
  auto left = frameNames(dancer, "danceLeft"), right = frameNames(dancer, "danceRight");
  ASSERT_EQ(left.size(), 15u);
  ASSERT_EQ(right.size(), 15u);
  EXPECT_EQ(left.front(), numbered("bg dancer sketch PINK", 0));
  EXPECT_EQ(left.back(), numbered("bg dancer sketch PINK", 14));
  EXPECT_EQ(right.front(), numbered("bg dancer sketch PINK", 15));
  EXPECT_EQ(right.back(), numbered("bg dancer sketch PINK", 29));
  EXPECT_FLOAT_EQ(dancer.animation.getByName("danceLeft")->frameRate, 24);
  EXPECT_FALSE(dancer.animation.getByName("danceLeft")->looped);
}

TEST_F(BackgroundDancerTest, AlternatesAndRestartsOnEveryBeat) {
  BackgroundDancer dancer(0, 0);
  EXPECT_EQ(dancer.animation.name(), "danceLeft");
  EXPECT_FALSE(dancer.danceDir);
  dancer.dance();
  EXPECT_EQ(dancer.animation.name(), "danceRight");
  EXPECT_TRUE(dancer.danceDir);
  // At 24 frames a second this is nearly five frames, enough to show later that a restart
  // happened.
  dancer.update(0.2f);
  ASSERT_GT(dancer.animation.curFrame(), 0);
  dancer.dance();
  dancer.update(0.2f);
  dancer.dance();
  dancer.dance();  // the same half again, forced back to its first frame
  EXPECT_EQ(dancer.animation.name(), "danceLeft");
  EXPECT_EQ(dancer.animation.curFrame(), 0);
}

}  // namespace
