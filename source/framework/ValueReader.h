#pragma once
// A fast reader of JSON text into a Value, for large files read while the player waits (charts).
// It accepts and refuses what Value::parse does and yields the same value, with the same number types,
// with one exception: Value::parse stops at a NUL byte and ignores what follows, this reader counts it as
// text after the value. It builds each array and object at its final size; repeated keys cost linear time.
#include <optional>
#include <string>
#include <string_view>

#include "framework/Value.h"

namespace fw {

// The value of text (one JSON value, white space around it allowed), or nullopt with error set to the
// byte offset and what was wrong there.
std::optional<Value> parseValue(std::string_view text, std::string* error = nullptr);

}  // namespace fw
