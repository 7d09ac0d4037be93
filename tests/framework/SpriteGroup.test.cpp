/*
 * Checks how a group passes its position, alpha, scroll factor and cameras on to its members.
 * Members hold world positions: adding one shifts it by the group's position, and removing it
 * takes that shift off again. The setters act on members at once, while plain writes to the
 * group's fields wait for its next update or draw, so those tests call one before looking.
 */
#include "framework/SpriteGroup.h"

#include <gtest/gtest.h>

#include "framework/Camera.h"
#include "framework/G.h"

namespace {

using fw::Sprite;
using fw::SpriteGroup;

std::shared_ptr<Sprite> box(float x, float y, int w = 10, int h = 10) {
  auto s = std::make_shared<Sprite>(x, y);
  s->makeGraphic(w, h);
  return s;
}

TEST(SpriteGroup, AddPlacesMembersRelativeToTheGroup) {
  SpriteGroup<> g(100, 50);
  auto a = g.add(box(0, 0)), b = g.add(box(30, 5));
  EXPECT_EQ(a->x, 100);
  EXPECT_EQ(b->y, 55);
  g.add(a);  // already a member: not moved again
  EXPECT_EQ(a->x, 100);
  // The size spans all members: 0 to 40 across and 0 to 15 down.
  EXPECT_FLOAT_EQ(g.width, 40);
  EXPECT_FLOAT_EQ(g.height, 15);
}

TEST(SpriteGroup, PositionChangesMoveEveryMember) {
  SpriteGroup<> g(0, 0);
  auto a = g.add(box(5, 5));
  g.setX(20);
  EXPECT_EQ(a->x, 25);
  g.y += 7;  // a plain write passes on at the next update or draw
  g.update(0);
  EXPECT_EQ(a->y, 12);
  g.velocity.set(10, 0);
  // Velocity moves the group by 10 × 0.5 = 5, to 25, and the member keeps its distance of 5.
  g.update(0.5f);
  EXPECT_EQ(g.x, 25);
  EXPECT_EQ(a->x, 30);
  EXPECT_TRUE(g.setProperty("x", 0));
  EXPECT_EQ(a->x, 5);
}

TEST(SpriteGroup, ScreenCenterUsesTheMembersBounds) {
  SpriteGroup<> g;
  g.add(box(0, 0, 100, 20));
  g.add(box(100, 0, 100, 20));
  g.screenCenter(fw::Axes::X);
  EXPECT_FLOAT_EQ(g.x, (fw::G::width - 200) / 2.0f);
  EXPECT_FLOAT_EQ(g.members()[0]->x, g.x);
}

TEST(SpriteGroup, AlphaScalesMembersAndComesBackFromZero) {
  SpriteGroup<> g;
  auto a = g.add(box(0, 0)), b = g.add(box(0, 0));
  b->setAlpha(0.5f);
  g.setAlpha(0.6f);
  EXPECT_FLOAT_EQ(a->alpha(), 0.6f);
  EXPECT_FLOAT_EQ(b->alpha(), 0.3f);
  g.setAlpha(1);
  EXPECT_FLOAT_EQ(a->alpha(), 1);
  EXPECT_FLOAT_EQ(b->alpha(), 0.5f);
  // Member ratios must survive zero: rescaling by new over old alpha would divide by zero on the
  // way back.
  g.setAlpha(0);
  g.setAlpha(0.8f);
  EXPECT_FLOAT_EQ(a->alpha(), 0.8f);
  auto c = g.add(box(0, 0));  // a new member takes the group's alpha
  EXPECT_FLOAT_EQ(c->alpha(), 0.8f);
}

TEST(SpriteGroup, ScrollFactorAndCamerasPassOnAfterTheMembersWereAdded) {
  SpriteGroup<> g;
  auto a = g.add(box(0, 0));
  auto hud = std::make_shared<fw::Camera>();
  g.scrollFactor.set(0, 0);
  g.cameras = {hud};
  g.draw();
  EXPECT_EQ(a->scrollFactor, fw::Point(0, 0));
  ASSERT_EQ(a->cameras.size(), 1u);
  EXPECT_EQ(a->cameras[0], hud);
  g.remove(a, true);  // leaves with its own position and the default cameras
  EXPECT_TRUE(a->cameras.empty());
  EXPECT_EQ(g.length(), 0);
}

TEST(SpriteGroup, KillAndMemberSlots) {
  SpriteGroup<> g(10, 0);
  auto a = g.add(box(0, 0)), b = g.add(box(0, 0));
  // Removing without the second argument leaves an empty slot, so the length stays 2 and the next
  // add takes slot 0.
  g.remove(a);
  EXPECT_EQ(a->x, 0);
  EXPECT_EQ(g.length(), 2);
  auto c = g.add(box(1, 0));
  EXPECT_EQ(g.members()[0], c);
  g.kill();
  EXPECT_FALSE(b->alive);
  EXPECT_FALSE(g.exists);
}

}  // namespace
