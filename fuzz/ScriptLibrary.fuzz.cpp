// The bounded pattern functions against the engine's own on arbitrary subjects and patterns: the same
// results and the same errors. A call the bounded form stops at its budget is not run on the engine's
// (which has no bound). The input is the subject, a NUL, then the pattern.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <lua.hpp>

#include "modcharts/LibraryState.h"

namespace {

const char* const RUN = R"(
local s, p = ...
local function show(...)
  local out = {}
  for i = 1, select("#", ...) do out[#out + 1] = type((select(i, ...))) .. ":" .. tostring((select(i, ...))) end
  return table.concat(out, "|")
end
local results = {
  show(pcall(string.find, s, p)),
  show(pcall(string.find, s, p, 2)),
  show(pcall(string.match, s, p)),
  show(pcall(string.gsub, s, p, "<%0>")),
  show(pcall(string.gsub, s, p, function(a, b) return b end)),
  show(pcall(function() local r = {} for a, b in string.gmatch(s, p) do r[#r + 1] = tostring(a) .. tostring(b) end return table.concat(r, ",") end)),
}
return table.concat(results, "\n")
)";

struct State : LibraryState {
  using LibraryState::LibraryState;
  // The results, or nothing when the run failed as a whole (the budget).
  bool run(const std::string& s, const std::string& p, std::string& out) {
    luaL_loadstring(L, RUN);
    lua_pushlstring(L, s.data(), s.size());
    lua_pushlstring(L, p.data(), p.size());
    const int status = lua_pcall(L, 2, 1, 0);
    std::size_t len = 0;
    const char* text = lua_tolstring(L, -1, &len);
    out.assign(text ? text : "", text ? len : 0);
    lua_pop(L, 1);
    return status == 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  if (split == std::string::npos) return 0;
  const std::string subject = input.substr(0, split), pattern = input.substr(split + 1);
  std::string bounded, stock;
  {
    State state(true);
    ScriptGuard::arm(state.L, 0.05);
    const bool finished = state.run(subject, pattern, bounded);
    ScriptGuard::disarm(state.L);
    if (!finished || bounded.find(ScriptGuard::BUDGET_MESSAGE) != std::string::npos) return 0;
  }
  State state(false);
  if (!state.run(subject, pattern, stock) || stock != bounded) std::abort();
  return 0;
}
