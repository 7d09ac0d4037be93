#pragma once
// One player's named input actions: lanes held, pressed and released, and the one-shot controls.
// Keyboard bindings come from the save slot plus the arrow keys; gamepads get a fixed default map.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/Actions.h"

enum class Control { UP = 0, LEFT = 1, RIGHT = 2, DOWN = 3, RESET = 4, ACCEPT = 5, BACK = 6, PAUSE = 7, CHEAT = 8 };

// Keyboard layouts; none carries bindings of its own (every scheme loads the saved keys).
struct KeyboardScheme {
  enum class Kind { Solo = 0, Duo = 1, None = 2, Custom = 3 };
  Kind kind = Kind::None;
  bool duoFirst = false;  // Duo's argument

  static KeyboardScheme Solo() { return {Kind::Solo, false}; }
  static KeyboardScheme Duo(bool first) { return {Kind::Duo, first}; }
  static KeyboardScheme None() { return {Kind::None, false}; }
  static KeyboardScheme Custom() { return {Kind::Custom, false}; }
  bool operator==(const KeyboardScheme&) const = default;
};

// The keyboard, or one gamepad by id.
struct Device {
  enum class Kind { Keys = 0, Gamepad = 1 };
  Kind kind = Kind::Keys;
  int id = 0;  // the gamepad's id

  static Device Keys() { return {Kind::Keys, 0}; }
  static Device Gamepad(int id) { return {Kind::Gamepad, id}; }
  bool operator==(const Device&) const = default;
};

class Controls : public fw::ActionSet {
 public:
  using ActionFn = std::function<void(fw::ActionDigital& action, fw::InputState state)>;

  explicit Controls(const std::string& name, KeyboardScheme scheme = KeyboardScheme::None());
  Controls(const Controls&) = delete;
  Controls& operator=(const Controls&) = delete;

  // The seventeen actions, in the order they are added to the set.
  fw::ActionDigital _up{"up"}, _left{"left"}, _right{"right"}, _down{"down"};
  fw::ActionDigital _upP{"up-press"}, _leftP{"left-press"}, _rightP{"right-press"}, _downP{"down-press"};
  fw::ActionDigital _upR{"up-release"}, _leftR{"left-release"}, _rightR{"right-release"}, _downR{"down-release"};
  fw::ActionDigital _accept{"accept"}, _back{"back"}, _pause{"pause"}, _reset{"reset"}, _cheat{"cheat"};
  std::map<std::string, fw::ActionDigital*> byName;
  std::vector<int> gamepadsAdded;
  KeyboardScheme keyboardScheme = KeyboardScheme::None();

  bool UP() const { return _up.check(); }
  bool LEFT() const { return _left.check(); }
  bool RIGHT() const { return _right.check(); }
  bool DOWN() const { return _down.check(); }
  bool UP_P() const { return _upP.check(); }
  bool LEFT_P() const { return _leftP.check(); }
  bool RIGHT_P() const { return _rightP.check(); }
  bool DOWN_P() const { return _downP.check(); }
  bool UP_R() const { return _upR.check(); }
  bool LEFT_R() const { return _leftR.check(); }
  bool RIGHT_R() const { return _rightR.check(); }
  bool DOWN_R() const { return _downR.check(); }
  bool ACCEPT() const { return _accept.check(); }
  bool BACK() const { return _back.check(); }
  bool PAUSE() const { return _pause.check(); }
  bool RESET() const { return _reset.check(); }
  bool CHEAT() const { return _cheat.check(); }

  // False for a name that is not one of the seventeen.
  bool checkByName(const std::string& name) const;
  fw::ActionDigital& getActionFromControl(Control control);
  // Each action of the control with the state its inputs are bound with: for a lane (held, pressed),
  // (press, just pressed), (release, just released); otherwise (its action, just pressed).
  void forEachBound(Control control, const ActionFn& fn);

  void bindKeys(Control control, const std::vector<int>& keys);
  void unbindKeys(Control control, const std::vector<int>& keys);
  void bindButtons(Control control, int gamepadId, const std::vector<int>& buttons);
  void unbindButtons(Control control, int gamepadId, const std::vector<int>& buttons);
  void replaceBinding(Control control, Device device, std::optional<int> toAdd, std::optional<int> toRemove);

  // Rebuilds every keyboard binding from the save slot (gamepad bindings stay).
  void loadKeyBinds();
  // Only reloads the key bindings; neither argument changes them.
  void setKeyboardScheme(KeyboardScheme scheme, bool reset = true);
  void mergeKeyboardScheme(KeyboardScheme scheme);
  void copyFrom(const Controls& other, std::optional<Device> device = std::nullopt);
  void copyTo(Controls& other, std::optional<Device> device = std::nullopt) const;

  void addGamepad(int id, const std::map<Control, std::vector<int>>& buttonMap);
  void addGamepadLiteral(int id, const std::map<Control, std::vector<int>>& buttonMap);
  void addDefaultGamepad(int id);
  void removeGamepad(int deviceID = -1);
  void removeKeyboard();
  void removeDevice(Device device);

  std::vector<int> getInputsFor(Control control, Device device, std::vector<int> list = {});
  // "[Z]" for a key, "(A)" for a gamepad button, "[null]"/"(null)" for a code without a name.
  // Throws std::logic_error for an action with no inputs.
  std::string getDialogueName(const fw::ActionDigital& action) const;
  // The dialogue name of the control named by token (any case); throws std::invalid_argument for no control.
  std::string getDialogueNameFromToken(const std::string& token);
  void update() { fw::ActionSet::update(); }

  static void init();
  static void addKeys(fw::ActionDigital& action, const std::vector<int>& keys, fw::InputState state);
  static void removeKeys(fw::ActionDigital& action, const std::vector<int>& keys);
  static void addButtons(fw::ActionDigital& action, const std::vector<int>& buttons, fw::InputState state, int id);
  static void removeButtons(fw::ActionDigital& action, int gamepadID, const std::vector<int>& buttons);
  static bool isDevice(const fw::ActionInput& input, Device device);
  static bool isGamepad(const fw::ActionInput& input, int deviceID);

  // The default gamepad map, by control.
  static const std::map<Control, std::vector<int>>& defaultGamepadMap();
};
