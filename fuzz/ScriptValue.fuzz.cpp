// The script host's value conversion on arbitrary input: the text conversions never fail, and a value
// built by a script (the input run as a table constructor, without the JIT and under an instruction
// limit) converts or is refused with a script error, and converts back to the same value.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <lua.hpp>

#include "modcharts/ScriptValue.h"

namespace {

void limit(lua_State* L, lua_Debug*) { luaL_error(L, "instruction limit"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)ScriptValue::parseInt(text);
  (void)ScriptValue::parseFloat(text);
  for (const char* type : {"float", "int", "bool", "other"}) (void)ScriptValue::convert(text, std::string(type));
  (void)ScriptValue::toInt(text);
  (void)ScriptValue::toBool(text);

  lua_State* L = luaL_newstate();
  luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
  lua_sethook(L, limit, LUA_MASKCOUNT, 100000);
  const std::string chunk = "return " + text;
  if (luaL_loadbufferx(L, chunk.data(), chunk.size(), "=fuzz", "t") == 0 && lua_pcall(L, 0, 1, 0) == 0) {
    try {
      const fw::Value value = ScriptValue::fromLua(L, -1);
      ScriptValue::push(L, value);
      if (ScriptValue::fromLua(L, -1) != value && value == value) std::abort();
    } catch (const ScriptError&) {
    }
  }
  lua_close(L);
  return 0;
}
