#pragma once
// A script state with every standard library open: the engine's own, or with the bounded forms of
// the script host in place (and its memory limit), so the two can be compared.
#include <lua.hpp>

#include "modcharts/ScriptGuard.h"
#include "modcharts/ScriptLibrary.h"

struct LibraryState {
  lua_State* L;
  explicit LibraryState(bool bounded) : L(bounded ? ScriptGuard::newState() : luaL_newstate()) {
    luaL_openlibs(L);
    if (bounded) ScriptLibrary::bound(L);
  }
  ~LibraryState() { ScriptGuard::close(L); }
  LibraryState(const LibraryState&) = delete;
  LibraryState& operator=(const LibraryState&) = delete;
};
