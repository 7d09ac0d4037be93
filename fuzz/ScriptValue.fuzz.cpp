// The script host's value conversion on arbitrary input. The text conversions never fail. A value a
// script builds (the input run as a table constructor, without the JIT, under a time budget and the
// memory limit) converts or is refused with a script error; what converts goes to a script and back
// unchanged. A host value (the input read as JSON) goes to a script and back unchanged too: nulls in
// arrays and objects, empty objects and array lengths included.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <lua.hpp>

#include "modcharts/ScriptGuard.h"
#include "modcharts/ScriptValue.h"

namespace {

// Equal as values: numbers by value (NaN equal to itself), objects whatever their key order.
bool same(const fw::Value& a, const fw::Value& b) {
  if (a.is_number() && b.is_number()) {
    const double x = a.get<double>(), y = b.get<double>();
    return x == y || (std::isnan(x) && std::isnan(y));
  }
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!same(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (const auto& [key, value] : a.items()) {
      auto it = b.find(key);
      if (it == b.end() || !same(value, *it)) return false;
    }
    return true;
  }
  return a == b;
}

// The value on top goes to the host, back to the script and to the host again: both host values agree.
void roundTrip(lua_State* L) {
  try {
    const fw::Value value = ScriptValue::fromLua(L, -1);
    ScriptValue::push(L, value);
    if (!same(ScriptValue::fromLua(L, -1), value)) std::abort();
  } catch (const ScriptError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)ScriptValue::parseInt(text);
  (void)ScriptValue::parseFloat(text);
  for (const char* type : {"float", "int", "bool", "other"}) (void)ScriptValue::convert(text, std::string(type));
  (void)ScriptValue::toInt(text);
  (void)ScriptValue::toBool(text);

  lua_State* L = ScriptGuard::newState();
  const std::string chunk = "return " + text;
  if (luaL_loadbufferx(L, chunk.data(), chunk.size(), "=fuzz", "t") == 0) {
    ScriptGuard::arm(L, 0.2);
    const int status = lua_pcall(L, 0, 1, 0);
    ScriptGuard::disarm(L);
    if (status == 0) roundTrip(L);
  }
  lua_settop(L, 0);

  const fw::Value json = fw::Value::parse(text, nullptr, false);
  if (!json.is_discarded()) {
    try {
      ScriptValue::push(L, json);
      if (!same(ScriptValue::fromLua(L, -1), json)) std::abort();
    } catch (const ScriptError&) {
    }
  }
  ScriptGuard::close(L);
  return 0;
}
