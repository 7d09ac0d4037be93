#pragma once
// Input and window events as the platform delivers them, each with its timestamp.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Keys.h"

namespace platform {

enum class EventType {
  Quit,
  KeyDown,
  KeyUp,
  TextInput,
  MouseMove,
  MouseDown,
  MouseUp,
  MouseWheel,
  GamepadAdded,
  GamepadRemoved,
  GamepadButtonDown,
  GamepadButtonUp,
  GamepadAxis,
  WindowResized,
  WindowFocusLost,
  WindowFocusGained,
};

enum class MouseButton { Left = 0, Middle = 1, Right = 2 };

struct Event {
  EventType type = EventType::Quit;
  double timestamp = 0;  // seconds on the platform clock
  Key key = Key::NONE;   // KeyDown/KeyUp (NONE for keys without a code)
  bool repeat = false;   // KeyDown auto-repeat
  std::string text;      // TextInput, UTF-8
  float x = 0, y = 0;    // mouse position in drawable pixels (window pixels without high DPI); wheel delta in y
  MouseButton button = MouseButton::Left;
  int gamepad = -1;           // gamepad instance id
  int control = 0;            // gamepad button or axis id (GamepadButton / GamepadAxis)
  float value = 0;            // axis value -1..1
  int width = 0, height = 0;  // WindowResized: new drawable size
};

// Gamepad buttons and axes, numbered as the game's default gamepad map names them.
enum class GamepadButton : int {
  A = 0,
  B = 1,
  X = 2,
  Y = 3,
  BACK = 4,
  GUIDE = 5,
  START = 6,
  LEFT_STICK_CLICK = 7,
  RIGHT_STICK_CLICK = 8,
  LEFT_SHOULDER = 9,
  RIGHT_SHOULDER = 10,
  DPAD_UP = 11,
  DPAD_DOWN = 12,
  DPAD_LEFT = 13,
  DPAD_RIGHT = 14,
  // Sticks and triggers act as buttons past half deflection.
  LEFT_STICK_DIGITAL_UP = 32,
  LEFT_STICK_DIGITAL_DOWN = 33,
  LEFT_STICK_DIGITAL_LEFT = 34,
  LEFT_STICK_DIGITAL_RIGHT = 35,
  RIGHT_STICK_DIGITAL_UP = 36,
  RIGHT_STICK_DIGITAL_DOWN = 37,
  RIGHT_STICK_DIGITAL_LEFT = 38,
  RIGHT_STICK_DIGITAL_RIGHT = 39,
  LEFT_TRIGGER = 40,
  RIGHT_TRIGGER = 41,
};

// Gamepad axes (GamepadAxis events carry these in `control`).
enum class GamepadAxis : int { LEFT_X = 0, LEFT_Y = 1, RIGHT_X = 2, RIGHT_Y = 3, LEFT_TRIGGER = 4, RIGHT_TRIGGER = 5 };

// Button names as the enumerators spell them ("A", "DPAD_LEFT", ...); unknown ids give "".
std::string gamepadButtonName(int button);
std::optional<GamepadButton> gamepadButtonFromName(std::string_view name);

}  // namespace platform
