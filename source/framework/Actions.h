#pragma once
// Digital input actions: named actions with keyboard and gamepad inputs, checked every step.
#include <functional>
#include <string>
#include <vector>

#include "framework/Basic.h"
#include "framework/Gamepads.h"
#include "framework/Keyboard.h"

namespace fw {

struct ActionInput {
  enum class Device { Keyboard, Gamepad } device = Device::Keyboard;
  int code = 0;  // key code or gamepad button (-1 = any)
  InputState trigger = InputState::PRESSED;
  int gamepadId = -1;  // -1 first active, -2 all (gamepad inputs only)
  bool operator==(const ActionInput& o) const {
    return device == o.device && code == o.code && trigger == o.trigger && gamepadId == o.gamepadId;
  }
};

class ActionDigital {
 public:
  explicit ActionDigital(std::string name = "", std::function<void(ActionDigital&)> callback = {});
  std::string name;
  std::vector<ActionInput> inputs;
  std::function<void(ActionDigital&)> callback;

  ActionDigital& addKey(Key key, InputState trigger);
  ActionDigital& addGamepad(GamepadButton button, InputState trigger, int gamepadId = -1);
  void addInput(const ActionInput& input);
  void removeInput(const ActionInput& input);
  void removeAll();
  // True when any input is in its trigger state this step. PRESSED is also true on the just-pressed step,
  // RELEASED also on the just-released step.
  bool check() const;
  bool triggered() const { return check(); }
};

class ActionSet {
 public:
  explicit ActionSet(std::string name = "") : name(std::move(name)) {}
  virtual ~ActionSet() = default;
  std::string name;
  std::vector<ActionDigital*> digitalActions;  // owned by the subclass
  bool active = true;
  void add(ActionDigital& action) { digitalActions.push_back(&action); }
  void update();  // fires callbacks of triggered actions
};

}  // namespace fw
