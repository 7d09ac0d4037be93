#pragma once
// Values crossing between a script and the game: script values to dynamic values and back, the
// fitting of an argument to a declared parameter type, and the text conversions by type name.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/Value.h"

struct lua_State;

// A failure inside a host function, handed to the script as a script error with this text.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptValue {
 public:
  // Tables nested deeper than this (a table that holds itself counts as endless) are refused.
  static constexpr int MAX_DEPTH = 16;
  // One conversion takes at most this many values (a shared table counts each time it is reached,
  // and each hole of an array counts) and this much text.
  static constexpr std::size_t MAX_VALUES = 100000;
  static constexpr std::size_t MAX_TEXT_BYTES = std::size_t(1) << 20;

  // The script value at that stack index. nil gives null; a table whose keys are all integers from 1
  // up an array as long as its highest key, each element at its key's position and every hole null;
  // any other table an object keyed by the keys' text. Functions, userdata and threads give null
  // with a diagnostic line, in their place. A table pushed from a host value comes back as it went:
  // its null entries, and an empty object stays an object. Throws ScriptError for a table too deep
  // or a value too large.
  static fw::Value fromLua(lua_State* L, int index);
  // Pushes the script form of a value (null gives nil; inside a table, no entry). Arrays keep their
  // elements' positions.
  static void push(lua_State* L, const fw::Value& value);

  // A text converted by type name: "float", "int", "bool"; any other value, or no type, unchanged.
  static fw::Value convert(const fw::Value& value, const std::optional<std::string>& type);

  // Optional leading spaces and sign, then decimal digits or "0x"/"0X" and hexadecimal digits; the
  // rest of the text is ignored. Nothing for a text that does not start so, or a number beyond 64 bits.
  static std::optional<std::int64_t> parseInt(std::string_view text);
  // The longest leading number form (sign, decimals, exponent); not-a-number when there is none.
  static double parseFloat(std::string_view text);
  // A number as text: integral numbers without decimals ("1"), others in their shortest form ("1.5").
  static std::string numberText(double number);

  // An argument fitted to a parameter type. Missing (null) gives 0, no text, false.
  static std::int64_t toInt(const fw::Value& value);  // truncated toward zero, saturated to 64 bits
  static double toFloat(const fw::Value& value);
  static std::optional<std::string> toText(const fw::Value& value);
  static bool toBool(const fw::Value& value);  // the integer form is not 0
};
