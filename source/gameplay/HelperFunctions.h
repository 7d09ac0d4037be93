#pragma once
// Rounding and number printing shared by the score line, the replays and the song offset file.
#include <string>

class HelperFunctions {
 public:
  // Rounds to `precision` decimals, halves up: floor(number × 10^precision + 0.5) as a 32-bit integer,
  // divided by 10^precision. It rounds; it does not cut.
  static double truncateFloat(double number, int precision);

  // A number as the game prints it: the shortest text that reads back to the same value, whole numbers
  // without a fraction ("100", "95.5", "-7", "12.346").
  static std::string floatToString(double number);
};
