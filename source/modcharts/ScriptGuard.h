#pragma once
// The bounds every script call runs under: a wall-clock budget, a memory limit of the script's state
// and a bound on how deep the C stack may grow while Lua and C call each other. One script state runs
// at a time, so the bounds are process-wide.
#include <cstddef>
#include <string>

struct lua_State;

class ScriptGuard {
 public:
  // Settings. Bytes the script's state may hold; an allocation past it fails inside Lua as "not enough
  // memory", and the call that met it then ends the script.
  static inline std::size_t memoryLimit = std::size_t(64) << 20;
  // Bytes the C stack may grow below the outermost script call before a re-entry fails with
  // "C stack overflow". Well inside the 1 MiB main-thread stack of Windows.
  static inline std::size_t cStackLimit = std::size_t(256) << 10;

  // Seconds of the game's own work inside host functions (loading a character, an image) that one
  // call may take beyond its budget: a hook that swaps both singers is not cut on a slow machine,
  // while a loop of such calls still ends.
  static inline double hostAllowance = 1.0;

  static constexpr const char* BUDGET_MESSAGE = "script time budget exceeded";
  static constexpr const char* STACK_MESSAGE = "C stack overflow";
  static constexpr const char* MEMORY_MESSAGE = "script memory limit exceeded";

  // A state whose every allocation goes through the limit, with the count hook set. Null when even
  // the state cannot be had.
  static lua_State* newState();
  // Closes the state and gives its memory back to the system.
  static void close(lua_State* L);

  // The outermost script call begins: budget of that many seconds, memory limit enforced, stack
  // depth measured from here. Nested calls keep the outer bounds.
  static void arm(lua_State* L, double seconds);
  static void disarm(lua_State* L);
  static bool armed();

  // For C functions that can re-enter Lua, at their entry: a Lua error when the C stack is too deep
  // or the budget is spent, naming the position of that call level. Never returns then.
  static void enter(lua_State* L, int level = 1);
  // For host code that is about to call into Lua again (no Lua error may be raised there).
  static bool stackTooDeep();
  // For long loops in C: a Lua error once the budget is spent. Cheap; call it every few thousand steps.
  static void checkTime(lua_State* L);
  // A host function took this long: the deadline moves by it, within the host allowance.
  static void creditHostTime(double seconds);
  // Lua-callable form of enter, for the Lua stubs in front of library functions that re-enter.
  static int enterFunction(lua_State* L);

  // An allocation was refused during the current (or last) armed call.
  static bool memoryExceeded();
  // Bytes the script's state holds now, and the most it held since it was made.
  static std::size_t memoryInUse();
  static std::size_t memoryPeak();
  // The text of the memory refusal, with the limit.
  static std::string memoryMessage();
};
