/*
 * Drives a trail by hand: each test builds one around a shared sprite, calls update directly and
 * reads the copies through members, where index 0 is the newest. Time plays no part in the delay;
 * the expectations count updates.
 */
#include "framework/Trail.h"

#include <gtest/gtest.h>

#include "framework/G.h"

namespace fw {
namespace {

Ref<Sprite> framedSprite() {
  auto sprite = std::make_shared<Sprite>(100, 200);
  sprite->makeGraphic(10, 10);
  return sprite;
}

TEST(Trail, CopiesFallBehindEveryDelayUpdatesEachFainter) {
  auto target = framedSprite();
  Trail trail(target, "", 4, 24, 0.3f, 0.069f);
  ASSERT_EQ(trail.length(), 4);
  const float alphas[4] = {0.3f, 0.231f, 0.162f, 0.093f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(trail.members[i]->alpha(), alphas[i], 1e-5) << i;
    EXPECT_FALSE(trail.members[i]->exists);
  }
  // 23 updates stay one short of the delay of 24, so no copy may show yet.
  for (int i = 0; i < 23; ++i) trail.update(0.01f);
  EXPECT_FALSE(trail.members[0]->exists);
  trail.update(0.01f);  // the 24th update records where the target stands
  ASSERT_TRUE(trail.members[0]->exists);
  EXPECT_FLOAT_EQ(trail.members[0]->x, 100);
  EXPECT_FLOAT_EQ(trail.members[0]->y, 200);
  EXPECT_FALSE(trail.members[1]->exists);

  target->x = 300;
  target->angle = 45;
  // Another full delay makes a second record: the new pose goes to copy 0 and the old one, x 100,
  // moves on to copy 1.
  for (int i = 0; i < 24; ++i) trail.update(0.01f);
  EXPECT_FLOAT_EQ(trail.members[0]->x, 300);
  EXPECT_FLOAT_EQ(trail.members[0]->angle, 45);
  EXPECT_FLOAT_EQ(trail.members[1]->x, 100);
  EXPECT_TRUE(trail.members[1]->exists);
}

TEST(Trail, CopiesThatWouldBeInvisibleAreGoneAndAGoneTargetStopsTheTrail) {
  auto target = framedSprite();
  Trail trail(target, "", 5, 1, 0.2f, 0.1f);
  EXPECT_TRUE(trail.members[1]->alive);
  EXPECT_FALSE(trail.members[2]->alive);  // 0.2 - 0.1 - 0.1 = 0
  // This drops the test's only reference, so the trail must not keep its target alive itself.
  target.reset();
  trail.update(0.01f);
  EXPECT_FALSE(trail.members[0]->exists);
}

TEST(Trail, ResetHidesTheCopies) {
  auto target = framedSprite();
  Trail trail(target, "", 2, 1, 0.4f, 0.05f);
  trail.update(0.01f);
  ASSERT_TRUE(trail.members[0]->exists);
  trail.resetTrail();
  EXPECT_FALSE(trail.members[0]->exists);
}

}  // namespace
}  // namespace fw
