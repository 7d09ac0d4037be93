#pragma once
// The standard library functions of a script state that could run long in one call or re-enter Lua
// from C, replaced by bounded forms: pattern matching (string.find, match, gmatch, gsub) and
// table.sort check the call's time budget as they go, and every library function that can call back
// into Lua checks the C stack's depth first. The rest of the library keeps its own behaviour:
// string.rep and table.concat do work in proportion to the memory they fill, which the state's limit
// bounds.
struct lua_State;

class ScriptLibrary {
 public:
  // On a state whose libraries are open (base, table, string, os): installs the bounded forms and
  // drops newproxy, whose __gc finalizers run with the count hook off.
  static void bound(lua_State* L);

  // The replacements themselves, as Lua C functions (tests compare them with the engine's own).
  static int find(lua_State* L);
  static int match(lua_State* L);
  static int gmatch(lua_State* L);
  static int gsub(lua_State* L);
  static int sort(lua_State* L);
};
