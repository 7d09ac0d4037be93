/*
 * Checks how a sprite's animations are defined, played and advanced, using frames built in memory.
 * Definitions turn frame names or indices into lists of atlas positions, play() starts one, and
 * update() moves it on by the seconds given. Two numbers must be kept apart: curFrame() is the
 * position within the animation's list, while frameIndex() is the position in the atlas. Later
 * tests cover tables shared between sprites, callbacks that change the animations, and replaced
 * frames.
 */
#include "framework/Animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Sprite.h"

namespace {

using fw::Sprite;

// A sprite whose frames carry the given names (each 10 × 10, or as wide as its position + 1 to tell them
// apart by frameWidth).
std::shared_ptr<Sprite> spriteWith(const std::vector<std::string>& names) {
  auto frames = std::make_shared<fw::Frames>(std::make_shared<fw::Graphic>(64, 64));
  for (std::size_t i = 0; i < names.size(); ++i) {
    fw::Frame f;
    f.name = names[i];
    f.source = fw::Rect(0, 0, 10, 10);
    // Only sourceSize varies, so the frame at atlas position 3 reports a frameWidth of 4 while its
    // source rectangle stays 10 wide.
    f.sourceSize = fw::Point(static_cast<float>(i + 1), 10);
    frames->frames.push_back(f);
  }
  auto s = std::make_shared<Sprite>();
  // Frames go in before any animation is added, because setting frames drops the animations
  // already defined.
  s->setFrames(frames);
  return s;
}

// Translates an animation's atlas positions back into names. The animation must exist, since the
// lookup result is used without a check.
std::vector<std::string> frameNames(const Sprite& s, const std::string& anim) {
  std::vector<std::string> out;
  for (int i : s.animation.getByName(anim)->frames) out.push_back(s.frames()->frames[i].name);
  return out;
}

TEST(AnimationPrefix, OrdersByTheNumberAtTheEndStableForEqualNumbers) {
  auto s = spriteWith({"idle0010", "idle0002", "other0000", "idle2", "idle0000", "idle"});
  s->animation.addByPrefix("idle", "idle", 24, false);
  // The name without digits comes before idle0000 although it stands later in the atlas, so it
  // ranks below 0. idle0002 and idle2 both read as 2 and keep their atlas order.
  EXPECT_EQ(frameNames(*s, "idle"), (std::vector<std::string>{"idle", "idle0000", "idle0002", "idle2", "idle0010"}));
}

TEST(AnimationPrefix, NoMatchingFrameRegistersNothing) {
  auto s = spriteWith({"a0000"});
  s->animation.addByPrefix("b", "b");
  EXPECT_FALSE(s->animation.exists("b"));
  // Playing a name that was not registered leaves the sprite without a current animation.
  s->animation.play("b");
  EXPECT_EQ(s->animation.curAnim(), nullptr);
}

// One call of addByIndices and the names it should pick. An empty expected list means that the
// animation must not be registered at all.
struct IndicesCase {
  std::vector<int> indices;
  std::string postfix;
  std::vector<std::string> expected;
};

class AnimationIndices : public ::testing::TestWithParam<IndicesCase> {};

TEST_P(AnimationIndices, PicksPrefixDigitsPostfixInTheGivenOrder) {
  auto s = spriteWith({"GF Dancing Beat0000", "GF Dancing Beat0001", "GF Dancing Beat0030", "GF Dancing Beat Hair0001",
                       "GF Dancing Beat0001 alt", "GF Dancing Beat7", "GF Dancing Beat0007"});
  const IndicesCase& c = GetParam();
  s->animation.addByIndices("a", "GF Dancing Beat", c.indices, c.postfix, 24, false);
  if (c.expected.empty()) {
    EXPECT_FALSE(s->animation.exists("a"));
  } else {
    EXPECT_EQ(frameNames(*s, "a"), c.expected);
  }
}

// Repeated indices are kept, so {7, 7} gives a list of two equal frames, while {5, 6} matches
// nothing and defines no animation.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationIndices,
    ::testing::Values(
        // Frame 30 first, then 0 and 1; a missing number is skipped; "Hair0001" never matches.
        IndicesCase{{30, 0, 99, 1}, "", {"GF Dancing Beat0030", "GF Dancing Beat0000", "GF Dancing Beat0001"}},
        IndicesCase{{1}, " alt", {"GF Dancing Beat0001 alt"}},
        // Unpadded and padded names read as the same number: the first in the atlas wins.
        IndicesCase{{7, 7}, "", {"GF Dancing Beat7", "GF Dancing Beat7"}}, IndicesCase{{5, 6}, "", {}}));

// Animation a covers atlas positions 0 to 2 and plays once; b covers 3 and 4 and loops. The tests
// below rely on these positions when they compare frameIndex().
struct AnimationPlay : ::testing::Test {
  std::shared_ptr<Sprite> s = spriteWith({"a0000", "a0001", "a0002", "b0000", "b0001"});
  std::vector<std::string> finishedNames;
  void SetUp() override {
    s->animation.addByPrefix("a", "a", 10, false);  // 0.1 s per frame
    s->animation.addByPrefix("b", "b", 10, true);
    s->animation.finishCallback = [this](const std::string& n) { finishedNames.push_back(n); };
  }
};

TEST_F(AnimationPlay, OneShotShowsEachFrameItsDelayThenFinishes) {
  s->animation.play("a");
  EXPECT_EQ(s->frameIndex(), 0);
  s->update(0.1f);
  EXPECT_EQ(s->animation.curFrame(), 1);
  s->update(0.1f);
  EXPECT_EQ(s->animation.curFrame(), 2);
  EXPECT_FALSE(s->animation.finished());  // the last frame still shows for its delay
  s->update(0.1f);
  EXPECT_TRUE(s->animation.finished());
  EXPECT_EQ(s->frameIndex(), 2);
  // Time passing after the end must not call finishCallback again, so the list still holds a
  // single name.
  s->update(1);
  EXPECT_EQ(finishedNames, std::vector<std::string>{"a"});
}

TEST_F(AnimationPlay, ReplayingTheRunningAnimationDoesNothingUnlessForcedOrFinished) {
  s->animation.play("a");
  // One and a half delays, which lands in the middle of frame 1, away from any rounding at a frame
  // boundary.
  s->update(0.15f);
  ASSERT_EQ(s->animation.curFrame(), 1);
  s->animation.play("a");
  EXPECT_EQ(s->animation.curFrame(), 1);
  s->animation.play("a", true);
  EXPECT_EQ(s->animation.curFrame(), 0);
  // Three frames need 0.3 s; the extra 0.05 s keeps float rounding from leaving the last one
  // unfinished.
  s->update(0.35f);
  ASSERT_TRUE(s->animation.finished());
  s->animation.play("a");  // a finished one starts again without force
  EXPECT_EQ(s->animation.curFrame(), 0);
  EXPECT_FALSE(s->animation.finished());
}

TEST_F(AnimationPlay, SwitchingAwayStopsTheOldOneSoComingBackRestartsIt) {
  s->animation.play("a");
  s->update(0.15f);
  s->animation.play("b");
  EXPECT_EQ(s->frameIndex(), 3);
  // Had a still counted as running, this unforced call would have left it on frame 1, where it was
  // when b took over.
  s->animation.play("a");
  EXPECT_EQ(s->animation.curFrame(), 0);
}

TEST_F(AnimationPlay, UnknownNameLeavesTheCurrentAnimationRunning) {
  s->animation.play("b");
  // Force does not matter for an unknown name: b stays current.
  s->animation.play("nope", true);
  EXPECT_EQ(s->animation.name(), "b");
}

TEST_F(AnimationPlay, ReversedAndStartFrame) {
  // The arguments after the name are force, reversed and start frame. Reversed play begins at the
  // last position, 2, and finishes at 0.
  s->animation.play("a", false, true);
  EXPECT_EQ(s->animation.curFrame(), 2);
  s->update(0.1f);
  EXPECT_EQ(s->animation.curFrame(), 1);
  // The first 0.1 s moves from frame 1 to frame 0 and the second uses up frame 0's delay, which
  // ends the animation.
  s->update(0.2f);
  EXPECT_TRUE(s->animation.finished());
  EXPECT_EQ(s->animation.curFrame(), 0);

  s->animation.play("a", true, false, 1);
  EXPECT_EQ(s->animation.curFrame(), 1);
  s->animation.play("a", true, false, 10);  // beyond the end: the last frame
  EXPECT_EQ(s->animation.curFrame(), 2);
  // The last position is 2, so a start of 1 in reverse gives 2 - 1 = 1.
  s->animation.play("a", true, true, 1);  // reversed counts from the end
  EXPECT_EQ(s->animation.curFrame(), 1);
}

TEST_F(AnimationPlay, LoopedAnimationWrapsAndNeverFinishes) {
  s->animation.play("b");
  s->update(0.1f);
  s->update(0.1f);
  EXPECT_EQ(s->animation.curFrame(), 0);
  EXPECT_FALSE(s->animation.finished());
  // At 0.1 s per frame this single update spans about 10000 frame changes.
  s->update(1000);  // a long stall does not hang
  EXPECT_FALSE(s->animation.finished());
}

TEST_F(AnimationPlay, SetCurFrameShowsAtOnce) {
  s->animation.play("b");
  // No update() follows, so the sprite has to take over the new frame within this call: position 1
  // of b is atlas position 4.
  s->animation.setCurFrame(1);
  EXPECT_EQ(s->frameIndex(), 4);
  s->animation.setCurFrame(0);
  EXPECT_EQ(s->frameIndex(), 3);
  EXPECT_EQ(s->frameWidth, 4);  // the frame size follows the frame shown
}

TEST_F(AnimationPlay, ZeroFrameRateFinishesAtOnce) {
  // A rate of 0 gives no delay to wait for, so play() itself finishes the animation and calls
  // finishCallback, without any update().
  s->animation.add("still", {1}, 0, false);
  s->animation.play("still");
  EXPECT_TRUE(s->animation.finished());
  EXPECT_EQ(finishedNames, std::vector<std::string>{"still"});
}

TEST(AnimationAdd, DropsFramesOutOfRangeAndRedefinesInPlace) {
  auto s = spriteWith({"x", "y"});
  // With two frames in the atlas, 5 and -1 are out of range and are dropped, while the valid
  // indices keep their order. A list with no valid index, as in "none", registers nothing.
  s->animation.add("a", {0, 5, -1, 1});
  EXPECT_EQ(s->animation.getByName("a")->frames, (std::vector<int>{0, 1}));
  s->animation.add("none", {7});
  EXPECT_FALSE(s->animation.exists("none"));
  s->animation.play("a");
  s->animation.add("a", {1}, 24, false);  // rebinding the playing animation
  // Even without force, this must show the new list's frame, atlas position 1. The redefinition
  // replaces the entry, so names() still has one.
  s->animation.play("a");
  EXPECT_EQ(s->frameIndex(), 1);
  EXPECT_EQ(s->animation.names(), std::vector<std::string>{"a"});
}

TEST(AnimationSwap, ExchangesOnlyTheFrameLists) {
  auto s = spriteWith({"L0", "L1", "R0"});
  s->animation.addByPrefix("singLEFT", "L", 24, false);
  s->animation.addByPrefix("singRIGHT", "R", 12, true);
  s->animation.play("singLEFT");
  // singLEFT takes the list {2} but keeps its rate of 24, and singRIGHT takes {0, 1} but stays
  // looped.
  s->animation.swapFrames("singLEFT", "singRIGHT");
  EXPECT_EQ(s->animation.getByName("singLEFT")->frames, std::vector<int>{2});
  EXPECT_EQ(s->animation.getByName("singRIGHT")->frames, (std::vector<int>{0, 1}));
  EXPECT_EQ(s->animation.getByName("singLEFT")->frameRate, 24);
  EXPECT_TRUE(s->animation.getByName("singRIGHT")->looped);
  EXPECT_EQ(s->frameIndex(), 2);  // the playing animation shows its new frames
  // If either name is unknown, the swap changes nothing.
  s->animation.swapFrames("singLEFT", "missing");
  EXPECT_EQ(s->animation.getByName("singLEFT")->frames, std::vector<int>{2});
}

TEST(AnimationShare, SpritesShareOneTableAndKeepTheirOwnPlayState) {
  auto first = spriteWith({"L0", "L1", "R0"});
  first->animation.addByPrefix("singLEFT", "L", 10, false);
  first->animation.addByPrefix("singRIGHT", "R", 10, false);
  auto second = spriteWith({"L0", "L1", "R0"});
  // The table stores atlas positions, so sharing it makes sense only between sprites whose frames
  // are in the same order, as here.
  second->animation.useSet(first->animation.set());
  EXPECT_EQ(second->animation.set(), first->animation.set());
  EXPECT_EQ(second->animation.curAnim(), nullptr);

  first->animation.play("singLEFT");
  second->animation.play("singLEFT");
  // Only the first sprite is updated; the second must stay on frame 0 although both play the same
  // shared definition.
  first->update(0.1f);
  EXPECT_EQ(first->animation.curFrame(), 1);
  EXPECT_EQ(second->animation.curFrame(), 0);
  EXPECT_EQ(second->frameIndex(), 0);

  // A change by one sprite leaves the shared table, and the other sprite, as they were.
  const auto shared = second->animation.set();
  // The first change gives this sprite a table of its own, so the pointer it returns differs from
  // shared from here on, while the second sprite keeps the old one.
  first->animation.swapFrames("singLEFT", "singRIGHT");
  first->animation.add("extra", {0});
  EXPECT_NE(first->animation.set(), shared);
  EXPECT_EQ(second->animation.set(), shared);
  EXPECT_EQ(second->animation.getByName("singLEFT")->frames, (std::vector<int>{0, 1}));
  EXPECT_FALSE(second->animation.exists("extra"));
  EXPECT_EQ(first->animation.getByName("singLEFT")->frames, std::vector<int>{2});
  EXPECT_EQ(first->frameIndex(), 2);  // the playing animation shows its new frames
  EXPECT_EQ(second->animation.names(), (std::vector<std::string>{"singLEFT", "singRIGHT"}));
  EXPECT_EQ(first->animation.names(), (std::vector<std::string>{"singLEFT", "singRIGHT", "extra"}));
}

TEST(AnimationCallbacks, MayReplaceTheAnimationWhileRunning) {
  auto s = spriteWith({"a0", "a1", "b0"});
  s->animation.addByPrefix("a", "a", 10, false);
  s->animation.addByPrefix("b", "b", 10, false);
  std::vector<int> seen;
  s->animation.callback = [&](const std::string&, int frameNumber, int) { seen.push_back(frameNumber); };
  s->animation.finishCallback = [&](const std::string& name) {
    // This removes the very animation that update() is advancing. The two frames end after 0.2 s
    // of the 0.5 s passed in, so update() must cope with the animation being gone while time is
    // left over.
    if (name == "a") s->animation.removeAll();
  };
  s->animation.play("a");
  s->update(0.5f);
  EXPECT_EQ(s->animation.curAnim(), nullptr);
  // play() reports frame 0 and the update reports frame 1; nothing is reported after the removal.
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

TEST(AnimationFrames, NewFramesDropTheAnimations) {
  auto s = spriteWith({"a0"});
  s->animation.addByPrefix("a", "a");
  s->animation.play("a");
  // Without frames the sprite has neither animations nor a picture, and update() and draw() must
  // still run.
  s->setFrames(nullptr);
  EXPECT_FALSE(s->animation.exists("a"));
  EXPECT_EQ(s->animation.curAnim(), nullptr);
  s->update(1);
  s->draw();
}

}  // namespace
