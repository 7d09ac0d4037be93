#include "gameplay/HelperFunctions.h"

#include <charconv>
#include <cmath>
#include <cstdint>

double HelperFunctions::truncateFloat(double number, int precision) {
  const double p = std::pow(10.0, precision);
  const double rounded = std::floor(number * p + 0.5);
  // The 32-bit step wraps like the integer conversion of the original arithmetic; out of range or NaN
  // would be undefined in C++, so it goes through a 64-bit value first.
  std::int32_t whole = 0;
  if (std::isfinite(rounded) && std::fabs(rounded) < 9.2e18) {
    whole = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(rounded)));
  }
  return whole / p;
}

std::string HelperFunctions::floatToString(double number) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  if (number == 0) return "0";
  char buffer[128];
  // Plain positional digits in the everyday range (a score of 1000000 must not read "1e+06"); exponent
  // form only for the extremes, where the positional text would be absurdly long.
  const double magnitude = std::fabs(number);
  const auto format = magnitude >= 1e-6 && magnitude < 1e21 ? std::chars_format::fixed : std::chars_format::general;
  auto result = std::to_chars(buffer, buffer + sizeof buffer, number, format);
  return std::string(buffer, result.ptr);
}
