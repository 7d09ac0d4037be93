/*
 * Drives Controls with made-up keyboard and gamepad events and compares the names of the actions
 * that fire. Events go into the global input state in fw::G, the Controls object reads that state
 * through its accessors, and endStep() closes the frame. Key bindings come from the save slot when
 * a Controls object is built, so a test that needs special binds writes them first. Further tests
 * inspect the binding lists directly, through rebinding, copying, schemes and adding or removing a
 * pad.
 */
#include "core/Controls.h"

#include <gtest/gtest.h>

#include <set>

#include "framework/G.h"
#include "support/TestSave.h"
#include "support/TraceCapture.h"

namespace {

using fw::GamepadButton;
using fw::Key;
using platform::Event;
using platform::EventType;

// The accessors, by name, so a test can name the set that fires.
const std::vector<std::pair<std::string, bool (Controls::*)() const>> ACCESSORS = {
    {"UP", &Controls::UP},           {"LEFT", &Controls::LEFT},       {"RIGHT", &Controls::RIGHT},
    {"DOWN", &Controls::DOWN},       {"UP_P", &Controls::UP_P},       {"LEFT_P", &Controls::LEFT_P},
    {"RIGHT_P", &Controls::RIGHT_P}, {"DOWN_P", &Controls::DOWN_P},   {"UP_R", &Controls::UP_R},
    {"LEFT_R", &Controls::LEFT_R},   {"RIGHT_R", &Controls::RIGHT_R}, {"DOWN_R", &Controls::DOWN_R},
    {"ACCEPT", &Controls::ACCEPT},   {"BACK", &Controls::BACK},       {"PAUSE", &Controls::PAUSE},
    {"RESET", &Controls::RESET},     {"CHEAT", &Controls::CHEAT},
};

// The keyboard and gamepad state is global, so it is cleared on both sides of each test; a key
// left down would otherwise fire in the next one.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { resetInput(); }
  void TearDown() override { resetInput(); }
  static void resetInput() {
    fw::G::keys.reset();
    fw::G::gamepads = fw::Gamepads();
  }
  static void key(Key k, bool down) {
    Event e;
    e.type = down ? EventType::KeyDown : EventType::KeyUp;
    e.key = k;
    fw::G::keys.handleEvent(e);
  }
  // The instance is the number the pad was connected under, such as 100, and not the small id that
  // bindings use, such as 0.
  static void button(int instance, GamepadButton b, bool down) {
    Event e;
    e.type = down ? EventType::GamepadButtonDown : EventType::GamepadButtonUp;
    e.gamepad = instance;
    e.control = static_cast<int>(b);
    fw::G::gamepads.handleEvent(e);
  }
  // Closes the frame for both devices. Until this runs, a fresh press still counts as just pressed
  // and the _P actions keep firing.
  static void endStep() {
    fw::G::keys.endStep();
    fw::G::gamepads.endStep();
  }
  // Calls each accessor through its member pointer and gathers the names that return true, so a
  // comparison also catches actions that fire when they should not.
  static std::set<std::string> firing(const Controls& controls) {
    std::set<std::string> out;
    for (const auto& [name, accessor] : ACCESSORS)
      if ((controls.*accessor)()) out.insert(name);
    return out;
  }
  // What fires on the frame the key goes down, and on the frame it comes up.
  static std::pair<std::set<std::string>, std::set<std::string>> pressAndRelease(const Controls& controls, Key k) {
    // Each reading has to come before endStep(), because the just-pressed and just-released states
    // last for one frame only.
    key(k, true);
    auto down = firing(controls);
    endStep();
    key(k, false);
    auto up = firing(controls);
    endStep();
    return {down, up};
  }

  // Being a fixture member, the slot exists before the test body builds its Controls, which reads
  // and repairs the binds there.
  testsupport::TestSave save;
};

}  // namespace

// Lane keys fire a held and a pressed action on the way down and a released one on the way up; the
// menu actions have no release counterpart. ENTER and ESCAPE each serve two actions, and Q and F
// stand for keys that are bound to nothing.
TEST_F(ControlsTest, EveryDefaultKeyDrivesItsActions) {
  Controls controls("player0", KeyboardScheme::Solo());
  using Set = std::set<std::string>;
  const struct {
    Key key;
    Set down, up;
  } cases[] = {
      {Key::W, {"UP", "UP_P"}, {"UP_R"}},
      {Key::UP, {"UP", "UP_P"}, {"UP_R"}},
      {Key::S, {"DOWN", "DOWN_P"}, {"DOWN_R"}},
      {Key::DOWN, {"DOWN", "DOWN_P"}, {"DOWN_R"}},
      {Key::A, {"LEFT", "LEFT_P"}, {"LEFT_R"}},
      {Key::LEFT, {"LEFT", "LEFT_P"}, {"LEFT_R"}},
      {Key::D, {"RIGHT", "RIGHT_P"}, {"RIGHT_R"}},
      {Key::RIGHT, {"RIGHT", "RIGHT_P"}, {"RIGHT_R"}},
      {Key::Z, {"ACCEPT"}, {}},
      {Key::SPACE, {"ACCEPT"}, {}},
      {Key::ENTER, {"ACCEPT", "PAUSE"}, {}},
      {Key::BACKSPACE, {"BACK"}, {}},
      {Key::ESCAPE, {"BACK", "PAUSE"}, {}},
      {Key::P, {"PAUSE"}, {}},
      {Key::R, {"RESET"}, {}},
      {Key::Q, {}, {}},
      {Key::F, {}, {}},
  };
  EXPECT_EQ(firing(controls), Set{}) << "an idle frame fires nothing";
  for (const auto& c : cases) {
    const auto [down, up] = pressAndRelease(controls, c.key);
    EXPECT_EQ(down, c.down) << platform::keyName(c.key);
    EXPECT_EQ(up, c.up) << platform::keyName(c.key);
  }
  // Held past its first frame, a lane key keeps only the held action.
  key(Key::W, true);
  // The key is still down in the new frame but no longer newly pressed, so UP_P has to drop out
  // while UP stays.
  endStep();
  EXPECT_EQ(firing(controls), Set{"UP"});
}

TEST_F(ControlsTest, SavedBindsInAnyCaseAndUnknownNames) {
  testsupport::TraceCapture trace;
  save.data() = {
      {"upBind", "i"}, {"downBind", "K"}, {"leftBind", "?"}, {"rightBind", "\xc3\xa4"}, {"killBind", "NONE"}};
  // Construction checks the slot and writes the defaults back into it, which is why the fields
  // compared below differ from those stored above.
  Controls controls("player0");
  EXPECT_EQ(pressAndRelease(controls, Key::I).first, (std::set<std::string>{"UP", "UP_P"}));
  EXPECT_EQ(pressAndRelease(controls, Key::K).first, (std::set<std::string>{"DOWN", "DOWN_P"}));
  // Fields that name no key fall back to their defaults, and nothing fires on an idle frame.
  EXPECT_EQ(save.data()["leftBind"], "A");
  EXPECT_EQ(save.data()["rightBind"], "D");
  EXPECT_EQ(save.data()["killBind"], "R");
  EXPECT_EQ(firing(controls), std::set<std::string>{});
  EXPECT_EQ(pressAndRelease(controls, Key::A).first, (std::set<std::string>{"LEFT", "LEFT_P"}));
  EXPECT_EQ(pressAndRelease(controls, Key::R).first, std::set<std::string>{"RESET"});
  // A count of one shows that a bad field is reported at the repair and not again when keys are
  // pressed later.
  EXPECT_EQ(trace.count("Unknown key name ? in leftBind"), 1);
  EXPECT_EQ(trace.count("Unknown key name NONE in killBind"), 1);
}

TEST_F(ControlsTest, SchemesDoNotChangeBindingsAndReloadsDoNotDuplicate) {
  // Lists the inputs of every digital action in order, so two Controls objects compare equal only
  // if their bindings match in both content and order.
  auto inputsOf = [](const Controls& c) {
    std::vector<std::vector<fw::ActionInput>> all;
    for (const fw::ActionDigital* action : c.digitalActions) all.push_back(action->inputs);
    return all;
  };
  const Controls reference("player0");
  for (KeyboardScheme scheme :
       {KeyboardScheme::Solo(), KeyboardScheme::Duo(true), KeyboardScheme::None(), KeyboardScheme::Custom()}) {
    Controls controls("player0", scheme);
    EXPECT_EQ(inputsOf(controls), inputsOf(reference));
    // Setting the same scheme a second time must replace the bindings, not append to them.
    controls.setKeyboardScheme(scheme);
    EXPECT_EQ(inputsOf(controls), inputsOf(reference));
  }
  Controls controls("player0");
  controls.addDefaultGamepad(0);
  // The size is taken with the pad's inputs included, so the reloads below must neither double the
  // keys nor drop the pad.
  const std::size_t withPad = controls._up.inputs.size();
  controls.loadKeyBinds();
  controls.loadKeyBinds();
  EXPECT_EQ(controls._up.inputs.size(), withPad);
  // The lane key comes first and the fixed arrow second: 87 is W and 38 is the up arrow.
  EXPECT_EQ(controls.getInputsFor(Control::UP, Device::Keys()), (std::vector<int>{87, 38}));
  EXPECT_EQ(controls.getInputsFor(Control::UP, Device::Gamepad(0)).size(), 2u);
}

TEST_F(ControlsTest, ALaneKeyEqualToItsArrowBehavesAsOne) {
  save.data()["upBind"] = "UP";
  Controls controls("player0");
  // The same key is listed twice, once as the lane key and once as the arrow. Both inputs go down
  // and up together, so the actions fire as they would for a single binding.
  EXPECT_EQ(controls.getInputsFor(Control::UP, Device::Keys()), (std::vector<int>{38, 38}));
  const auto [down, up] = pressAndRelease(controls, Key::UP);
  EXPECT_EQ(down, (std::set<std::string>{"UP", "UP_P"}));
  EXPECT_EQ(up, std::set<std::string>{"UP_R"});
}

// Both pads are connected but only id 0 is bound, so the same button on the other pad must leave
// all actions silent.
TEST_F(ControlsTest, DefaultGamepadMapDrivesOnlyItsPad) {
  fw::G::gamepads.connect(100);  // id 0
  fw::G::gamepads.connect(101);  // id 1
  Controls controls("player0");
  controls.addDefaultGamepad(0);
  EXPECT_EQ(controls.gamepadsAdded, std::vector<int>{0});
  const struct {
    GamepadButton button;
    std::set<std::string> down;
  } cases[] = {
      {GamepadButton::A, {"ACCEPT"}},
      {GamepadButton::B, {"BACK"}},
      {GamepadButton::START, {"PAUSE"}},
      {GamepadButton::Y, {"RESET"}},
      {GamepadButton::DPAD_UP, {"UP", "UP_P"}},
      {GamepadButton::LEFT_STICK_DIGITAL_UP, {"UP", "UP_P"}},
      {GamepadButton::DPAD_DOWN, {"DOWN", "DOWN_P"}},
      {GamepadButton::LEFT_STICK_DIGITAL_DOWN, {"DOWN", "DOWN_P"}},
      {GamepadButton::DPAD_LEFT, {"LEFT", "LEFT_P"}},
      {GamepadButton::LEFT_STICK_DIGITAL_LEFT, {"LEFT", "LEFT_P"}},
      {GamepadButton::DPAD_RIGHT, {"RIGHT", "RIGHT_P"}},
      {GamepadButton::LEFT_STICK_DIGITAL_RIGHT, {"RIGHT", "RIGHT_P"}},
      {GamepadButton::X, {}},
  };
  for (const auto& c : cases) {
    button(100, c.button, true);
    EXPECT_EQ(firing(controls), c.down) << platform::gamepadButtonName(static_cast<int>(c.button));
    endStep();
    // The release gets a frame of its own; otherwise a released action such as UP_R could still be
    // firing when the second pad is checked.
    button(100, c.button, false);
    endStep();
    button(101, c.button, true);
    EXPECT_EQ(firing(controls), std::set<std::string>{}) << "the second pad drives nothing";
    endStep();
    button(101, c.button, false);
    endStep();
  }
  controls.removeGamepad(0);
  EXPECT_TRUE(controls.gamepadsAdded.empty());
  EXPECT_TRUE(controls.getInputsFor(Control::ACCEPT, Device::Gamepad(0)).empty());
  // Removing the pad leaves the three keyboard inputs for ACCEPT: Z, SPACE and ENTER.
  EXPECT_EQ(controls.getInputsFor(Control::ACCEPT, Device::Keys()).size(), 3u);
}

TEST_F(ControlsTest, RebindingAndDialogueNames) {
  Controls controls("player0");
  // The name shown is that of the first input bound to the action. An unknown token and an action
  // with no input at all, such as cheat, throw different exception types.
  EXPECT_EQ(controls.getDialogueName(controls._accept), "[Z]");
  EXPECT_EQ(controls.getDialogueNameFromToken("back"), "[BACKSPACE]");
  EXPECT_THROW(controls.getDialogueNameFromToken("jump"), std::invalid_argument);
  EXPECT_THROW(controls.getDialogueName(controls._cheat), std::logic_error);

  // The new key comes before the one to remove in the argument list. X goes to the end, so the
  // order becomes SPACE 32, ENTER 13, X 88.
  controls.replaceBinding(Control::ACCEPT, Device::Keys(), static_cast<int>(Key::X), static_cast<int>(Key::Z));
  EXPECT_EQ(controls.getInputsFor(Control::ACCEPT, Device::Keys()), (std::vector<int>{32, 13, 88}));
  // With nothing to remove, the call only adds. Once both keys are unbound the pad button is the
  // first input left, and it is shown in round brackets instead of square ones.
  controls.replaceBinding(Control::BACK, Device::Gamepad(0), static_cast<int>(GamepadButton::B), std::nullopt);
  controls.unbindKeys(Control::BACK, {8, 27});
  EXPECT_EQ(controls.getDialogueName(controls._back), "(B)");
  EXPECT_TRUE(controls.checkByName("cheat") == false && controls.checkByName("no such action") == false);

  Controls other("player1");
  other.addDefaultGamepad(1);
  other.mergeKeyboardScheme(KeyboardScheme::Solo());
  // Limited to one device, the copy brings over that pad's bindings and records its id. Pad 0 is
  // absent from the list, since replaceBinding() bound a button without adding the pad.
  controls.copyFrom(other, Device::Gamepad(1));
  EXPECT_EQ(controls.getInputsFor(Control::PAUSE, Device::Gamepad(1)),
            std::vector<int>{static_cast<int>(GamepadButton::START)});
  EXPECT_EQ(controls.gamepadsAdded, std::vector<int>{1});
  // A copy without a device takes the keyboard scheme along too. Merging a different scheme into
  // Solo then gives Custom.
  controls.copyFrom(other);
  EXPECT_EQ(controls.keyboardScheme, KeyboardScheme::Solo());
  controls.mergeKeyboardScheme(KeyboardScheme::Duo(true));
  EXPECT_EQ(controls.keyboardScheme, KeyboardScheme::Custom());
}
