/*
 * Checks the player character's own rules: finished misses fall back to idle, a death runs into
 * its loop, and the hold timer counts singing time. The fixture fixes the shared step length so
 * that time limits are known, and puts it back afterwards. Animations are driven by calling update
 * with chosen times; an update of zero lets a rule act without moving time.
 */
#include "characters/Boyfriend.h"

#include <gtest/gtest.h>

#include "support/ContentPack.h"
#include "core/Conductor.h"

namespace {

class BoyfriendTest : public testsupport::CharacterContentTest {
 protected:
  void SetUp() override {
    testsupport::CharacterContentTest::SetUp();
    // The step length is static and outlives the test, hence saved here and restored in TearDown.
    savedStep_ = Conductor::stepCrochet;
    Conductor::stepCrochet = 150;
  }
  void TearDown() override { Conductor::stepCrochet = savedStep_; }

  // Runs the playing animation to its end.
  static void runOut(Boyfriend& bf) {
    // Stops after 600 updates, ten seconds, so a looping animation cannot hang the test.
    for (int i = 0; i < 600 && !bf.animation.finished(); ++i) bf.update(1.0f / 60);
  }

 private:
  double savedStep_ = 0;
};

TEST_F(BoyfriendTest, IsBuiltForThePlayer) {
  Boyfriend bf;
  EXPECT_EQ(bf.curCharacter, "bf");
  EXPECT_TRUE(bf.isPlayer);
  EXPECT_FALSE(bf.stunned);
  // The "bf" table row flips, and building for the player flips once more.
  EXPECT_FALSE(bf.flipX);
  EXPECT_EQ(bf.curAnimName(), "idle");
  EXPECT_TRUE(bf.hasProperty("stunned"));
  EXPECT_TRUE(bf.hasProperty("holdTimer"));
}

TEST_F(BoyfriendTest, FinishedMissGivesWayToIdleFromFrameTen) {
  for (const char* miss : {"singLEFTmiss", "singDOWNmiss", "singUPmiss", "singRIGHTmiss"}) {
    Boyfriend bf;
    bf.playAnim(miss, true);
    runOut(bf);
    ASSERT_EQ(bf.curAnimName(), miss);
    // runOut stops in the very update that finished the pose; the change to idle needs one more.
    bf.update(0);
    EXPECT_EQ(bf.curAnimName(), "idle") << miss;
    EXPECT_EQ(bf.animation.curFrame(), 10) << miss;
    EXPECT_EQ(bf.offset, fw::Point(-5, 0));
  }
}

TEST_F(BoyfriendTest, RunningMissAndFinishedSingPoseAreLeftAlone) {
  Boyfriend bf;
  bf.playAnim("singLEFTmiss", true);
  bf.update(1.0f / 60);
  EXPECT_EQ(bf.curAnimName(), "singLEFTmiss");

  bf.playAnim("singUP", true);
  runOut(bf);
  bf.update(0.5f);
  EXPECT_EQ(bf.curAnimName(), "singUP");
  // The timer also holds the time spent in runOut, so it exceeds the last 0.5.
  EXPECT_GT(bf.holdTimer, 0.5);
}

TEST_F(BoyfriendTest, HoldTimerRunsOnlyWhileSinging) {
  Boyfriend bf;
  bf.playAnim("singDOWN");
  bf.update(0.25f);
  bf.update(0.25f);
  EXPECT_NEAR(bf.holdTimer, 0.5, 1e-6);
  bf.playAnim("idle");
  bf.update(0.01f);
  EXPECT_DOUBLE_EQ(bf.holdTimer, 0);
}

TEST_F(BoyfriendTest, FirstDeathRunsOnIntoTheDeathLoop) {
  for (const char* id : {"bf", "bf-pixel-dead"}) {
    Boyfriend bf(0, 0, id);
    bf.playAnim("firstDeath");
    runOut(bf);
    bf.update(0);
    EXPECT_EQ(bf.curAnimName(), "deathLoop") << id;
    EXPECT_TRUE(bf.animation.curAnim()->looped) << id;
    EXPECT_EQ(bf.offset, (std::string(id) == "bf" ? fw::Point(37, 5) : fw::Point(-37, 0))) << id;
    // Ten more seconds show that the loop does not end by itself.
    bf.update(10);
    EXPECT_EQ(bf.curAnimName(), "deathLoop") << id;
    bf.playAnim("deathConfirm", true);
    EXPECT_EQ(bf.curAnimName(), "deathConfirm") << id;
  }
}

TEST_F(BoyfriendTest, PixelDeadStartsDyingUnflipped) {
  Boyfriend bf(0, 0, "bf-pixel-dead");
  EXPECT_EQ(bf.curAnimName(), "firstDeath");
  EXPECT_FALSE(bf.flipX);
  EXPECT_FALSE(bf.antialiasing);
}

TEST_F(BoyfriendTest, DebugModeFreezesTheTimerAndPoses) {
  Boyfriend bf;
  bf.playAnim("singLEFTmiss", true);
  runOut(bf);
  bf.debugMode = true;
  bf.holdTimer = 0.3;
  bf.update(0.1f);
  EXPECT_EQ(bf.curAnimName(), "singLEFTmiss");
  EXPECT_DOUBLE_EQ(bf.holdTimer, 0.3);
}

// A player swapped to an opponent's id also runs the opponent's hold rule, so its time counts twice.
TEST_F(BoyfriendTest, NonBfPlayerReturnsAfterHalfTheHoldTime) {
  Boyfriend dad(0, 0, "dad");
  EXPECT_TRUE(dad.flipX);
  dad.playAnim("singUP");
  // Counted twice this is 0.8 s, still under the limit of 150 × 6.1 × 0.001 = 0.915 s.
  dad.update(0.4f);
  EXPECT_EQ(dad.curAnimName(), "singUP");
  dad.update(0.06f);  // 2 × 0.46 ≥ 0.915
  EXPECT_EQ(dad.curAnimName(), "idle");
  EXPECT_DOUBLE_EQ(dad.holdTimer, 0);
}

}  // namespace
