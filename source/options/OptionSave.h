#pragma once
// How the option entries read and write their save fields. Stored settings may be of any JSON type (old
// or hand-edited slots), so every read says what an unexpected value counts as.
#include <string>

#include "framework/Value.h"

namespace optionsave {

// A missing field, null or a non-number/non-Bool reads as false; a number is true when its integer part
// is not 0.
bool flag(const std::string& field);
// A number field; anything that is not a finite number reads as the fallback.
double number(const std::string& field, double fallback);
// Whole values are stored as integers so the slot keeps Int fields Int.
void setNumber(const std::string& field, double value);
void setFlag(const std::string& field, bool value);

// The frame-rate cap of the running game (the stage's frame rate), and the refresh rate of the display
// the game window is on (0 when unknown, as under a virtual display).
void applyFPSCap(double cap);
int displayRefreshRate();

}  // namespace optionsave
