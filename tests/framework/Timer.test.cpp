/*
 * Steps timers by hand to check when they fire, how often, and when they leave their manager. Each
 * timer is started on an explicit manager, and time passes only through that manager's update. A
 * timer leaves the manager when its loops are used up, when it is cancelled or when the manager is
 * cleared, and reset puts it back.
 */
#include "framework/Timer.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Steps a manager of its own so no global state leaks between tests.
struct TimerTest : ::testing::Test {
  fw::TimerManager manager;
  void run(int steps, float elapsed) {
    for (int i = 0; i < steps; ++i) manager.update(elapsed);
  }
};

TEST_F(TimerTest, FiresOnceAfterItsTimeAndLeaves) {
  int calls = 0;
  auto timer = fw::Timer::start(
      0.5f, [&](fw::Timer&) { ++calls; }, 1, &manager);
  // Four steps reach 0.4, short of 0.5; the fifth must fire in spite of float rounding.
  run(4, 0.1f);
  EXPECT_EQ(calls, 0);
  run(1, 0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(timer->finished);
  EXPECT_EQ(manager.size(), 0u);
  run(10, 0.1f);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, LoopsCountAndZeroMeansForEver) {
  struct Case {
    int loops, steps, expectedCalls;
    bool finished;
  } cases[] = {{3, 10, 3, true}, {0, 10, 10, false}, {1, 10, 1, true}};
  for (const auto& c : cases) {
    fw::TimerManager m;
    int calls = 0;
    std::vector<int> loopsLeft;
    auto timer = fw::Timer::start(
        1,
        [&](fw::Timer& t) {
          ++calls;
          // The count is already lowered when the callback runs, so three loops report 2, 1, 0. An
          // endless timer reports -1.
          loopsLeft.push_back(t.loopsLeft());
        },
        c.loops, &m);
    for (int i = 0; i < c.steps; ++i) m.update(1);
    EXPECT_EQ(calls, c.expectedCalls) << "loops " << c.loops;
    EXPECT_EQ(timer->finished, c.finished) << "loops " << c.loops;
    if (c.loops == 3) {
      EXPECT_EQ(loopsLeft, (std::vector<int>{2, 1, 0}));
    }
    if (c.loops == 0) {
      EXPECT_EQ(loopsLeft.front(), -1);
    }
  }
}

TEST_F(TimerTest, OneLongStepCompletesEveryLoopItCovers) {
  int calls = 0;
  fw::Timer::start(
      0.25f, [&](fw::Timer&) { ++calls; }, 0, &manager);
  // 1.0 / 0.25 = 4 loops fit in one step, and none of them may be lost.
  run(1, 1.0f);
  EXPECT_EQ(calls, 4);
}

TEST_F(TimerTest, IntervalChangedInTheCallbackAppliesToTheNextLoop) {
  std::vector<float> firedAt;
  float clock = 0;
  fw::Timer::start(
      1,
      [&](fw::Timer& t) {
        firedAt.push_back(clock);
        t.time = 0.5f;
      },
      3, &manager);
  for (int i = 0; i < 40; ++i) {
    // Advanced before the manager, so the callback records the time at the end of the step it
    // fires in.
    clock += 0.1f;
    manager.update(0.1f);
  }
  ASSERT_EQ(firedAt.size(), 3u);
  EXPECT_NEAR(firedAt[0], 1.0f, 1e-4);
  EXPECT_NEAR(firedAt[1], 1.5f, 1e-4);
  EXPECT_NEAR(firedAt[2], 2.0f, 1e-4);
}

TEST_F(TimerTest, CancelInsideTheCallbackStopsFurtherLoops) {
  int calls = 0;
  auto timer = fw::Timer::start(
      0.1f,
      [&](fw::Timer& t) {
        if (++calls == 2) t.cancel();
      },
      0, &manager);
  run(1, 1.0f);  // covers ten loops, but the second one cancels
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(manager.size(), 0u);
  run(5, 1.0f);
  EXPECT_EQ(calls, 2);
}

TEST_F(TimerTest, InactiveTimerPausesAndResetRestartsAFinishedOne) {
  int calls = 0;
  auto timer = fw::Timer::start(
      1, [&](fw::Timer&) { ++calls; }, 1, &manager);
  // No time builds up while inactive: after five idle steps, one active step completes a single
  // loop, not six.
  timer->active = false;
  run(5, 1);
  EXPECT_EQ(calls, 0);
  timer->active = true;
  run(1, 1);
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(manager.size(), 0u);
  // Returns the finished timer to the manager with a new interval of 2, so the first step after it
  // must not fire.
  timer->reset(2);
  EXPECT_EQ(manager.size(), 1u);
  run(1, 1);
  EXPECT_EQ(calls, 1);
  run(1, 1);
  EXPECT_EQ(calls, 2);
}

TEST_F(TimerTest, ResetFromItsOwnCallbackKeepsItRunning) {
  int calls = 0;
  fw::Timer::start(
      1,
      [&](fw::Timer& t) {
        // The timer has only one loop, so each further call exists only because of a reset. The
        // third call does not reset, and the timer ends.
        if (++calls < 3) t.reset();
      },
      1, &manager);
  run(10, 1);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(manager.size(), 0u);
}

TEST_F(TimerTest, ZeroIntervalFiresOncePerStepInsteadOfSpinning) {
  int calls = 0;
  fw::Timer::start(
      0, [&](fw::Timer&) { ++calls; }, 0, &manager);
  // A zero interval uses up none of the step's time, so a loop that runs until the time is spent
  // would never end.
  run(3, 0.016f);
  EXPECT_EQ(calls, 3);
}

TEST_F(TimerTest, AnIntervalThatIsNoFiniteNumberFiresAtTheNextStep) {
  // Infinity would never be reached and NAN compares false with any elapsed time, so neither would
  // fire by an ordinary comparison.
  for (float interval : {INFINITY, NAN}) {
    int calls = 0;
    fw::Timer::start(
        interval, [&](fw::Timer&) { ++calls; }, 1, &manager);
    run(1, 0.016f);
    EXPECT_EQ(calls, 1) << interval;
  }
}

TEST_F(TimerTest, TimerOfAGoneOwnerCancelsWithoutCallingBack) {
  auto owner = std::make_shared<int>(1);
  int calls = 0;
  auto timer = fw::Timer::start(
      1, [&](fw::Timer&) { ++calls; }, 0, &manager);
  // The timer does not keep its owner alive: dropping the only other reference below is enough to
  // cancel it.
  timer->setOwner(owner);
  run(1, 1);
  EXPECT_EQ(calls, 1);
  owner.reset();
  run(3, 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(manager.size(), 0u);
}

TEST_F(TimerTest, ThrowingCallbackIsLoggedAndTheTimerRunsOn) {
  int calls = 0;
  fw::Timer::start(
      1,
      [&](fw::Timer&) {
        ++calls;
        // The exception must not leave update, and the loop still counts: both loops run and the
        // third step adds nothing.
        throw std::runtime_error("boom");
      },
      2, &manager);
  run(3, 1);
  EXPECT_EQ(calls, 2);
}

TEST_F(TimerTest, ClearDropsEverythingWithoutCalling) {
  int calls = 0;
  auto a = fw::Timer::start(
      1, [&](fw::Timer&) { ++calls; }, 0, &manager);
  fw::Timer::start(
      2, [&](fw::Timer&) { ++calls; }, 0, &manager);
  manager.clear();
  EXPECT_EQ(manager.size(), 0u);
  // Cleared timers are marked finished, so code still holding one can tell that it will not fire.
  EXPECT_TRUE(a->finished);
  run(5, 1);
  EXPECT_EQ(calls, 0);
}

}  // namespace
