#pragma once
// Connected gamepads and their button states.
#include <map>
#include <memory>
#include <vector>

#include "framework/Keyboard.h"

namespace fw {

using GamepadButton = platform::GamepadButton;

class Gamepad {
 public:
  explicit Gamepad(int id) : id(id) {}
  int id;
  bool connected = true;
  bool pressed(GamepadButton b) const { return state(b) >= InputState::PRESSED; }
  bool justPressed(GamepadButton b) const { return state(b) == InputState::JUST_PRESSED; }
  bool justReleased(GamepadButton b) const { return state(b) == InputState::JUST_RELEASED; }
  bool anyPressed() const;
  bool anyJustPressed() const;
  InputState state(GamepadButton b) const;
  bool checkStatus(int button, InputState st) const;  // button -1 = any
  void setButton(int button, bool down);
  void endStep();

 private:
  std::map<int, InputState> states_;
};

class Gamepads {
 public:
  int numActiveGamepads() const;
  // By index among the active pads (0 = first connected); null when there is none.
  Ref<Gamepad> getByID(int id) const;
  Ref<Gamepad> getFirstActiveGamepad() const;
  Ref<Gamepad> lastActive() const;
  std::vector<Ref<Gamepad>> active() const;
  bool anyJustPressed(GamepadButton b) const;
  bool anyPressed(GamepadButton b) const;

  void handleEvent(const platform::Event& event);
  void endStep();
  void reset();
  // Tests: add or remove a virtual pad.
  Ref<Gamepad> connect(int id);
  void disconnect(int id);

 private:
  std::vector<Ref<Gamepad>> pads_;
  int lastActive_ = -1;
};

}  // namespace fw
