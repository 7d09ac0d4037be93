#pragma once
// The keyboard-binding fields of the save slot: upBind, downBind, leftBind, rightBind, killBind.
#include <optional>
#include <string>
#include <vector>

#include "framework/Keyboard.h"
#include "framework/Value.h"

class KeyBinds {
 public:
  // Fills in every binding field that is missing, null, or names no real key, and gives its default (with
  // a log line) to a field holding a reserved key, and to a lane whose key drives another lane too (the
  // same key, or that lane's arrow), so one key drives one lane only.
  static void keyCheck();
  // The menu keys no binding may take: "ESCAPE", "ENTER", "BACKSPACE", "SPACE".
  static const std::vector<std::string>& reservedKeys();
  // The arrow key name of lane 0-3 (left, down, up, right), which each lane keeps besides its bind.
  static const char* laneArrow(int lane);
  // Writes all five defaults and reloads player one's key bindings.
  static void resetBinds();
  // The key a bind field's value names, upper-cased; none for text that names no real key.
  static std::optional<fw::Key> keyFromBind(const fw::Value& value);
};
