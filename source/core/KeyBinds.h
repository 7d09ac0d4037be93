#pragma once
// The keyboard-binding fields of the save slot: upBind, downBind, leftBind, rightBind, killBind.
#include <optional>

#include "framework/Keyboard.h"
#include "framework/Value.h"

class KeyBinds {
 public:
  // Fills in every binding field that is missing, null, or names no real key.
  static void keyCheck();
  // Writes all five defaults and reloads player one's key bindings.
  static void resetBinds();
  // The key a bind field's value names, upper-cased; none for text that names no real key.
  static std::optional<fw::Key> keyFromBind(const fw::Value& value);
};
