/*
 * Binds keys and gamepad buttons to one player's actions and answers questions about those
 * bindings. Bind and unbind calls go through forEachBound, which spreads a control over the
 * actions that belong to it, and end in the static helpers that edit an action's input list.
 * Keyboard bindings are rebuilt as a whole from the save data by loadKeyBinds, while gamepad
 * bindings are added and removed by gamepad id. Keys and buttons travel as plain int codes, so an
 * input's device has to be checked along with its code.
 */
#include "core/Controls.h"

#include <algorithm>
#include <stdexcept>

#include "core/KeyBinds.h"
#include "framework/G.h"

namespace {

using fw::ActionDigital;
using fw::ActionInput;
using fw::InputState;
using fw::Key;
using platform::GamepadButton;

int code(Key key) { return static_cast<int>(key); }
int code(GamepadButton button) { return static_cast<int>(button); }

// Removes, from the last input to the first, every input the predicate matches.
template <typename Pred>
void removeWhere(ActionDigital& action, Pred matches) {
  // Walking backwards means an erase shifts only inputs that were already tested, so none is
  // skipped. The test i-- > 0 also ends the loop before the unsigned index can wrap, and an empty
  // list runs no pass.
  for (std::size_t i = action.inputs.size(); i-- > 0;)
    if (matches(action.inputs[i])) action.inputs.erase(action.inputs.begin() + static_cast<std::ptrdiff_t>(i));
}

// The key a bind field names, for a field KeyBinds has already checked.
std::optional<Key> boundKey(const char* field) {
  const fw::Value& data = fw::G::save.data;
  const auto it = data.find(field);
  if (it == data.end()) return std::nullopt;
  return KeyBinds::keyFromBind(*it);
}

}  // namespace

Controls::Controls(const std::string& name, KeyboardScheme) : fw::ActionSet(name) {
  // The actions must be in the set before loadKeyBinds runs, because removeKeyboard walks
  // digitalActions.
  for (ActionDigital* action : {&_up, &_left, &_right, &_down, &_upP, &_leftP, &_rightP, &_downP, &_upR, &_leftR,
                                &_rightR, &_downR, &_accept, &_back, &_pause, &_reset, &_cheat})
    add(*action);
  // The map points at this object's own members, so its entries are valid only as long as this
  // object lives.
  for (ActionDigital* action : digitalActions) byName[action->name] = action;
  loadKeyBinds();
}

bool Controls::checkByName(const std::string& name) const {
  const auto it = byName.find(name);
  return it != byName.end() && it->second->check();
}

// For a lane this gives the held action, not the press or release one. The bind calls give all
// three the same codes, so the held one can stand for the lane when its inputs are listed or
// named.
ActionDigital& Controls::getActionFromControl(Control control) {
  switch (control) {
    case Control::UP:
      return _up;
    case Control::LEFT:
      return _left;
    case Control::RIGHT:
      return _right;
    case Control::DOWN:
      return _down;
    case Control::RESET:
      return _reset;
    case Control::ACCEPT:
      return _accept;
    case Control::BACK:
      return _back;
    case Control::PAUSE:
      return _pause;
    case Control::CHEAT:
      return _cheat;
  }
  // Reached only for a value outside the enum, since the switch covers each named control.
  return _cheat;
}

void Controls::forEachBound(Control control, const ActionFn& fn) {
  // One code is bound three times with different states. Binding W to UP puts it on _up while
  // held, on _upP for the moment of the press and on _upR for the moment of the release.
  auto lane = [&](ActionDigital& held, ActionDigital& press, ActionDigital& release) {
    fn(held, InputState::PRESSED);
    fn(press, InputState::JUST_PRESSED);
    fn(release, InputState::JUST_RELEASED);
  };
  switch (control) {
    case Control::UP:
      lane(_up, _upP, _upR);
      break;
    case Control::LEFT:
      lane(_left, _leftP, _leftR);
      break;
    case Control::RIGHT:
      lane(_right, _rightP, _rightR);
      break;
    case Control::DOWN:
      lane(_down, _downP, _downR);
      break;
    case Control::ACCEPT:
      fn(_accept, InputState::JUST_PRESSED);
      break;
    case Control::BACK:
      fn(_back, InputState::JUST_PRESSED);
      break;
    case Control::PAUSE:
      fn(_pause, InputState::JUST_PRESSED);
      break;
    case Control::RESET:
      fn(_reset, InputState::JUST_PRESSED);
      break;
    case Control::CHEAT:
      fn(_cheat, InputState::JUST_PRESSED);
      break;
  }
}

void Controls::bindKeys(Control control, const std::vector<int>& keys) {
  forEachBound(control, [&](ActionDigital& action, InputState state) { addKeys(action, keys, state); });
}

void Controls::unbindKeys(Control control, const std::vector<int>& keys) {
  // The state is ignored here: the key is removed by its code from each action of the control, so
  // a lane loses it for held, press and release together.
  forEachBound(control, [&](ActionDigital& action, InputState) { removeKeys(action, keys); });
}

void Controls::bindButtons(Control control, int gamepadId, const std::vector<int>& buttons) {
  forEachBound(control,
               [&](ActionDigital& action, InputState state) { addButtons(action, buttons, state, gamepadId); });
}

void Controls::unbindButtons(Control control, int gamepadId, const std::vector<int>& buttons) {
  forEachBound(control, [&](ActionDigital& action, InputState) { removeButtons(action, gamepadId, buttons); });
}

// Changes only the live bindings and writes nothing to the save data, so a keyboard change made
// here is lost at the next loadKeyBinds. An empty toAdd just unbinds and an empty toRemove just
// binds.
void Controls::replaceBinding(Control control, Device device, std::optional<int> toAdd, std::optional<int> toRemove) {
  // Also covers both being empty. Without this return, replacing a code by itself would remove it
  // and add it again, which can change its place in the list.
  if (toAdd == toRemove) return;
  if (device.kind == Device::Kind::Keys) {
    if (toRemove) unbindKeys(control, {*toRemove});
    if (toAdd) bindKeys(control, {*toAdd});
  } else {
    if (toRemove) unbindButtons(control, device.id, {*toRemove});
    if (toAdd) bindButtons(control, device.id, {*toAdd});
  }
}

// The old keyboard inputs go first, or each reload would bind the same keys a second time.
// keyCheck has to run before the fields are read below.
void Controls::loadKeyBinds() {
  removeKeyboard();
  KeyBinds::keyCheck();
  // A field keyCheck could not repair binds nothing: the code for "no key" is never bound.
  auto saved = [](const char* field) {
    // An empty list lets the callers go on: a lane then keeps just its arrow key, and RESET gets
    // no key at all.
    const auto key = boundKey(field);
    return key ? std::vector<int>{code(*key)} : std::vector<int>{};
  };
  auto with = [](std::vector<int> keys, Key extra) {
    keys.push_back(code(extra));
    return keys;
  };
  bindKeys(Control::UP, with(saved("upBind"), Key::UP));
  bindKeys(Control::DOWN, with(saved("downBind"), Key::DOWN));
  bindKeys(Control::LEFT, with(saved("leftBind"), Key::LEFT));
  bindKeys(Control::RIGHT, with(saved("rightBind"), Key::RIGHT));
  bindKeys(Control::ACCEPT, {code(Key::Z), code(Key::SPACE), code(Key::ENTER)});
  bindKeys(Control::BACK, {code(Key::BACKSPACE), code(Key::ESCAPE)});
  // ENTER also triggers ACCEPT and ESCAPE also triggers BACK, so one press can make two controls
  // fire. Code that reads both must choose between them.
  bindKeys(Control::PAUSE, {code(Key::P), code(Key::ENTER), code(Key::ESCAPE)});
  // RESET has no fixed extra key, unlike the lanes, and CHEAT gets no key in this method.
  bindKeys(Control::RESET, saved("killBind"));
}

void Controls::setKeyboardScheme(KeyboardScheme, bool) { loadKeyBinds(); }

void Controls::mergeKeyboardScheme(KeyboardScheme scheme) {
  if (scheme.kind == KeyboardScheme::Kind::None) return;
  // The first real scheme is taken over as it is; merging another one gives Custom, even when both
  // are the same, so Solo merged with Solo ends as Custom.
  keyboardScheme = keyboardScheme.kind == KeyboardScheme::Kind::None ? scheme : KeyboardScheme::Custom();
}

// Adds to the existing inputs and neither clears them nor looks for duplicates, so copying twice
// binds twice. The other set must be a different object, because its lists are being walked while
// this one's grow.
void Controls::copyFrom(const Controls& other, std::optional<Device> device) {
  for (const auto& [name, action] : other.byName) {
    const auto mine = byName.find(name);
    if (mine == byName.end()) continue;
    for (const ActionInput& input : action->inputs)
      if (!device || isDevice(input, *device)) mine->second->inputs.push_back(input);
  }
  // With no device given, everything is copied: the gamepad ids, skipping those already listed,
  // and the keyboard scheme. With a device, only the bookkeeping of that kind is updated.
  if (!device) {
    for (int id : other.gamepadsAdded)
      if (std::find(gamepadsAdded.begin(), gamepadsAdded.end(), id) == gamepadsAdded.end()) gamepadsAdded.push_back(id);
    mergeKeyboardScheme(other.keyboardScheme);
  } else if (device->kind == Device::Kind::Gamepad) {
    gamepadsAdded.push_back(device->id);
  } else {
    mergeKeyboardScheme(other.keyboardScheme);
  }
}

void Controls::copyTo(Controls& other, std::optional<Device> device) const { other.copyFrom(*this, device); }

// Bindings are added on top of what the gamepad already has; call removeGamepad first to replace
// them.
void Controls::addGamepad(int id, const std::map<Control, std::vector<int>>& buttonMap) {
  gamepadsAdded.push_back(id);
  for (const auto& [control, buttons] : buttonMap) bindButtons(control, id, buttons);
}

void Controls::addGamepadLiteral(int id, const std::map<Control, std::vector<int>>& buttonMap) {
  addGamepad(id, buttonMap);
}

// Each lane answers to both the D-pad and the left stick. CHEAT has no entry, so addDefaultGamepad
// leaves it without a button.
const std::map<Control, std::vector<int>>& Controls::defaultGamepadMap() {
  static const std::map<Control, std::vector<int>> map = {
      {Control::ACCEPT, {code(GamepadButton::A)}},
      {Control::BACK, {code(GamepadButton::B)}},
      {Control::UP, {code(GamepadButton::DPAD_UP), code(GamepadButton::LEFT_STICK_DIGITAL_UP)}},
      {Control::DOWN, {code(GamepadButton::DPAD_DOWN), code(GamepadButton::LEFT_STICK_DIGITAL_DOWN)}},
      {Control::LEFT, {code(GamepadButton::DPAD_LEFT), code(GamepadButton::LEFT_STICK_DIGITAL_LEFT)}},
      {Control::RIGHT, {code(GamepadButton::DPAD_RIGHT), code(GamepadButton::LEFT_STICK_DIGITAL_RIGHT)}},
      {Control::PAUSE, {code(GamepadButton::START)}},
      {Control::RESET, {code(GamepadButton::Y)}},
  };
  return map;
}

void Controls::addDefaultGamepad(int id) { addGamepad(id, defaultGamepadMap()); }

void Controls::removeGamepad(int deviceID) {
  // The default id of -1 matches any gamepad, so a call without an argument strips the gamepad
  // inputs from all actions and leaves the keyboard's.
  for (ActionDigital* action : digitalActions)
    removeWhere(*action, [&](const ActionInput& input) { return isGamepad(input, deviceID); });
  if (const auto it = std::find(gamepadsAdded.begin(), gamepadsAdded.end(), deviceID); it != gamepadsAdded.end())
    gamepadsAdded.erase(it);
}

void Controls::removeKeyboard() {
  for (ActionDigital* action : digitalActions)
    removeWhere(*action, [](const ActionInput& input) { return input.device == ActionInput::Device::Keyboard; });
}

// The keyboard is never left unbound here: removing it means going back to the saved keys, which
// drops bindings made since the last load. A gamepad does lose its bindings.
void Controls::removeDevice(Device device) {
  if (device.kind == Device::Kind::Keys)
    loadKeyBinds();
  else
    removeGamepad(device.id);
}

// The codes found are appended to the list passed in, so calls can be chained to collect several
// controls. A gamepad id must match exactly here; -1 is no wildcard as it is in isGamepad.
std::vector<int> Controls::getInputsFor(Control control, Device device, std::vector<int> list) {
  for (const ActionInput& input : getActionFromControl(control).inputs) {
    const bool matches = device.kind == Device::Kind::Keys
                             ? input.device == ActionInput::Device::Keyboard
                             : input.device == ActionInput::Device::Gamepad && input.gamepadId == device.id;
    if (matches) list.push_back(input.code);
  }
  return list;
}

std::string Controls::getDialogueName(const ActionDigital& action) const {
  if (action.inputs.empty()) throw std::logic_error("no input bound to " + action.name);
  // Only the first input is named, whichever device it belongs to, so the order of binding decides
  // what the player reads.
  const ActionInput& input = action.inputs.front();
  if (input.device == ActionInput::Device::Keyboard) {
    const std::string name = platform::keyName(static_cast<Key>(input.code));
    return "[" + (name.empty() ? std::string("null") : name) + "]";
  }
  const std::string name = platform::gamepadButtonName(input.code);
  return "(" + (name.empty() ? std::string("null") : name) + ")";
}

std::string Controls::getDialogueNameFromToken(const std::string& token) {
  static const std::pair<const char*, Control> NAMES[] = {
      {"UP", Control::UP},     {"LEFT", Control::LEFT},   {"RIGHT", Control::RIGHT},
      {"DOWN", Control::DOWN}, {"RESET", Control::RESET}, {"ACCEPT", Control::ACCEPT},
      {"BACK", Control::BACK}, {"PAUSE", Control::PAUSE}, {"CHEAT", Control::CHEAT},
  };
  std::string upper = token;
  // Converts plain ASCII letters only, which keeps the result independent of the locale. The token
  // "accept" becomes "ACCEPT" and gives "[Z]" when Z is that action's first input.
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // A known control can still throw std::logic_error from getDialogueName when nothing is bound to
  // it, as with CHEAT after loading only the default bindings.
  for (const auto& [name, control] : NAMES)
    if (upper == name) return getDialogueName(getActionFromControl(control));
  throw std::invalid_argument("No such constructor " + upper);
}

// Actions are checked when they are read, so there is no manager to register.
void Controls::init() {}

void Controls::addKeys(ActionDigital& action, const std::vector<int>& keys, InputState state) {
  for (int key : keys) action.addKey(static_cast<Key>(key), state);
}

void Controls::removeKeys(ActionDigital& action, const std::vector<int>& keys) {
  removeWhere(action, [&](const ActionInput& input) {
    // The device is compared too, because a gamepad button may have the same number as a key.
    return input.device == ActionInput::Device::Keyboard &&
           std::find(keys.begin(), keys.end(), input.code) != keys.end();
  });
}

void Controls::addButtons(ActionDigital& action, const std::vector<int>& buttons, InputState state, int id) {
  for (int button : buttons) action.addGamepad(static_cast<GamepadButton>(button), state, id);
}

void Controls::removeButtons(ActionDigital& action, int gamepadID, const std::vector<int>& buttons) {
  removeWhere(action, [&](const ActionInput& input) {
    // isGamepad brings its wildcard along: with -1 the listed buttons are removed for all
    // gamepads.
    return isGamepad(input, gamepadID) && std::find(buttons.begin(), buttons.end(), input.code) != buttons.end();
  });
}

// The device's id matters only for gamepads; for the keyboard it is ignored.
bool Controls::isDevice(const ActionInput& input, Device device) {
  return device.kind == Device::Kind::Keys ? input.device == ActionInput::Device::Keyboard
                                           : isGamepad(input, device.id);
}

bool Controls::isGamepad(const ActionInput& input, int deviceID) {
  // An id of -1 stands for any gamepad, but a keyboard input never matches.
  return input.device == ActionInput::Device::Gamepad && (deviceID == -1 || input.gamepadId == deviceID);
}
