/*
 * Feeds hand-made platform events into fw::Gamepads and checks slot handling and button edges.
 * Events name a pad by its platform instance id, while getByID takes the slot index, so the two
 * numbers differ throughout. Button states belong to a step: endStep turns a fresh press into a
 * held button and a fresh release into a plain released one, so the same query can answer
 * differently on either side of it.
 */
#include "framework/Gamepads.h"

#include <gtest/gtest.h>

namespace {

using fw::GamepadButton;
using platform::Event;
using platform::EventType;

// The defaults suit added and removed events, which here carry only the pad's instance id.
Event padEvent(EventType type, int pad, int control = 0, float value = 0) {
  Event e;
  e.type = type;
  e.gamepad = pad;
  e.control = control;
  e.value = value;
  return e;
}

TEST(Gamepads, SlotsAreReusedAndLookupsSkipRemovedPads) {
  fw::Gamepads pads;
  EXPECT_EQ(pads.getFirstActiveGamepad(), nullptr);
  EXPECT_EQ(pads.getByID(0), nullptr);
  pads.handleEvent(padEvent(EventType::GamepadAdded, 7));
  pads.handleEvent(padEvent(EventType::GamepadAdded, 9));
  ASSERT_EQ(pads.numActiveGamepads(), 2);
  EXPECT_EQ(pads.getByID(0)->instanceId, 7);
  EXPECT_EQ(pads.getByID(1)->instanceId, 9);
  // Holding the pad across its removal shows that the object stays readable and is marked
  // disconnected, although its slot now returns null. Pad 9 keeps slot 1; nothing moves down.
  auto first = pads.getByID(0);
  pads.handleEvent(padEvent(EventType::GamepadRemoved, 7));
  EXPECT_FALSE(first->connected);
  EXPECT_EQ(pads.getByID(0), nullptr);
  EXPECT_EQ(pads.getFirstActiveGamepad()->id, 1);
  pads.handleEvent(padEvent(EventType::GamepadAdded, 12));  // takes the free slot 0
  EXPECT_EQ(pads.getByID(0)->instanceId, 12);
  EXPECT_EQ(pads.getFirstActiveGamepad()->id, 0);
}

TEST(Gamepads, ButtonsSticksAndTriggersAcrossSteps) {
  fw::Gamepads pads;
  pads.connect(3);
  pads.handleEvent(padEvent(EventType::GamepadButtonDown, 3, static_cast<int>(GamepadButton::A)));
  // Negative y means up. At -0.9 the stick is far enough out to count as a digital button, with
  // the same press and release edges as a real one.
  pads.handleEvent(padEvent(EventType::GamepadAxis, 3, static_cast<int>(fw::GamepadAxis::LEFT_Y), -0.9f));
  pads.handleEvent(padEvent(EventType::GamepadAxis, 3, static_cast<int>(fw::GamepadAxis::RIGHT_TRIGGER), 0.3f));
  auto pad = pads.getByID(0);
  EXPECT_TRUE(pad->justPressed(GamepadButton::A));
  EXPECT_TRUE(pads.anyJustPressed(GamepadButton::A));
  EXPECT_TRUE(pad->justPressed(GamepadButton::LEFT_STICK_DIGITAL_UP));
  EXPECT_FALSE(pad->pressed(GamepadButton::LEFT_STICK_DIGITAL_DOWN));
  EXPECT_FALSE(pad->pressed(GamepadButton::RIGHT_TRIGGER));  // below half way
  EXPECT_TRUE(pad->anyJustPressed());
  EXPECT_EQ(pads.lastActive(), pad);
  pads.endStep();
  EXPECT_TRUE(pad->pressed(GamepadButton::A));
  EXPECT_FALSE(pad->justPressed(GamepadButton::A));
  // Centring the stick is what releases its digital direction; no button event is involved.
  pads.handleEvent(padEvent(EventType::GamepadAxis, 3, static_cast<int>(fw::GamepadAxis::LEFT_Y), 0));
  pads.handleEvent(padEvent(EventType::GamepadButtonUp, 3, static_cast<int>(GamepadButton::A)));
  EXPECT_TRUE(pad->justReleased(GamepadButton::LEFT_STICK_DIGITAL_UP));
  EXPECT_TRUE(pad->justReleased(GamepadButton::A));
  EXPECT_EQ(pad->state(GamepadButton::A), fw::InputState::JUST_RELEASED);
  pads.endStep();
  EXPECT_TRUE(pad->checkStatus(-1, fw::InputState::RELEASED));
}

}  // namespace
