/*
 * Checks flickering, which toggles an object's visibility from a timer in the shared
 * fw::G::timers, so time passes only when run() updates that list. The list is cleared around each
 * test to keep timers from leaking between them.
 */
#include "framework/Flicker.h"

#include <gtest/gtest.h>

#include "framework/G.h"

namespace {

using fw::Flicker;

struct FlickerTest : ::testing::Test {
  void SetUp() override { fw::G::timers.clear(); }
  void TearDown() override { fw::G::timers.clear(); }
  // Whole intervals of 0.05 s.
  static void run(int intervals) {
    for (int i = 0; i < intervals; ++i) fw::G::timers.update(0.05f);
  }
};

TEST_F(FlickerTest, TogglesForTheDurationThenEndsAsAsked) {
  auto o = std::make_shared<fw::Object>();
  int done = 0, ticks = 0;
  Flicker::flicker(
      o, 0.2f, 0.05f, false, true, [&] { ++done; }, [&] { ++ticks; });
  EXPECT_TRUE(Flicker::isFlickering(o.get()));
  run(1);
  EXPECT_FALSE(o->visible);
  run(1);
  EXPECT_TRUE(o->visible);
  // Six intervals have now run, though 0.2 / 0.05 allows four ticks. Four toggles would leave the
  // object visible, so ending hidden shows that the end visibility is applied.
  run(4);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(o->visible);  // endVisibility false
  EXPECT_FALSE(Flicker::isFlickering(o.get()));
}

TEST_F(FlickerTest, RestartStopAndAGoneObject) {
  auto o = std::make_shared<fw::Object>();
  int first = 0;
  Flicker::flicker(o, 0, 0.05f, true, true, [&] { ++first; });  // for ever
  run(1);
  Flicker::flicker(o, 1, 0.05f, true, false);  // no restart: the first keeps running
  // The refused flicker would have ended after 20 intervals.
  run(40);
  EXPECT_TRUE(Flicker::isFlickering(o.get()));
  Flicker::stopFlickering(o.get());
  // 41 toggles leave the object hidden, so stopping has to show it again; it does not run the
  // completion.
  EXPECT_TRUE(o->visible);
  EXPECT_FALSE(Flicker::isFlickering(o.get()));
  EXPECT_EQ(first, 0);

  Flicker::flicker(o, 1, 0.05f);
  o.reset();  // the timer holds its object weakly
  run(24);
  EXPECT_EQ(fw::G::timers.size(), 0u);
}

}  // namespace
