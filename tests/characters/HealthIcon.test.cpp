/*
 * Checks, on the pack's icon grid, which cells a health icon shows for each character id, and how
 * it is mirrored, smoothed and placed beside a tracked object. The fixture skips its tests when
 * the pack has no grid. Icons are built directly and updated by hand, with no play screen around
 * them, and shownCell turns an animation's position into a grid cell so that the checks compare
 * cells.
 */
#include "characters/HealthIcon.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ContentPack.h"

namespace {

class HealthIconTest : public testsupport::ContentTest {
 protected:
  void SetUp() override {
    testsupport::ContentTest::SetUp();
    // A skip inside the base SetUp returns only from that function, so this one has to stop by
    // itself.
    if (IsSkipped()) return;
    if (!testsupport::packHasImage("iconGrid")) GTEST_SKIP() << "the pack has no icon grid yet";
  }
};

// The cell the icon shows now: the frame index of the current animation's current frame.
int shownCell(const HealthIcon& icon) {
  const fw::Animation* a = icon.animation.curAnim();
  if (!a) return icon.animation.frameIndex();
  // curFrame counts within the animation: "dad" at frame 1 gives cell 13, the second of its two.
  return a->frames.at(static_cast<std::size_t>(icon.animation.curFrame()));
}

struct IconCase {
  std::string id;
  // Cells of the grid at animation frames 0 and 1. Both are equal for an id with a single cell,
  // such as "gf" with 16.
  int normal, losing;
};

TEST_F(HealthIconTest, EveryIdShowsItsCellsAndLosingFace) {
  const std::vector<IconCase> cases = {
      {"bf", 0, 1},
      {"bf-car", 0, 1},
      {"bf-christmas", 0, 1},
      {"spooky", 2, 3},
      {"pico", 4, 5},
      {"mom", 6, 7},
      {"mom-car", 6, 7},
      {"tankman", 8, 9},
      {"face", 10, 11},
      {"dad", 12, 13},
      {"bf-old", 14, 15},
      {"gf", 16, 16},
      {"gf-christmas", 16, 16},
      {"gf-pixel", 16, 16},
      {"parents-christmas", 17, 18},
      {"monster", 19, 20},
      {"monster-christmas", 19, 20},
      {"bf-pixel", 21, 21},
      {"senpai", 22, 22},
      {"senpai-angry", 22, 22},
      {"spirit", 23, 23},
      {"tovrin", 24, 25},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.id);
    HealthIcon icon(k.id);
    EXPECT_EQ(icon.animation.name(), k.id);
    EXPECT_EQ(icon.frameWidth, 150);
    EXPECT_EQ(icon.frameHeight, 150);
    EXPECT_EQ(shownCell(icon), k.normal);
    // A single-cell animation holds on its last cell when asked for the second.
    icon.animation.setCurFrame(1);
    EXPECT_EQ(shownCell(icon), k.losing);
    icon.update(1);  // frame rate 0: it stays put
    EXPECT_EQ(shownCell(icon), k.losing);
    icon.animation.setCurFrame(0);
    EXPECT_EQ(shownCell(icon), k.normal);
  }
}

TEST_F(HealthIconTest, UnknownIdsKeepTheFirstCell) {
  for (const char* id : {"bf-pixel-dead", "gf-car", "nobody"}) {
    HealthIcon icon(id);
    EXPECT_EQ(icon.animation.curAnim(), nullptr) << id;
    EXPECT_EQ(icon.animation.frameIndex(), 0) << id;
  }
}

TEST_F(HealthIconTest, PlayerIconIsMirroredAndPixelIdsAreNotSmoothed) {
  HealthIcon player("bf", true), opponent("dad", false);
  EXPECT_TRUE(player.animation.curAnim()->flipX);
  EXPECT_FALSE(player.animation.curAnim()->flipY);
  EXPECT_FALSE(opponent.animation.curAnim()->flipX);
  EXPECT_TRUE(player.antialiasing);
  EXPECT_EQ(player.scrollFactor, fw::Point(0, 0));

  for (const char* id : {"bf-pixel", "gf-pixel", "senpai", "senpai-angry", "spirit"})
    EXPECT_FALSE(HealthIcon(id).antialiasing) << id;

  // Swapping a character's face plays another id on the same icon.
  player.animation.play("bf-old");
  EXPECT_EQ(shownCell(player), 14);
}

TEST_F(HealthIconTest, FollowsItsTrackerToTheRight) {
  auto tracker = std::make_shared<fw::Object>(100, 200, 300, 40);
  HealthIcon icon("dad");
  icon.sprTracker = tracker;
  icon.update(0.016f);
  // The icon sits 10 past the tracker's right edge and 30 above its top: 100 + 300 + 10 = 410 and
  // 200 - 30 = 170.
  EXPECT_FLOAT_EQ(icon.x, 410);
  EXPECT_FLOAT_EQ(icon.y, 170);

  tracker->x = 0;
  icon.update(0.016f);
  EXPECT_FLOAT_EQ(icon.x, 310);

  // Cleared, or gone: the icon stays where it last was.
  icon.sprTracker.reset();
  // An icon still following would jump to 900 + 300 + 10 = 1210.
  tracker->x = 900;
  icon.update(0.016f);
  EXPECT_FLOAT_EQ(icon.x, 310);
  icon.sprTracker = tracker;
  // This drops the test's own reference. The icon must not keep the tracker alive, or it would
  // follow it to 1210.
  tracker.reset();
  icon.update(0.016f);
  EXPECT_FLOAT_EQ(icon.x, 310);
}

}  // namespace
