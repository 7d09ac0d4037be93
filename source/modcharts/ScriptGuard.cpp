#include "modcharts/ScriptGuard.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#if defined(_MSC_VER)
#include <intrin.h>
#endif

#include <lua.hpp>

#include "framework/Trace.h"
#include "platform/Memory.h"

namespace {

using Clock = std::chrono::steady_clock;

// The count hook checks the clock every this many instructions.
constexpr int HOOK_INSTRUCTIONS = 10000;
// A state that held more than this gives its freed memory back to the system when it closes.
constexpr std::size_t RELEASE_AFTER = std::size_t(4) << 20;

struct Guard {
  Clock::time_point deadline{};
  double credited = 0;
  bool armed = false;
  bool exceeded = false;
  std::uintptr_t stackBase = 0;
  std::size_t used = 0;
  std::size_t peak = 0;
  // The limit holds while script code runs; the host's own pushes between calls are small and must
  // never fail outside a protected call.
  bool enforce = false;
  bool refused = false;
};
Guard guard;

std::uintptr_t stackAddress() {
  // The frame itself, not a local: with the sanitizer's fake stacks a local may live on the heap.
#if defined(_MSC_VER)
  return reinterpret_cast<std::uintptr_t>(_AddressOfReturnAddress());
#else
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
#endif
}

void* allocate(void*, void* block, std::size_t oldSize, std::size_t newSize) {
  if (!block) oldSize = 0;
  if (newSize == 0) {
    if (block) {
      std::free(block);
      guard.used -= std::min(oldSize, guard.used);
    }
    return nullptr;
  }
  if (newSize > oldSize && guard.enforce) {
    const std::size_t limit = ScriptGuard::memoryLimit;
    const std::size_t room = guard.used < limit ? limit - guard.used : 0;
    // Once refused, refused until the call ends: a script that catches the error cannot go on
    // allocating at the edge of the limit.
    if (guard.refused || newSize - oldSize > room) {
      guard.refused = true;
      return nullptr;
    }
  }
  void* moved = std::realloc(block, newSize);
  if (!moved) {
    // A shrink must not fail: the old, larger block serves.
    if (newSize < oldSize) {
      guard.used -= oldSize - newSize;
      return block;
    }
    if (guard.enforce) guard.refused = true;
    return nullptr;
  }
  guard.used = guard.used - oldSize + newSize;
  guard.peak = std::max(guard.peak, guard.used);
  return moved;
}

int panic(lua_State* L) {
  const char* message = lua_tostring(L, -1);
  FW_TRACE("error: unprotected script error: ", message ? message : "?");
  return 0;
}

void countHook(lua_State* L, lua_Debug*) { ScriptGuard::checkTime(L); }

[[noreturn]] void overrun(lua_State* L) {
  // From now on every instruction fails, so a script that catches the error with pcall cannot go on.
  guard.exceeded = true;
  lua_sethook(L, countHook, LUA_MASKCOUNT, 1);
  luaL_error(L, "%s", ScriptGuard::BUDGET_MESSAGE);
  std::abort();  // luaL_error does not return
}

}  // namespace

lua_State* ScriptGuard::newState() {
  guard.used = 0;
  guard.peak = 0;
  guard.refused = false;
  lua_State* L = lua_newstate(allocate, nullptr);
  if (!L) return nullptr;
  lua_atpanic(L, panic);
  // The count hook only sees interpreted code, so the compiler stays off.
  luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
  lua_sethook(L, countHook, LUA_MASKCOUNT, HOOK_INSTRUCTIONS);
  return L;
}

void ScriptGuard::close(lua_State* L) {
  if (!L) return;
  guard.enforce = false;
  lua_close(L);
  if (guard.peak > RELEASE_AFTER) platform::releaseFreeMemory();
  guard.used = 0;
  guard.peak = 0;
}

void ScriptGuard::arm(lua_State* L, double seconds) {
  (void)L;
  guard.deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  guard.credited = 0;
  guard.armed = true;
  guard.exceeded = false;
  guard.stackBase = stackAddress();
  guard.enforce = true;
  guard.refused = false;
}

void ScriptGuard::disarm(lua_State* L) {
  guard.armed = false;
  guard.enforce = false;
  guard.stackBase = 0;
  if (guard.exceeded && L) lua_sethook(L, countHook, LUA_MASKCOUNT, HOOK_INSTRUCTIONS);
}

bool ScriptGuard::armed() { return guard.armed; }

bool ScriptGuard::stackTooDeep() {
  if (!guard.armed || !guard.stackBase) return false;
  const std::uintptr_t here = stackAddress();
  const std::uintptr_t depth = here < guard.stackBase ? guard.stackBase - here : here - guard.stackBase;
  return depth > cStackLimit;
}

void ScriptGuard::enter(lua_State* L, int level) {
  if (!guard.armed) return;
  if (stackTooDeep()) {
    luaL_where(L, level);
    lua_pushstring(L, STACK_MESSAGE);
    lua_concat(L, 2);
    lua_error(L);
  }
  checkTime(L);
}

void ScriptGuard::checkTime(lua_State* L) {
  if (!guard.armed) return;
  if (!guard.exceeded && Clock::now() < guard.deadline) return;
  overrun(L);
}

void ScriptGuard::creditHostTime(double seconds) {
  if (!guard.armed || guard.exceeded || seconds <= 0) return;
  const double credit = std::min(seconds, std::max(0.0, hostAllowance - guard.credited));
  guard.credited += credit;
  guard.deadline += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(credit));
}

int ScriptGuard::enterFunction(lua_State* L) {
  // Called from a stub in front of a library function: the position worth naming is the stub's caller.
  enter(L, 2);
  return 0;
}

bool ScriptGuard::memoryExceeded() { return guard.refused; }
std::size_t ScriptGuard::memoryInUse() { return guard.used; }
std::size_t ScriptGuard::memoryPeak() { return guard.peak; }

std::string ScriptGuard::memoryMessage() {
  return std::string(MEMORY_MESSAGE) + " (" + std::to_string(memoryLimit >> 20) + " MiB)";
}
