/*
 * Feeds made-up key and gamepad events into the global fw::G::keys and fw::G::gamepads, then asks
 * digital actions bound to them whether they fire. Each step sends events, calls check() and ends
 * with endStep(), which turns a fresh press or release into a plain held or released state. The
 * last test polls actions through a set, whose update() runs their callbacks.
 */
#include "framework/Actions.h"

#include <gtest/gtest.h>

#include "framework/G.h"

namespace {

using fw::ActionDigital;
using fw::GamepadButton;
using fw::InputState;
using fw::Key;
using platform::Event;
using platform::EventType;

struct ActionsTest : ::testing::Test {
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  // The input state is global, so it is cleared before and after each test. A new Gamepads also
  // forgets connected pads, so slots are handed out from 0 again.
  static void reset() {
    fw::G::keys.reset();
    fw::G::gamepads = fw::Gamepads();
  }
  static void key(EventType type, Key k) {
    Event e;
    e.type = type;
    e.key = k;
    fw::G::keys.handleEvent(e);
  }
  // pad is the platform's id as given to connect(), such as 200, not the slot number that bindings
  // use.
  static void button(int pad, GamepadButton b, bool isDown) {
    Event e;
    e.type = isDown ? EventType::GamepadButtonDown : EventType::GamepadButtonUp;
    e.gamepad = pad;
    e.control = static_cast<int>(b);
    fw::G::gamepads.handleEvent(e);
  }
  static void endStep() {
    fw::G::keys.endStep();
    fw::G::gamepads.endStep();
  }
};

TEST_F(ActionsTest, TriggerStatesAcrossAPressAndRelease) {
  // One lane's three actions: held, press and release.
  ActionDigital held("up"), press("up-press"), release("up-release");
  held.addKey(Key::W, InputState::PRESSED);
  press.addKey(Key::W, InputState::JUST_PRESSED);
  release.addKey(Key::W, InputState::JUST_RELEASED);
  struct Step {
    EventType event;
    bool send, held, press, release;
  };
  // The event column counts only where send is true. The key goes down in the second row and stays
  // down through the third without a new event, so held remains true while press drops back to
  // false.
  const Step steps[] = {
      {EventType::KeyDown, false, false, false, false},
      {EventType::KeyDown, true, true, true, false},  // "pressed" is true on the press step too
      {EventType::KeyDown, false, true, false, false},
      {EventType::KeyUp, true, false, false, true},
      {EventType::KeyUp, false, false, false, false},
  };
  int i = 0;
  for (const auto& s : steps) {
    // The checks must come between the event and endStep(), which ends the JUST_ states.
    if (s.send) key(s.event, Key::W);
    EXPECT_EQ(held.check(), s.held) << "step " << i;
    EXPECT_EQ(press.check(), s.press) << "step " << i;
    EXPECT_EQ(release.check(), s.release) << "step " << i;
    endStep();
    ++i;
  }
}

TEST_F(ActionsTest, ReleasedTriggerHoldsOnTheReleaseStepToo) {
  ActionDigital idle("idle");
  idle.addKey(Key::A, InputState::RELEASED);
  EXPECT_TRUE(idle.check());
  key(EventType::KeyDown, Key::A);
  EXPECT_FALSE(idle.check());
  endStep();
  key(EventType::KeyUp, Key::A);
  EXPECT_TRUE(idle.check());
}

TEST_F(ActionsTest, AnyInputFiresAndRemovalTakesOutEveryEqualInput) {
  ActionDigital accept("accept");
  accept.addKey(Key::Z, InputState::JUST_PRESSED).addKey(Key::ENTER, InputState::JUST_PRESSED);
  accept.addKey(Key::ENTER, InputState::JUST_PRESSED);  // bound twice, as a lane key equal to its arrow
  key(EventType::KeyDown, Key::ENTER);
  EXPECT_TRUE(accept.check());
  // Of the three inputs bound, Z and two equal ENTER entries, one call removes both ENTER entries
  // and leaves Z.
  accept.removeInput({fw::ActionInput::Device::Keyboard, platform::keyCode(Key::ENTER), InputState::JUST_PRESSED, -1});
  EXPECT_EQ(accept.inputs.size(), 1u);
  EXPECT_FALSE(accept.check());
  accept.removeAll();
  key(EventType::KeyDown, Key::Z);
  EXPECT_FALSE(accept.check());
}

TEST_F(ActionsTest, GamepadInputsFollowTheirPad) {
  ActionDigital onFirst("a"), onPad1("b"), onAll("c"), anyButton("d");
  onFirst.addGamepad(GamepadButton::A, InputState::JUST_PRESSED, -1);
  onPad1.addGamepad(GamepadButton::A, InputState::JUST_PRESSED, 1);
  onAll.addGamepad(GamepadButton::START, InputState::PRESSED, -2);
  // Code -1 accepts any button, but pad -1 still limits it to the first pad, so A on slot 1 does
  // not fire it and B on slot 0 does.
  anyButton.addInput({fw::ActionInput::Device::Gamepad, -1, InputState::JUST_PRESSED, -1});
  fw::G::gamepads.connect(100);  // slot 0
  fw::G::gamepads.connect(200);  // slot 1
  button(200, GamepadButton::A, true);
  EXPECT_FALSE(onFirst.check());
  EXPECT_TRUE(onPad1.check());
  EXPECT_FALSE(anyButton.check());
  button(100, GamepadButton::B, true);
  EXPECT_TRUE(anyButton.check());
  button(200, GamepadButton::START, true);
  EXPECT_TRUE(onAll.check());
  EXPECT_EQ(fw::G::gamepads.lastActive()->id, 1);
  // Disconnecting drops the buttons still held on that pad without any up event, and lastActive()
  // does not fall back to the pad that remains.
  fw::G::gamepads.disconnect(200);
  EXPECT_FALSE(onPad1.check());
  EXPECT_FALSE(onAll.check());
  EXPECT_EQ(fw::G::gamepads.lastActive(), nullptr);
}

TEST_F(ActionsTest, SetUpdateFiresCallbacksOfTriggeredActionsOnly) {
  int fired = 0;
  ActionDigital back("back", [&](ActionDigital& a) {
    EXPECT_EQ(a.name, "back");
    ++fired;
  });
  back.addKey(Key::ESCAPE, InputState::JUST_PRESSED);
  // Adding 100 makes a wrong call of this callback show up in the count.
  ActionDigital other("other", [&](ActionDigital&) { fired += 100; });
  other.addKey(Key::Q, InputState::JUST_PRESSED);
  fw::ActionSet set("test");
  set.add(back);
  set.add(other);
  set.update();
  EXPECT_EQ(fired, 0);
  key(EventType::KeyDown, Key::ESCAPE);
  set.update();
  EXPECT_EQ(fired, 1);
  // No endStep() has run, so ESCAPE still counts as just pressed and only the inactive flag keeps
  // the callback from firing again.
  set.active = false;
  set.update();
  EXPECT_EQ(fired, 1);
}

}  // namespace
