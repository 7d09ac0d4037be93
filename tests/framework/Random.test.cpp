/*
 * Checks the ranges and limits of fw::Random with fixed seeds, so the draws repeat from run to run
 * and the statistical checks don't fail by chance. Each test owns its generators and shares no
 * state with the others.
 */
#include "framework/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(Random, SameSeedGivesSameSequence) {
  fw::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.integer(0, 1000);
    EXPECT_EQ(x, b.integer(0, 1000));
    // Two seeds may agree on single draws, so one difference in a hundred is enough.
    differs |= x != c.integer(0, 1000);
  }
  EXPECT_TRUE(differs);
  a.setSeed(7);
  b.setSeed(7);
  EXPECT_EQ(a.seed(), 7u);
  EXPECT_EQ(a.floating(), b.floating());
}

TEST(Random, IntegerIncludesBothEndsAndSwapsReversedBounds) {
  fw::Random r(1);
  std::set<int> seen, seenSwapped;
  // With three possible values, 2000 draws make it practically certain that both ends turn up.
  for (int i = 0; i < 2000; ++i) {
    int v = r.integer(1, 3);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 3);
    seen.insert(v);
    int w = r.integer(3, 1);
    ASSERT_GE(w, 1);
    ASSERT_LE(w, 3);
    seenSwapped.insert(w);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(seenSwapped, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(r.integer(5, 5), 5);
  // The full int range neither overflows nor collapses.
  std::set<int> wide;
  // The span from INT_MIN to INT_MAX holds 2^32 values, more than an int can count, so a width
  // computed in int would overflow.
  for (int i = 0; i < 10; ++i) wide.insert(r.integer(INT_MIN, INT_MAX));
  EXPECT_GT(wide.size(), 5u);
}

TEST(Random, FloatingStaysInHalfOpenRange) {
  fw::Random r(9);
  for (int i = 0; i < 5000; ++i) {
    float v = r.floating(-5, 5);
    ASSERT_GE(v, -5.0f);
    ASSERT_LT(v, 5.0f);
    float w = r.floating(0.1f, 0.2f);
    ASSERT_GE(w, 0.1f);
    ASSERT_LT(w, 0.2f);
  }
  // The range from 2 up to but excluding 2 is empty; the bound itself is returned instead.
  EXPECT_EQ(r.floating(2, 2), 2.0f);
}

TEST(Random, ChanceAtTheLimitsIsCertain) {
  fw::Random r(3);
  int hits = 0;
  for (int i = 0; i < 1000; ++i) {
    EXPECT_TRUE(r.chance(100));
    EXPECT_FALSE(r.chance(0));
    EXPECT_FALSE(r.chance(-10));
    // About 500 hits in 1000 are expected; the limits below leave 100 to either side.
    hits += r.chance(50) ? 1 : 0;
  }
  EXPECT_GT(hits, 400);
  EXPECT_LT(hits, 600);
}

TEST(Random, PickReachesEveryItemAndRefusesAnEmptyList) {
  fw::Random r(5);
  std::vector<std::string> items{"a", "b", "c"};
  std::set<std::string> seen;
  for (int i = 0; i < 300; ++i) seen.insert(r.pick(items));
  EXPECT_EQ(seen.size(), 3u);
  std::vector<int> none;
  // An empty list has no item to hand back, so the call throws instead of indexing.
  EXPECT_THROW(r.pick(none), std::out_of_range);
}

}  // namespace
