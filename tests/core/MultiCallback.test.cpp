/*
 * Checks a counter that hands out one function per awaited task and runs a final callback once all
 * of them have been called. Every function carries a number given in the order of adding, which
 * keeps equal names apart in the lists and in the log.
 */
#include "core/MultiCallback.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/TraceCapture.h"

using ::testing::ElementsAre;

TEST(MultiCallback, TheFinalCallbackRunsOnceEveryCallbackHasFired) {
  int done = 0;
  MultiCallback callbacks([&] { ++done; });
  auto intro = callbacks.add("introComplete");
  auto first = callbacks.add("x");
  auto second = callbacks.add("x");
  EXPECT_THAT(callbacks.getUnfired(), ElementsAre("0:introComplete", "1:x", "2:x"));
  first();
  first();  // fired before: counted once
  EXPECT_EQ(callbacks.numRemaining, 2);
  intro();
  EXPECT_EQ(done, 0);
  second();
  EXPECT_EQ(done, 1);
  // Fired entries are listed in the order they fired, unfired ones in the order they were added.
  EXPECT_THAT(callbacks.getFired(), ElementsAre("1:x", "0:introComplete", "2:x"));
  EXPECT_TRUE(callbacks.getUnfired().empty());
  // One handed out after the count reached 0 brings it back to 0 again, and the final callback reruns.
  auto late = callbacks.add();
  EXPECT_THAT(callbacks.getUnfired(), ElementsAre("3:untitled"));
  late();
  EXPECT_EQ(done, 2);
  // length counts everything ever handed out and does not fall as callbacks fire, unlike
  // numRemaining.
  EXPECT_EQ(callbacks.length, 4);
}

TEST(MultiCallback, LogsWithItsIdOnly) {
  testsupport::TraceCapture trace;
  {
    MultiCallback quiet([] {});
    quiet.add("a")();
  }
  EXPECT_TRUE(trace.lines().empty());
  MultiCallback callbacks([] {}, std::string("L"));
  auto a = callbacks.add("x");
  auto b = callbacks.add("x");
  a();
  b();
  b();
  EXPECT_THAT(trace.lines(), ElementsAre("L: fired 0:x, 1 remaining", "L: fired 1:x, 0 remaining",
                                         "L: all callbacks fired", "L: already fired 1:x"));
}

TEST(MultiCallback, ACallbackOutlivingItsOwnerDoesNothing) {
  int done = 0;
  // Declared outside the block so that the function is still there to call after its MultiCallback
  // is destroyed.
  std::function<void()> late;
  {
    MultiCallback callbacks([&] { ++done; });
    late = callbacks.add("song");
  }
  late();
  EXPECT_EQ(done, 0);
}
