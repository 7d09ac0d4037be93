#include "framework/Object.h"

#include <gtest/gtest.h>

namespace {

using fw::computeVelocity;

TEST(ObjectMotion, ComputeVelocityAccelerationDragAndCap) {
  struct Case {
    float v, a, drag, max, dt, out;
  };
  const Case cases[] = {
      {0, 100, 0, 0, 0.5f, 50},                             // acceleration, no cap
      {0, 100, 50, 0, 0.5f, 50},                            // drag is ignored while accelerating
      {10, 0, 100, 0, 0.05f, 5},                            // drag slows down
      {10, 0, 100, 0, 1, 0},                                // and stops, never reverses
      {-10, 0, 100, 0, 1, 0},     {0, 1000, 0, 30, 1, 30},  // capped
      {-50, 0, 0, 30, 0.1f, -30},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(computeVelocity(c.v, c.a, c.drag, c.max, c.dt), c.out);
}

TEST(ObjectMotion, PositionFollowsTheAverageVelocityOfTheStep) {
  fw::Object o;
  o.maxVelocity.set(0, 0);
  o.acceleration.set(10, 0);
  for (int i = 0; i < 100; ++i) o.update(0.01f);
  // s = a t² / 2 exactly, whatever the step.
  EXPECT_NEAR(o.x, 5, 1e-3);
  EXPECT_NEAR(o.velocity.x, 10, 1e-3);
  o.moves = false;
  o.update(1);
  EXPECT_NEAR(o.x, 5, 1e-3);
}

TEST(ObjectMotion, VelocityAndAngularVelocity) {
  fw::Object o(5, 5);
  o.velocity.set(100, -20);
  o.angularVelocity = 90;
  o.update(0.5f);
  EXPECT_FLOAT_EQ(o.x, 55);
  EXPECT_FLOAT_EQ(o.y, -5);
  EXPECT_FLOAT_EQ(o.angle, 45);
}

TEST(ObjectPoints, OverlapsPointInWorldAndScreenSpace) {
  fw::Object o(10, 10, 20, 20);
  EXPECT_TRUE(o.overlapsPoint({10, 10}));
  EXPECT_FALSE(o.overlapsPoint({30, 15}));       // right edge excluded
  EXPECT_TRUE(o.overlapsPoint({15, 15}, true));  // no camera: the screen is the world
}

}  // namespace
