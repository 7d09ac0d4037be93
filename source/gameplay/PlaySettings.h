#pragma once
// The save fields the play screen reads, read at the moment of use (an option takes effect at its next
// read). While a replay plays back, bot play is on and the scroll speed and direction are the replay's;
// the player's own values stay untouched in the slot.
#include <optional>
#include <string_view>

#include "framework/Value.h"

class PlaySettings {
 public:
  // The raw field, or null when missing.
  static const fw::Value& field(std::string_view name);
  // True only when the field holds true (missing or another type counts as off).
  static bool flag(std::string_view name);
  // The field's number, when it holds one.
  static std::optional<double> number(std::string_view name);

  static bool botplay();
  static bool downscroll();
  static std::optional<double> scrollSpeed();
  // The speed the notes scroll at: the save field when it is not 1, else the chart's own "speed".
  static double noteSpeed();
};
