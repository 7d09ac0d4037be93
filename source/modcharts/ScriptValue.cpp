#include "modcharts/ScriptValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "framework/Trace.h"

namespace {

// The key of the registry's table that remembers, for tables pushed from host values, what a script
// table cannot hold: null entries and the kind of an empty table. Weak keys: it keeps no table alive.
char shapesKey;

// One conversion: the values and text it has taken so far, and the shapes table's stack index (0
// when no table was ever pushed with a shape).
struct Reader {
  lua_State* L;
  std::size_t values = 0;
  std::size_t textBytes = 0;
  int shapes = 0;

  void count(std::size_t n) {
    values += n;
    if (values > ScriptValue::MAX_VALUES) {
      throw ScriptError("value too large to convert (more than " + std::to_string(ScriptValue::MAX_VALUES) +
                        " values)");
    }
  }
  void countText(std::size_t bytes) {
    textBytes += bytes;
    if (textBytes > ScriptValue::MAX_TEXT_BYTES) {
      throw ScriptError("value too large to convert (more than " + std::to_string(ScriptValue::MAX_TEXT_BYTES >> 10) +
                        " KiB of text)");
    }
  }
};

fw::Value fromLuaAt(Reader& r, int index, int depth);

// The shape a pushed table was given: its array length, or the null keys of an object.
struct Shape {
  bool known = false;
  bool array = false;
  std::size_t length = 0;
  std::vector<std::string> nullKeys;
};

Shape shapeOf(Reader& r, int index) {
  Shape shape;
  if (!r.shapes) return shape;
  lua_State* L = r.L;
  lua_pushvalue(L, index);
  lua_rawget(L, r.shapes);
  if (lua_type(L, -1) == LUA_TNUMBER) {
    shape.known = shape.array = true;
    shape.length = static_cast<std::size_t>(lua_tonumber(L, -1));
  } else if (lua_istable(L, -1)) {
    shape.known = true;
    const std::size_t count = lua_objlen(L, -1);
    for (std::size_t i = 1; i <= count; ++i) {
      lua_rawgeti(L, -1, static_cast<int>(i));
      std::size_t len = 0;
      if (const char* key = lua_tolstring(L, -1, &len)) shape.nullKeys.emplace_back(key, len);
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
  return shape;
}

fw::Value tableFromLua(Reader& r, int index, int depth) {
  lua_State* L = r.L;
  if (depth >= ScriptValue::MAX_DEPTH) {
    throw ScriptError("table nested deeper than " + std::to_string(ScriptValue::MAX_DEPTH) + " levels (or cyclic)");
  }
  if (!lua_checkstack(L, 3)) throw ScriptError("script stack overflow");
  // Keys first: the kind of the whole table depends on all of them.
  // Positions and the entries they hold, so a value is converted and kept once.
  std::vector<std::pair<std::size_t, std::size_t>> numbered;
  // Entries in the table's order, each key once (distinct keys may share a text: the last one wins).
  // Gathered here, not in the object itself, whose insertion looks through every key.
  std::vector<std::pair<std::string, fw::Value>> entries;
  std::unordered_map<std::string, std::size_t> entryIndex;
  bool positional = true;
  std::size_t highest = 0;
  lua_pushnil(L);
  while (lua_next(L, index) != 0) {
    const int valueIndex = lua_gettop(L);
    fw::Value value = fromLuaAt(r, valueIndex, depth + 1);
    std::string keyText;
    const int keyType = lua_type(L, valueIndex - 1);
    if (keyType == LUA_TNUMBER) {
      const double key = lua_tonumber(L, valueIndex - 1);
      // Positions are 1 and up; other numbers make the table an object.
      if (key >= 1 && key <= static_cast<double>(ScriptValue::MAX_VALUES) && std::trunc(key) == key) {
        const auto position = static_cast<std::size_t>(key);
        highest = std::max(highest, position);
        keyText = ScriptValue::numberText(key);
        numbered.emplace_back(position, entryIndex.count(keyText) ? entryIndex[keyText] : entries.size());
      } else {
        positional = false;
        keyText = ScriptValue::numberText(key);
      }
    } else if (keyType == LUA_TBOOLEAN) {
      positional = false;
      keyText = lua_toboolean(L, valueIndex - 1) ? "true" : "false";
    } else {
      positional = false;
      // A copy, so lua_tolstring cannot turn the key lua_next needs into a string.
      lua_pushvalue(L, valueIndex - 1);
      std::size_t len = 0;
      const char* text = lua_tolstring(L, -1, &len);
      keyText = text ? std::string(text, len) : std::string(lua_typename(L, lua_type(L, -1)));
      lua_pop(L, 1);
    }
    // The text of number keys is short, and the value count bounds how many there are.
    if (keyType != LUA_TNUMBER) r.countText(keyText.size());
    if (auto [it, added] = entryIndex.try_emplace(keyText, entries.size()); added) {
      entries.emplace_back(std::move(keyText), std::move(value));
    } else {
      entries[it->second].second = std::move(value);
    }
    lua_pop(L, 1);
  }
  const Shape shape = shapeOf(r, index);
  const bool empty = entries.empty();
  if (positional && (!empty || !shape.known || shape.array)) {
    // Every position up to the highest: holes (and values that do not convert) stay null in place.
    const std::size_t length = std::max(highest, shape.array ? shape.length : 0);
    r.count(length - std::min(length, numbered.size()));
    fw::Value array = fw::Value::array();
    array.get_ref<fw::Value::array_t&>().resize(length);
    for (const auto& [position, entry] : numbered) array[position - 1] = std::move(entries[entry].second);
    return array;
  }
  if (shape.known && !shape.array) {
    for (const std::string& key : shape.nullKeys) {
      if (entryIndex.count(key)) continue;
      r.count(1);
      entryIndex.emplace(key, entries.size());
      entries.emplace_back(key, nullptr);
    }
  }
  fw::Value object = fw::Value::object();
  auto& fields = object.get_ref<fw::Value::object_t&>();
  fields.reserve(entries.size());
  // The keys are distinct, so they go in as they are.
  for (auto& [key, value] : entries) fields.Container::emplace_back(std::move(key), std::move(value));
  return object;
}

fw::Value fromLuaAt(Reader& r, int index, int depth) {
  lua_State* L = r.L;
  r.count(1);
  switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
      return nullptr;
    case LUA_TBOOLEAN:
      return lua_toboolean(L, index) != 0;
    case LUA_TNUMBER:
      return static_cast<double>(lua_tonumber(L, index));
    case LUA_TSTRING: {
      std::size_t len = 0;
      const char* text = lua_tolstring(L, index, &len);
      r.countText(len);
      return std::string(text, len);
    }
    case LUA_TTABLE:
      return tableFromLua(r, index, depth);
    default:
      FW_TRACE("return value not supported\n");
      return nullptr;
  }
}

// Pushes the shapes table, made on first use.
void pushShapes(lua_State* L) {
  lua_pushlightuserdata(L, &shapesKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_istable(L, -1)) return;
  lua_pop(L, 1);
  lua_createtable(L, 0, 4);
  lua_createtable(L, 0, 1);
  lua_pushstring(L, "k");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  lua_pushlightuserdata(L, &shapesKey);
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

// Records the shape (on top) of the table just below it; both stay.
void rememberShape(lua_State* L) {
  pushShapes(L);
  lua_pushvalue(L, -3);
  lua_pushvalue(L, -3);
  lua_rawset(L, -3);
  lua_pop(L, 2);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

fw::Value ScriptValue::fromLua(lua_State* L, int index) {
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  Reader reader{L};
  if (lua_type(L, index) != LUA_TTABLE) return fromLuaAt(reader, index, 0);
  if (!lua_checkstack(L, 4)) throw ScriptError("script stack overflow");
  lua_pushlightuserdata(L, &shapesKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_istable(L, -1)) reader.shapes = lua_gettop(L);
  // The shapes table stays on the stack while the conversion runs, and goes with it.
  struct Pop {
    lua_State* L;
    int top;
    ~Pop() { lua_settop(L, top); }
  } pop{L, lua_gettop(L) - 1};
  return fromLuaAt(reader, index, 0);
}

void ScriptValue::push(lua_State* L, const fw::Value& value) {
  if (!lua_checkstack(L, 3)) throw ScriptError("script stack overflow");
  switch (value.type()) {
    case fw::Value::value_t::boolean:
      lua_pushboolean(L, value.get<bool>() ? 1 : 0);
      return;
    case fw::Value::value_t::number_integer:
    case fw::Value::value_t::number_unsigned:
    case fw::Value::value_t::number_float:
      lua_pushnumber(L, value.get<double>());
      return;
    case fw::Value::value_t::string: {
      const std::string& text = value.get_ref<const std::string&>();
      lua_pushlstring(L, text.data(), text.size());
      return;
    }
    case fw::Value::value_t::array: {
      lua_createtable(L, static_cast<int>(std::min<std::size_t>(value.size(), 1 << 20)), 0);
      int key = 1;
      for (const fw::Value& item : value) {
        // A null leaves a hole: the elements after it keep their positions.
        if (!item.is_null()) {
          push(L, item);
          lua_rawseti(L, -2, key);
        }
        ++key;
      }
      // The length a script table cannot show (trailing nulls), or that it is an array at all (empty).
      if (value.empty() || value.back().is_null()) {
        lua_pushnumber(L, static_cast<lua_Number>(value.size()));
        rememberShape(L);
      }
      return;
    }
    case fw::Value::value_t::object: {
      lua_createtable(L, 0, static_cast<int>(std::min<std::size_t>(value.size(), 1 << 20)));
      int nulls = 0;
      for (const auto& [key, item] : value.items()) {
        if (item.is_null()) {
          ++nulls;
          continue;
        }
        lua_pushlstring(L, key.data(), key.size());
        push(L, item);
        lua_rawset(L, -3);
      }
      // Keys whose value is null, which a script table cannot hold; an empty list marks an empty object.
      if (value.empty() || nulls > 0) {
        lua_createtable(L, nulls, 0);
        int slot = 1;
        for (const auto& [key, item] : value.items()) {
          if (!item.is_null()) continue;
          lua_pushlstring(L, key.data(), key.size());
          lua_rawseti(L, -2, slot++);
        }
        rememberShape(L);
      }
      return;
    }
    default:
      lua_pushnil(L);
      return;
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
    case fw::Value::value_t::null:
      return std::nullopt;
    case fw::Value::value_t::string:
      return value.get<std::string>();
    case fw::Value::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case fw::Value::value_t::number_integer:
    case fw::Value::value_t::number_unsigned:
    case fw::Value::value_t::number_float:
      return numberText(value.get<double>());
    default:
      return value.dump();
  }
}

bool ScriptValue::toBool(const fw::Value& value) { return toInt(value) != 0; }
