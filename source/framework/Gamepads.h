#pragma once
// Connected gamepads and their button states.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/Basic.h"
#include "framework/Keyboard.h"

namespace fw {

using GamepadButton = platform::GamepadButton;

// Axis ids of GamepadAxis events, in the order of SDL's game controller.
enum class GamepadAxis : int { LEFT_X = 0, LEFT_Y = 1, RIGHT_X = 2, RIGHT_Y = 3, LEFT_TRIGGER = 4, RIGHT_TRIGGER = 5 };

class Gamepad {
 public:
  // id: the pad's slot (0 = the first pad connected and still present); instanceId: the platform's id.
  explicit Gamepad(int id, int instanceId = -1) : id(id), instanceId(instanceId) {}
  int id;
  int instanceId;
  bool connected = true;
  bool pressed(GamepadButton b) const { return checkStatus(static_cast<int>(b), InputState::PRESSED); }
  bool justPressed(GamepadButton b) const { return checkStatus(static_cast<int>(b), InputState::JUST_PRESSED); }
  bool justReleased(GamepadButton b) const { return checkStatus(static_cast<int>(b), InputState::JUST_RELEASED); }
  bool anyPressed() const { return checkStatus(-1, InputState::PRESSED); }
  bool anyJustPressed() const { return checkStatus(-1, InputState::JUST_PRESSED); }
  InputState state(GamepadButton b) const;
  bool checkStatus(int button, InputState st) const;  // button -1 = any
  void setButton(int button, bool down);
  // Sticks and triggers act as their digital buttons past half deflection.
  void setAxis(int axis, float value);
  void endStep();
  void reset();

 private:
  std::map<int, InputTracker> states_;
};

class Gamepads {
 public:
  int numActiveGamepads() const;
  // By slot id among the connected pads (0 = first connected); null when there is none.
  Ref<Gamepad> getByID(int id) const;
  Ref<Gamepad> getFirstActiveGamepad() const;
  // The pad that last had a button event; null when none has, or it is gone.
  Ref<Gamepad> lastActive() const;
  std::vector<Ref<Gamepad>> active() const;
  bool anyJustPressed(GamepadButton b) const;
  bool anyPressed(GamepadButton b) const;

  void handleEvent(const platform::Event& event);
  void endStep();
  void reset();  // every button up; pads stay connected
  // Tests: add or remove a virtual pad by its platform instance id. connect gives the pad its slot.
  Ref<Gamepad> connect(int instanceId);
  // Called once each time a pad appears: plugged in, or present at launch (the platform reports those
  // with the first input poll, after the first screen was made). Not called for a pad already connected.
  std::function<void(const Ref<Gamepad>&)> onConnect;
  void disconnect(int instanceId);

 private:
  Ref<Gamepad> byInstance(int instanceId) const;
  std::vector<Ref<Gamepad>> pads_;
  WeakRef<Gamepad> lastActive_;
};

}  // namespace fw
