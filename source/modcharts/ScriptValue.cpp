#include "modcharts/ScriptValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "framework/Trace.h"

namespace {

fw::Value fromLuaAt(lua_State* L, int index, int depth);

fw::Value tableFromLua(lua_State* L, int index, int depth) {
  if (depth >= ScriptValue::MAX_DEPTH) {
    throw ScriptError("table nested deeper than " + std::to_string(ScriptValue::MAX_DEPTH) + " levels (or cyclic)");
  }
  if (!lua_checkstack(L, 3)) throw ScriptError("script stack overflow");
  // Keys first: the kind of the whole table depends on all of them.
  std::vector<std::pair<double, fw::Value>> numbered;
  fw::Value object = fw::Value::object();
  bool allIntegral = true;
  lua_pushnil(L);
  while (lua_next(L, index) != 0) {
    const int valueIndex = lua_gettop(L);
    fw::Value value = fromLuaAt(L, valueIndex, depth + 1);
    std::string keyText;
    if (lua_type(L, valueIndex - 1) == LUA_TNUMBER) {
      const double key = lua_tonumber(L, valueIndex - 1);
      if (std::isfinite(key) && std::trunc(key) == key) {
        numbered.emplace_back(key, value);
      } else {
        allIntegral = false;
      }
      keyText = ScriptValue::numberText(key);
    } else {
      allIntegral = false;
      // A copy, so lua_tolstring cannot turn the key lua_next needs into a string.
      lua_pushvalue(L, valueIndex - 1);
      std::size_t len = 0;
      const char* text = lua_tolstring(L, -1, &len);
      keyText = text ? std::string(text, len) : std::string(lua_typename(L, lua_type(L, -1)));
      lua_pop(L, 1);
    }
    object[keyText] = std::move(value);
    lua_pop(L, 1);
  }
  if (!allIntegral) return object;
  std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  fw::Value array = fw::Value::array();
  for (auto& [key, value] : numbered) array.push_back(std::move(value));
  return array;
}

fw::Value fromLuaAt(lua_State* L, int index, int depth) {
  switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL: return nullptr;
    case LUA_TBOOLEAN: return lua_toboolean(L, index) != 0;
    case LUA_TNUMBER: return static_cast<double>(lua_tonumber(L, index));
    case LUA_TSTRING: {
      std::size_t len = 0;
      const char* text = lua_tolstring(L, index, &len);
      return std::string(text, len);
    }
    case LUA_TTABLE: return tableFromLua(L, index, depth);
    default: FW_TRACE("return value not supported\n"); return nullptr;
  }
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

fw::Value ScriptValue::fromLua(lua_State* L, int index) {
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  return fromLuaAt(L, index, 0);
}

void ScriptValue::push(lua_State* L, const fw::Value& value) {
  if (!lua_checkstack(L, 3)) throw ScriptError("script stack overflow");
  switch (value.type()) {
    case fw::Value::value_t::boolean: lua_pushboolean(L, value.get<bool>() ? 1 : 0); return;
    case fw::Value::value_t::number_integer:
    case fw::Value::value_t::number_unsigned:
    case fw::Value::value_t::number_float: lua_pushnumber(L, value.get<double>()); return;
    case fw::Value::value_t::string: {
      const std::string& text = value.get_ref<const std::string&>();
      lua_pushlstring(L, text.data(), text.size());
      return;
    }
    case fw::Value::value_t::array: {
      lua_createtable(L, static_cast<int>(std::min<std::size_t>(value.size(), 1 << 20)), 0);
      int key = 1;
      for (const fw::Value& item : value) {
        push(L, item);
        lua_rawseti(L, -2, key++);
      }
      return;
    }
    case fw::Value::value_t::object: {
      lua_createtable(L, 0, static_cast<int>(std::min<std::size_t>(value.size(), 1 << 20)));
      for (const auto& [key, item] : value.items()) {
        lua_pushlstring(L, key.data(), key.size());
        push(L, item);
        lua_rawset(L, -3);
      }
      return;
    }
    default: lua_pushnil(L); return;
  }
}

fw::Value ScriptValue::convert(const fw::Value& value, const std::optional<std::string>& type) {
  if (!value.is_string() || !type) return value;
  const std::string& text = value.get_ref<const std::string&>();
  if (*type == "float") return parseFloat(text);
  if (*type == "int") {
    std::optional<std::int64_t> n = parseInt(text);
    return n ? fw::Value(*n) : fw::Value();
  }
  if (*type == "bool") return text == "true";
  return value;
}

std::optional<std::int64_t> ScriptValue::parseInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
    base = 16;
    i += 2;
  }
  std::uint64_t magnitude = 0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(first, last, magnitude, base);
  if (end == first || error != std::errc()) return std::nullopt;
  constexpr std::uint64_t LIMIT = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    if (magnitude > LIMIT + 1) return std::nullopt;
    return magnitude == LIMIT + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > LIMIT) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

double ScriptValue::parseFloat(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t digitsStart = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  std::size_t mantissaDigits = i - digitsStart;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fraction = ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    mantissaDigits += i - fraction;
  }
  if (mantissaDigits == 0) return std::numeric_limits<double>::quiet_NaN();
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exponent = j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    if (j > exponent) i = j;  // an "e" without digits is not part of the number
  }
  // from_chars takes no leading "+".
  std::size_t from = start;
  if (text[from] == '+') ++from;
  double result = 0;
  auto [end, error] = std::from_chars(text.data() + from, text.data() + i, result);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    const bool negative = text[from] == '-';
    // Too large: infinity; too small: zero, as a reader of numbers does.
    bool large = false;
    for (std::size_t k = from; k < i; ++k) {
      if (text[k] == 'e' || text[k] == 'E') {
        large = k + 1 < i && text[k + 1] != '-';
        break;
      }
      if (k + 1 == i) large = true;
    }
    if (large) return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return negative ? -0.0 : 0.0;
  }
  return result;
}

std::string ScriptValue::numberText(double number) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  if (std::trunc(number) == number && std::fabs(number) < 1e21) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, 0);
    if (error == std::errc()) return std::string(buffer, end);
  }
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
  return error == std::errc() ? std::string(buffer, end) : std::string("NaN");
}

std::int64_t ScriptValue::toInt(const fw::Value& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number()) {
    const double number = value.get<double>();
    if (std::isnan(number)) return 0;
    // Saturate: a script may pass any number, and a double beyond 64 bits has no integer form.
    if (number >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (number <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(number);
  }
  if (value.is_string()) return parseInt(value.get_ref<const std::string&>()).value_or(0);
  return 0;
}

double ScriptValue::toFloat(const fw::Value& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    const double number = parseFloat(value.get_ref<const std::string&>());
    return std::isnan(number) ? 0 : number;
  }
  return 0;
}

std::optional<std::string> ScriptValue::toText(const fw::Value& value) {
  switch (value.type()) {
    case fw::Value::value_t::null: return std::nullopt;
    case fw::Value::value_t::string: return value.get<std::string>();
    case fw::Value::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case fw::Value::value_t::number_integer:
    case fw::Value::value_t::number_unsigned:
    case fw::Value::value_t::number_float: return numberText(value.get<double>());
    default: return value.dump();
  }
}

bool ScriptValue::toBool(const fw::Value& value) { return toInt(value) != 0; }
