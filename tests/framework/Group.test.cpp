#include "framework/Group.h"

#include <gtest/gtest.h>

#include "framework/Object.h"

namespace {

using fw::Group;
using fw::Object;
using fw::Ref;

Ref<Object> at(float y) { return std::make_shared<Object>(0, y); }

TEST(Group, AddFillsTheFirstEmptySlotAndIgnoresNullAndDuplicates) {
  Group<Object> g;
  auto a = at(1), b = at(2), c = at(3), d = at(4);
  g.add(a);
  g.add(b);
  g.add(c);
  g.add(nullptr);
  g.add(b);
  ASSERT_EQ(g.length(), 3);

  g.remove(a);  // no splice: the slot stays, empty
  g.remove(b);
  ASSERT_EQ(g.length(), 3);
  EXPECT_EQ(g.members[0], nullptr);
  EXPECT_EQ(g.members[1], nullptr);

  g.add(d);  // takes slot 0, the first empty one
  EXPECT_EQ(g.members[0], d);
  g.add(a);
  EXPECT_EQ(g.members[1], a);
  g.add(b);  // no empty slot left: appended
  ASSERT_EQ(g.length(), 4);
  EXPECT_EQ(g.members[3], b);
}

TEST(Group, RemoveWithSpliceClosesTheGapAndUnknownMembersAreIgnored) {
  Group<Object> g;
  auto a = at(1), b = at(2), c = at(3);
  g.add(a);
  g.add(b);
  g.add(c);
  EXPECT_EQ(g.remove(b, true), b);
  ASSERT_EQ(g.length(), 2);
  EXPECT_EQ(g.members[1], c);
  EXPECT_EQ(g.remove(b, true), nullptr);
  EXPECT_EQ(g.length(), 2);
}

TEST(Group, MaxSizeStopsAppendingButStillFillsEmptySlots) {
  Group<Object> g(2);
  auto a = at(1), b = at(2), c = at(3);
  g.add(a);
  g.add(b);
  g.add(c);
  EXPECT_EQ(g.length(), 2);
  EXPECT_FALSE(g.contains(c.get()));
  g.remove(a);
  g.add(c);
  EXPECT_EQ(g.members[0], c);
}

// A member that removes itself with splice while the group updates: the walk re-reads the length, so the
// member that slid into its place waits for the next update and nothing is visited twice or out of range.
struct SelfRemoving : Object {
  Group<Object>* owner = nullptr;
  int updates = 0;
  bool leave = false;
  void update(float) override {
    ++updates;
    if (leave) owner->remove(std::static_pointer_cast<Object>(shared_from_this()), true);
  }
};

TEST(Group, WalkByIndexSurvivesSpliceDuringUpdate) {
  Group<Object> g;
  std::vector<Ref<SelfRemoving>> m;
  for (int i = 0; i < 4; ++i) {
    m.push_back(std::make_shared<SelfRemoving>());
    m.back()->owner = &g;
    g.add(m.back());
  }
  m[1]->leave = true;
  m[3]->leave = true;
  g.update(0.016f);
  EXPECT_EQ(g.length(), 2);
  EXPECT_EQ(m[0]->updates, 1);
  EXPECT_EQ(m[1]->updates, 1);
  EXPECT_EQ(m[2]->updates, 0);  // slid into slot 1 after the walk had passed it
  EXPECT_EQ(m[3]->updates, 1);
  g.update(0.016f);
  EXPECT_EQ(m[2]->updates, 1);
}

TEST(Group, SkipsMembersThatDoNotExistOrAreInactive) {
  Group<Object> g;
  auto a = std::make_shared<SelfRemoving>(), b = std::make_shared<SelfRemoving>();
  g.add(a);
  g.add(b);
  a->exists = false;
  b->active = false;
  g.update(1);
  EXPECT_EQ(a->updates + b->updates, 0);
}

TEST(Group, SortByYIsStableAndPutsEmptySlotsLast) {
  Group<Object> g;
  auto a = at(30), b = at(10), c = at(20), d = at(10);
  g.add(a);
  g.add(b);
  g.add(c);
  g.add(d);
  g.remove(c);
  g.sortByY(true);
  ASSERT_EQ(g.length(), 4);
  EXPECT_EQ(g.members[0], b);
  EXPECT_EQ(g.members[1], d);  // equal y keeps list order
  EXPECT_EQ(g.members[2], a);
  EXPECT_EQ(g.members[3], nullptr);
  g.sortByY(false);
  EXPECT_EQ(g.members[0], a);
  EXPECT_EQ(g.members[1], b);
  EXPECT_EQ(g.members[2], d);
}

TEST(Group, CountsAndFirstQueries) {
  Group<Object> g;
  EXPECT_EQ(g.countLiving(), -1);
  auto a = at(1), b = at(2);
  g.add(a);
  g.add(b);
  a->kill();
  EXPECT_EQ(g.countLiving(), 1);
  EXPECT_EQ(g.countDead(), 1);
  EXPECT_EQ(g.getFirstDead(), a);
  EXPECT_EQ(g.getFirstAlive(), b);
  EXPECT_EQ(g.getFirstAvailable(), a);
  g.kill();
  EXPECT_FALSE(b->alive);
  g.revive();
  EXPECT_TRUE(a->exists && b->exists);
}

}  // namespace

namespace {

// Removing by a reference to the slot itself must not leave the group holding a freed object.
TEST(GroupRemoveBySlot, KeepsTheMemberAliveThroughTheRemoval) {
  for (bool splice : {false, true}) {
    fw::Group<fw::Basic> group;
    group.add(std::make_shared<fw::Basic>());
    std::weak_ptr<fw::Basic> watch = group.members[0];
    fw::Ref<fw::Basic> removed = group.remove(group.members[0], splice);
    ASSERT_TRUE(removed) << splice;
    EXPECT_EQ(removed, watch.lock());
    removed.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(group.length(), splice ? 0 : 1);
  }
}

}  // namespace
