/*
 * Checks how fw::Keyboard turns a stream of key and text events into per-step answers. Each test
 * hands in events, asks its questions and then calls endStep, which ends the just-pressed and
 * just-released edges and empties the step's press list and text. Asking after endStep would
 * therefore miss the edges.
 */
#include "framework/Keyboard.h"

#include <gtest/gtest.h>

namespace {

using fw::InputState;
using fw::Key;
using platform::Event;
using platform::EventType;

Event keyEvent(EventType type, Key key, double time = 0, bool repeat = false) {
  Event e;
  e.type = type;
  e.key = key;
  e.timestamp = time;
  e.repeat = repeat;
  return e;
}
Event down(Key k, double t = 0) { return keyEvent(EventType::KeyDown, k, t); }
Event up(Key k, double t = 0) { return keyEvent(EventType::KeyUp, k, t); }

TEST(Keyboard, StatesAcrossStepsOfAPressHoldAndRelease) {
  fw::Keyboard keys;
  struct Step {
    std::vector<Event> events;
    InputState state;
    bool pressed, justPressed, justReleased;
  };
  // Each row is one step: the events that arrive in it, then the answers expected before endStep.
  // An auto-repeat event leaves the key held and does not create a second just-pressed edge.
  const std::vector<Step> steps = {
      {{}, InputState::RELEASED, false, false, false},
      {{down(Key::LEFT)}, InputState::JUST_PRESSED, true, true, false},
      {{}, InputState::PRESSED, true, false, false},
      {{keyEvent(EventType::KeyDown, Key::LEFT, 0, true)}, InputState::PRESSED, true, false, false},  // repeat
      {{up(Key::LEFT)}, InputState::JUST_RELEASED, false, false, true},
      {{}, InputState::RELEASED, false, false, false},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    for (const auto& e : steps[i].events) keys.handleEvent(e);
    EXPECT_EQ(keys.state(Key::LEFT), steps[i].state) << "step " << i;
    EXPECT_EQ(keys.pressed(Key::LEFT), steps[i].pressed) << "step " << i;
    EXPECT_EQ(keys.justPressed(Key::LEFT), steps[i].justPressed) << "step " << i;
    EXPECT_EQ(keys.justReleased(Key::LEFT), steps[i].justReleased) << "step " << i;
    // A key that receives no events must stay untouched by what happens to LEFT.
    EXPECT_FALSE(keys.pressed(Key::RIGHT));
    keys.endStep();
  }
}

// Both edges are kept until endStep, and the key still reads as pressed although it is already up.
// Otherwise a tap shorter than one step would be lost. The recorded time is that of the press,
// 1.25, not of the release.
TEST(Keyboard, TapInsideOneStepReadsAsPressedAndReleased) {
  fw::Keyboard keys;
  keys.handleEvent(down(Key::A, 1.25));
  keys.handleEvent(up(Key::A, 1.26));
  EXPECT_TRUE(keys.justPressed(Key::A));
  EXPECT_TRUE(keys.justReleased(Key::A));
  EXPECT_TRUE(keys.checkStatus(Key::A, InputState::PRESSED));
  ASSERT_EQ(keys.pressesThisStep().size(), 1u);
  EXPECT_EQ(keys.pressesThisStep()[0].second, 1.25);
  keys.endStep();
  EXPECT_FALSE(keys.pressed(Key::A));
  EXPECT_TRUE(keys.pressesThisStep().empty());
}

TEST(Keyboard, AnyAndNoneAskAboutAllKeys) {
  fw::Keyboard keys;
  EXPECT_FALSE(keys.pressed(Key::ANY));
  EXPECT_TRUE(keys.pressed(Key::NONE));  // no key at all is held
  // NONE answers the opposite of ANY for the same status: true while no key matches, false as soon
  // as SPACE goes down.
  EXPECT_TRUE(keys.checkStatus(Key::NONE, InputState::JUST_PRESSED));
  keys.handleEvent(down(Key::SPACE));
  EXPECT_TRUE(keys.pressed(Key::ANY));
  EXPECT_TRUE(keys.justPressed(Key::ANY));
  EXPECT_FALSE(keys.pressed(Key::NONE));
  EXPECT_FALSE(keys.checkStatus(Key::NONE, InputState::JUST_PRESSED));
  EXPECT_TRUE(keys.anyJustPressed({Key::ENTER, Key::SPACE}));
  EXPECT_FALSE(keys.anyJustPressed({Key::ENTER, Key::Z}));
  EXPECT_EQ(keys.firstJustPressed(), Key::SPACE);
  keys.endStep();
  EXPECT_FALSE(keys.justPressed(Key::ANY));
  EXPECT_EQ(keys.firstJustPressed(), Key::NONE);
  EXPECT_EQ(keys.firstPressed(), Key::SPACE);
}

TEST(Keyboard, PressesKeepEventOrderAndTimestamps) {
  fw::Keyboard keys;
  keys.handleEvent(down(Key::D, 2.0));
  keys.handleEvent(down(Key::A, 2.001));
  // The repeat of D adds no third entry, so the list holds real presses only, in order of arrival.
  keys.handleEvent(keyEvent(EventType::KeyDown, Key::D, 2.002, true));
  const auto& presses = keys.pressesThisStep();
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0], std::make_pair(Key::D, 2.0));
  EXPECT_EQ(presses[1], std::make_pair(Key::A, 2.001));
  EXPECT_EQ(keys.firstJustPressed(), Key::D);
}

TEST(Keyboard, DisabledFocusLostAndOutOfRangeKeys) {
  fw::Keyboard keys;
  keys.handleEvent(down(Key::W));
  keys.enabled = false;
  // Disabling hides the keys without forgetting them, so W reads as held again once enabled is
  // back on. Losing focus, in contrast, clears the state for good.
  EXPECT_FALSE(keys.pressed(Key::W));
  EXPECT_FALSE(keys.pressed(Key::ANY));
  keys.enabled = true;
  EXPECT_TRUE(keys.pressed(Key::W));
  Event lost;
  lost.type = EventType::WindowFocusLost;
  keys.handleEvent(lost);
  EXPECT_FALSE(keys.pressed(Key::W));  // no key stays stuck after alt-tab
  // Values outside the key range must be dropped on input and read as not pressed when queried,
  // and they must not count towards ANY either.
  keys.handleEvent(down(static_cast<Key>(100000)));
  keys.handleEvent(down(static_cast<Key>(-7)));
  EXPECT_FALSE(keys.pressed(Key::ANY));
  EXPECT_FALSE(keys.pressed(static_cast<Key>(100000)));
}

TEST(Keyboard, TextInputCollectsForOneStep) {
  fw::Keyboard keys;
  Event t;
  t.type = EventType::TextInput;
  t.text = "W";
  keys.handleEvent(t);
  t.text = "ä";
  keys.handleEvent(t);
  // Text from separate events is joined in order of arrival, including characters outside ASCII.
  EXPECT_EQ(keys.textThisStep(), "Wä");
  keys.endStep();
  EXPECT_EQ(keys.textThisStep(), "");
}

TEST(Keyboard, KeyNamesRoundTripThroughTheStates) {
  // Bindings are stored by name; a name read back must drive the same key state.
  fw::Keyboard keys;
  for (const char* name : {"W", "LEFT", "SPACE", "ESCAPE", "NUMPADEIGHT", "F12"}) {
    auto key = fw::keyFromName(name);
    ASSERT_TRUE(key.has_value()) << name;
    EXPECT_EQ(fw::keyName(*key), name);
    keys.handleEvent(down(*key));
    EXPECT_TRUE(keys.justPressed(*key)) << name;
    // Ends the press step before the release arrives; the second endStep below clears the release
    // edge, so every name starts with no key active.
    keys.endStep();
    keys.handleEvent(up(*key));
    keys.endStep();
  }
}

}  // namespace
