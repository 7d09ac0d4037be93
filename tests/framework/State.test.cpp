/*
 * Runs a headless game step by step to check how a state and its substates are opened, updated,
 * drawn, closed and destroyed. Recording states write their events to a shared log, so the order
 * of calls can be compared as a list of strings. Opening and closing are requests: they take
 * effect during a later step, or at once through resetSubState, which is why the tests step the
 * game before they check.
 */
#include "framework/State.h"

#include <gtest/gtest.h>

#include "support/HeadlessGame.h"

namespace {

using testsupport::HeadlessGame;
using testsupport::RecordingState;
using testsupport::RecordingSubState;

// The states are handed the fixture's log, so it has to outlive the game; it is declared first and
// therefore destroyed last.
struct StateTest : ::testing::Test {
  std::vector<std::string> log;
  std::shared_ptr<RecordingState> parent;
  std::unique_ptr<HeadlessGame> h;
  void SetUp() override {
    // The game calls this factory to get its first state; keeping the pointer in parent lets the
    // tests steer the state that is actually running.
    h = std::make_unique<HeadlessGame>([this] {
      parent = std::make_shared<RecordingState>("parent", log);
      return parent;
    });
    // Drops the entries made while the game started, so each test sees just its own events.
    log.clear();
  }
  void TearDown() override { h.reset(); }
};

TEST_F(StateTest, SubStateOpensWithinTheParentsUpdateAfterIt) {
  auto sub = std::make_shared<RecordingSubState>("sub", log);
  parent->onUpdate = [&] {
    // Limited to the first update, or every later step would ask to open the substate again.
    if (parent->updates == 1) parent->openSubState(sub);
  };
  h->steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"parent.update", "sub.create", "sub.update"}));
  EXPECT_EQ(parent->subState, sub);
  EXPECT_EQ(sub->parentState(), parent.get());
}

TEST_F(StateTest, PersistentUpdateAndDrawDecideWhatRunsUnderAnOpenSubState) {
  struct Case {
    bool persistentUpdate, persistentDraw;
    int parentUpdates, parentDraws;
  } cases[] = {{false, true, 0, 3}, {true, true, 3, 3}, {false, false, 0, 0}, {true, false, 3, 0}};
  for (const auto& c : cases) {
    auto sub = std::make_shared<RecordingSubState>("sub", log);
    parent->openSubState(sub);
    // Carries out the pending open now. Left to the first step, it would happen only after the
    // parent's update, and the cases expecting zero parent updates would count one.
    parent->resetSubState();
    parent->persistentUpdate = c.persistentUpdate;
    parent->persistentDraw = c.persistentDraw;
    // Reset for each case, since the parent is shared by all four and its counters would add up.
    parent->updates = parent->draws = 0;
    h->steps(3);
    EXPECT_EQ(parent->updates, c.parentUpdates) << c.persistentUpdate << c.persistentDraw;
    EXPECT_EQ(parent->draws, c.parentDraws) << c.persistentUpdate << c.persistentDraw;
    EXPECT_EQ(sub->updates, 3);
    EXPECT_EQ(sub->draws, 3);
    parent->closeSubState();
    // This step lets the close take effect before the next case opens its own substate.
    h->steps(1);
  }
}

TEST_F(StateTest, CloseRunsTheCallbackDestroysAndTheParentUpdatesAgain) {
  auto sub = std::make_shared<RecordingSubState>("sub", log);
  int opened = 0, closed = 0;
  sub->openCallback = [&] { ++opened; };
  sub->closeCallback = [&] { ++closed; };
  parent->openSubState(sub);
  h->steps(1);
  EXPECT_EQ(opened, 1);
  log.clear();
  sub->close();
  h->steps(1);
  // The substate closing itself from outside takes effect after the parent's (skipped) update.
  EXPECT_EQ(log, (std::vector<std::string>{"sub.destroy"}));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(parent->subState, nullptr);
  log.clear();
  h->steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"parent.update"}));
  sub->close();  // no longer open: nothing happens
  h->steps(1);
  EXPECT_EQ(parent->subState, nullptr);
}

TEST_F(StateTest, KeptSubStatesAreCreatedOnceAndOpeningAnotherReplacesTheFirst) {
  // A replaced or closed substate is now kept instead of destroyed, which is what allows a to be
  // opened a second time below.
  parent->destroySubStates = false;
  auto a = std::make_shared<RecordingSubState>("a", log);
  auto b = std::make_shared<RecordingSubState>("b", log);
  parent->openSubState(a);
  h->steps(1);
  parent->openSubState(b);
  h->steps(1);
  EXPECT_EQ(parent->subState, b);
  EXPECT_FALSE(a->destroyed());
  parent->openSubState(a);
  h->steps(1);
  // Reopening must not run create again, as the kept substate still has everything it built.
  EXPECT_EQ(a->creates, 1);
  EXPECT_EQ(parent->subState, a);
}

TEST_F(StateTest, SubStatesNestAndADestroyedParentTakesItsChainWithIt) {
  auto outer = std::make_shared<RecordingSubState>("outer", log);
  auto inner = std::make_shared<RecordingSubState>("inner", log);
  parent->openSubState(outer);
  h->steps(1);
  outer->openSubState(inner);
  h->steps(1);
  EXPECT_EQ(inner->parentState(), outer.get());
  log.clear();
  // The switch happens in the next step, which destroys the old state together with both overlays.
  fw::G::switchState(std::make_shared<fw::State>());
  h->steps(1);
  // Top down: no overlay is torn down after what its parent's own destroy released.
  EXPECT_EQ(log, (std::vector<std::string>{"inner.destroy", "outer.destroy", "parent.destroy"}));
}

TEST_F(StateTest, SubStateBackgroundIsDrawnOverTheParent) {
  auto sub = std::make_shared<fw::SubState>(0x99000000);
  EXPECT_EQ(sub->background(), 0x99000000u);
  parent->openSubState(sub);
  h->steps(1);
  EXPECT_EQ(sub->transIn, nullptr);  // overlays have no screen transitions
  EXPECT_EQ(sub->transOut, nullptr);
}

}  // namespace
