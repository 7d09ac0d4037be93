// The script host's lifecycle: a sandboxed state with the JIT off, the script loaded as text under a
// time budget, the globals, the hooks and the dispatch of script calls into host functions.
#include "modcharts/ModchartState.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include <lua.hpp>

#include "core/Conductor.h"
#include "core/Paths.h"
#include "core/StaticDefaults.h"
#include "core/Song.h"
#include "framework/G.h"
#include "framework/Trace.h"
#include "gameplay/PlaySettings.h"
#include "gameplay/PlayState.h"
#include "modcharts/ScriptGuard.h"
#include "modcharts/ScriptLibrary.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"

#include "core/LoadingState.h"
#include "menus/MainMenuState.h"

namespace {

// os.date with its format checked first: conversions outside the C89 set are refused, not handed to
// the C library (where some are undefined).
int checkedDate(lua_State* L) {
  std::size_t len = 0;
  const char* format = luaL_optlstring(L, 1, "%c", &len);
  for (std::size_t i = 0; i < len; ++i) {
    if (format[i] != '%') continue;
    if (i + 1 >= len || !std::strchr("aAbBcdHIjmMpSUwWxXyYZ%", format[i + 1])) {
      return luaL_error(L, "bad argument #1 to 'date' (invalid conversion specifier '%%%s')",
                        i + 1 < len ? std::string(1, format[i + 1]).c_str() : "");
    }
    ++i;
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

bool isBinaryChunk(const char* data, std::size_t len) { return len > 0 && data[0] == 27; }

// loadstring(text [, chunkname]): text only.
int textLoadString(lua_State* L) {
  std::size_t len = 0;
  const char* text = luaL_checklstring(L, 1, &len);
  const char* chunkName = luaL_optstring(L, 2, text);
  if (isBinaryChunk(text, len) || luaL_loadbufferx(L, text, len, chunkName, "t") != 0) {
    if (isBinaryChunk(text, len)) lua_pushstring(L, "attempt to load a binary chunk");
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
  }
  return 1;
}

// load(text or function [, chunkname [, mode [, env]]]): text only, whatever the mode asks.
int textLoad(lua_State* L) {
  // A reader function is called back from here.
  ScriptGuard::enter(L);
  std::string text;
  if (lua_type(L, 1) == LUA_TSTRING) {
    std::size_t len = 0;
    const char* data = lua_tolstring(L, 1, &len);
    text.assign(data, len);
  } else {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    for (;;) {
      lua_pushvalue(L, 1);
      lua_call(L, 0, 1);
      if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        break;
      }
      if (lua_type(L, -1) != LUA_TSTRING) return luaL_error(L, "reader function must return a string");
      std::size_t len = 0;
      const char* piece = lua_tolstring(L, -1, &len);
      if (len == 0) {
        lua_pop(L, 1);
        break;
      }
      text.append(piece, len);
      lua_pop(L, 1);
    }
  }
  const char* chunkName = luaL_optstring(L, 2, "=(load)");
  int status = 0;
  if (isBinaryChunk(text.data(), text.size())) {
    lua_pushstring(L, "attempt to load a binary chunk");
    status = LUA_ERRSYNTAX;
  } else {
    status = luaL_loadbufferx(L, text.data(), text.size(), chunkName, "t");
  }
  if (status != 0) {
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
  }
  if (!lua_isnoneornil(L, 4)) {
    lua_pushvalue(L, 4);
    lua_setfenv(L, -2);
  }
  return 1;
}

void openLibrary(lua_State* L, lua_CFunction open, const char* name) {
  lua_pushcfunction(L, open);
  lua_pushstring(L, name);
  lua_call(L, 1, 0);
}

void rawSetGlobal(lua_State* L, const char* name) {
  // Value on top. Raw, so a script's metatable on its globals runs no code outside a protected call.
  lua_pushstring(L, name);
  lua_insert(L, -2);
  lua_rawset(L, LUA_GLOBALSINDEX);
}

void rawGetGlobal(lua_State* L, const std::string& name) {
  lua_pushlstring(L, name.data(), name.size());
  lua_rawget(L, LUA_GLOBALSINDEX);
}

double numberOf(const fw::Value& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  return 0;
}

// Dispatch of every host function: the closure's upvalue is its registry entry. No C++ object with a
// destructor lives in the frame that raises the script error, and no C++ exception leaves it.
int dispatchInner(lua_State* L, const ModchartState::HostEntry& entry, std::string& error) {
  const int count = lua_gettop(L);
  try {
    if (count > 5) throw ScriptError("> 5 arguments is not supported");
    ModchartState* host = ModchartState::runningHost();
    if (!host) throw ScriptError(entry.name + ": the script host is closed");
    std::vector<fw::Value> args;
    args.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) args.push_back(ScriptValue::fromLua(L, i));
    ModchartState::Call call{entry.name, args, *host};
    const auto started = std::chrono::steady_clock::now();
    fw::Value result = entry.function(call);
    ScriptGuard::creditHostTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    if (!result.is_null()) {
      ScriptValue::push(L, result);
      return 1;
    }
    // No result: the script receives what is then on top of its call, the last argument (nil without).
    if (count == 0) lua_pushnil(L);
    return 1;
  } catch (const std::exception& e) {
    // Only our own exceptions: an error the engine raises inside must go on unwinding as it is.
    error = e.what();
  }
  return -1;
}

int dispatch(lua_State* L) {
  const auto* entry = static_cast<const ModchartState::HostEntry*>(lua_touserdata(L, lua_upvalueindex(1)));
  if (!entry) return 0;
  // Host functions may call back into the script.
  ScriptGuard::enter(L);
  int results = 0;
  {
    std::string error;
    results = dispatchInner(L, *entry, error);
    if (results < 0) lua_pushlstring(L, error.data(), error.size());
  }
  if (results < 0) return lua_error(L);
  return results;
}

}  // namespace

namespace {
const StaticDefaults declaredSettings(ModchartState::resettable());
}  // namespace

void ModchartState::reset() { declaredSettings.restore(); }

const fw::Value& ModchartState::Call::arg(std::size_t i) const {
  static const fw::Value missing;
  return i < args.size() ? args[i] : missing;
}

ModchartState::ModchartState() : generation_(nextGeneration_++) {
  if (!alert) alert = [](const std::string& title, const std::string& text) { platform::showMessageBox(title, text); };
  if (!mainMenuState) mainMenuState = [] { return std::make_shared<MainMenuState>(); };
  owner_ = PlayState::instance.get();
  ownerRef_ = PlayState::instance;
  if (!start()) return;
}

ModchartState::~ModchartState() {
  if (running()) closeState();
}

std::shared_ptr<ModchartState> ModchartState::createModchartState() { return std::make_shared<ModchartState>(); }

std::shared_ptr<SongScript> SongScript::create() { return ModchartState::createModchartState(); }

bool ModchartState::start() {
  FW_TRACE("opening a lua state (because we are cool :))");
  // One state in the process: a state left open by an earlier host is closed first.
  if (lua) {
    if (runningHost_) {
      runningHost_->closeState();
    } else {
      lua_close(lua);
      lua = nullptr;
    }
  }
  luaSprites.clear();

  lua_State* L = ScriptGuard::newState();
  if (!L) {
    failStartUp("cannot create a Lua state");
    return false;
  }
  lua = L;
  stateGeneration_ = generation_;
  runningHost_ = this;
  openLibraries();
  FW_TRACE("Lua version: ", LUA_VERSION);
  FW_TRACE("LuaJIT version: ", LUAJIT_VERSION);

  const std::string folder = PlayState::songFolder();
  const std::string path = Paths::lua(folder + "/modchart");
  std::optional<std::string> source;
  if (platform::fs::isSafeName(folder)) source = platform::fs::readFile(path);
  if (!source) {
    failStartUp("cannot open " + path);
    return false;
  }
  const std::string chunkName = "@data/" + folder + "/modchart.lua";
  int status = 0;
  if (isBinaryChunk(source->data(), source->size())) {
    lua_pushstring(L, (chunkName.substr(1) + ": attempt to load a binary chunk").c_str());
    status = LUA_ERRSYNTAX;
  } else {
    // Compiled under the memory limit too (the parser is protected: a refusal is its error).
    ScriptGuard::arm(L, chunkBudget);
    status = luaL_loadbufferx(L, source->data(), source->size(), chunkName.c_str(), "t");
    ScriptGuard::disarm(L);
  }
  if (status == 0 && !ScriptGuard::memoryExceeded()) status = protectedCall(0, LUA_MULTRET, chunkBudget);
  if (status != 0 || ScriptGuard::memoryExceeded()) {
    std::optional<std::string> message = status != 0 && lua_gettop(L) > 0 ? getLuaErrorMessage(L) : std::nullopt;
    // A chunk that caught the refusal and went on still met the limit.
    if (ScriptGuard::memoryExceeded())
      message = message.value_or("not enough memory") + "\n" + ScriptGuard::memoryMessage();
    failStartUp(message.value_or("null"));
    return false;
  }
  lua_settop(L, 0);
  publishGlobals();
  registerFunctions();
  publishStrumGlobals();
  return true;
}

void ModchartState::openLibraries() {
  lua_State* L = lua;
  openLibrary(L, luaopen_base, "");
  openLibrary(L, luaopen_table, LUA_TABLIBNAME);
  openLibrary(L, luaopen_string, LUA_STRLIBNAME);
  openLibrary(L, luaopen_math, LUA_MATHLIBNAME);
  openLibrary(L, luaopen_bit, LUA_BITLIBNAME);
  openLibrary(L, luaopen_os, LUA_OSLIBNAME);

  // os: the clock and dates only.
  lua_getglobal(L, LUA_OSLIBNAME);
  const int fullOs = lua_gettop(L);
  lua_createtable(L, 0, 4);
  for (const char* name : {"clock", "time", "difftime"}) {
    lua_getfield(L, fullOs, name);
    lua_setfield(L, -2, name);
  }
  lua_getfield(L, fullOs, "date");
  lua_pushcclosure(L, checkedDate, 1);
  lua_setfield(L, -2, "date");
  rawSetGlobal(L, LUA_OSLIBNAME);
  lua_pop(L, 1);

  // No files from a script, and code only as text.
  for (const char* name : {"dofile", "loadfile", "require", "module"}) {
    lua_pushnil(L);
    rawSetGlobal(L, name);
  }
  lua_pushcfunction(L, textLoad);
  rawSetGlobal(L, "load");
  lua_pushcfunction(L, textLoadString);
  rawSetGlobal(L, "loadstring");
  ScriptLibrary::bound(L);
  lua_settop(L, 0);
}

void ModchartState::publishGlobals() {
  PlayState* screen = PlayState::instance.get();
  const fw::Camera* hud = screen ? screen->camHUD.get() : nullptr;
  const fw::Camera* game = fw::G::camera.get();
  const double speed = PlaySettings::noteSpeed();
  const std::vector<std::pair<const char*, double>> globals = {
      {"difficulty", PlayState::storyDifficulty},
      {"bpm", Conductor::bpm},
      {"scrollspeed", speed},
      {"fpsCap", PlaySettings::number("fpsCap").value_or(0)},
      {"downscroll", PlaySettings::downscroll() ? 1 : 0},
      {"curStep", 0},
      {"curBeat", 0},
      {"crochet", Conductor::stepCrochet},
      {"safeZoneOffset", Conductor::safeZoneOffset},
      {"hudZoom", hud ? hud->zoom() : 0},
      {"cameraZoom", game ? game->zoom() : 0},
      {"cameraAngle", game ? game->angle : 0},
      {"camHudAngle", hud ? hud->angle : 0},
      {"followXOffset", 0},
      {"followYOffset", 0},
      {"showOnlyStrums", 0},
      {"strumLine1Visible", 1},
      {"strumLine2Visible", 1},
      {"screenWidth", fw::G::width},
      {"screenHeight", fw::G::height},
      {"windowWidth", fw::G::width},
      {"windowHeight", fw::G::height},
      {"hudWidth", hud ? hud->width : 0},
      {"hudHeight", hud ? hud->height : 0},
      {"mustHit", 0},
      {"strumLineY", screen && screen->strumLine ? screen->strumLine->y : 0},
  };
  for (const auto& [name, value] : globals) {
    lua_pushnumber(lua, value);
    rawSetGlobal(lua, name);
  }
}

void ModchartState::registerFunctions() {
  for (const HostEntry& entry : hostFunctions()) {
    lua_pushlightuserdata(lua, const_cast<HostEntry*>(&entry));
    lua_pushcclosure(lua, dispatch, 1);
    rawSetGlobal(lua, entry.name.c_str());
  }
}

void ModchartState::publishStrumGlobals() {
  if (!PlayState::strumLineNotes) return;
  const auto& members = PlayState::strumLineNotes->members;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (!members[i]) continue;
    const fw::Sprite& receptor = *members[i];
    const std::string prefix = "defaultStrum" + std::to_string(i);
    FW_TRACE(receptor.x, " ", receptor.y, " ", receptor.angle, " | strum", i);
    const std::initializer_list<std::pair<const char*, float>> triple = {
        {"X", receptor.x}, {"Y", receptor.y}, {"Angle", receptor.angle}};
    for (const auto& [suffix, value] : triple) {
      lua_pushnumber(lua, std::floor(value));
      rawSetGlobal(lua, (prefix + suffix).c_str());
    }
    FW_TRACE("Adding strum", i);
  }
}

void ModchartState::failStartUp(const std::string& message) {
  if (alert) alert("Brev Engine Modcharts", "LUA COMPILE ERROR:\n" + message);
  closeState();
  if (mainMenuState) {
    LoadingState::loadAndSwitchState(mainMenuState(), false);
  } else {
    FW_TRACE("error: modchart failed to start and no main menu is set; the song plays without it");
  }
}

bool ModchartState::running() const { return lua && stateGeneration_ == generation_ && runningHost_ == this; }

bool ModchartState::live() const {
  if (!running()) return false;
  // A host only ever talks to the play screen that made it, while that screen is the live one.
  return owner_ && PlayState::instance.get() == owner_ && !ownerRef_.expired();
}

PlayState& ModchartState::play() const {
  if (!owner_ || PlayState::instance.get() != owner_ || ownerRef_.expired()) {
    throw ScriptError("the play screen of this script is gone");
  }
  return *PlayState::instance;
}

void ModchartState::die() {
  if (!running()) return;
  if (callDepth_ > 0) {
    // Closed once the running call has unwound.
    closePending_ = true;
    return;
  }
  closeState();
}

void ModchartState::closeState() {
  if (running()) {
    ScriptGuard::close(lua);
    lua = nullptr;
    runningHost_ = nullptr;
    stateGeneration_ = 0;
  }
  luaSprites.clear();
  sprites_.clear();
}

int ModchartState::protectedCall(int argCount, int resultCount, double seconds) {
  lua_State* L = lua;
  const bool outermost = callDepth_ == 0;
  if (!outermost && ScriptGuard::stackTooDeep()) {
    // Host code called back from a script, far down the C stack: the call fails as a script error.
    lua_settop(L, lua_gettop(L) - argCount - 1);
    lua_pushstring(L, ScriptGuard::STACK_MESSAGE);
    return LUA_ERRRUN;
  }
  if (outermost) ScriptGuard::arm(L, seconds);
  ++callDepth_;
  const int status = lua_pcall(L, argCount, resultCount, 0);
  --callDepth_;
  if (outermost) ScriptGuard::disarm(L);
  return status;
}

void ModchartState::setVar(const std::string& name, const fw::Value& value) {
  if (!live()) return;
  lua_pushnumber(lua, numberOf(value));
  rawSetGlobal(lua, name.c_str());
}

fw::Value ModchartState::getVar(const std::string& name, const std::string& type) {
  if (!live()) return nullptr;
  rawGetGlobal(lua, name);
  fw::Value value;
  try {
    value = ScriptValue::fromLua(lua, -1);
  } catch (const ScriptError& e) {
    // Globals are read every frame: each refusal is told once.
    const std::string text = "script global " + name + ": " + e.what();
    if (reportOnce(text)) FW_TRACE("error: ", text);
  }
  lua_pop(lua, 1);
  if (value.is_null()) return value;
  return convert(value, type);
}

void ModchartState::executeState(const std::string& name, const std::vector<fw::Value>& args) { callLua(name, args); }

fw::Value ModchartState::callLua(const std::string& name, const std::vector<fw::Value>& args,
                                 const std::optional<std::string>& type) {
  if (!live()) return nullptr;
  lua_State* L = lua;
  const int base = lua_gettop(L);
  rawGetGlobal(L, name);
  if (lua_type(L, -1) != LUA_TFUNCTION) {
    // A hook the script does not define fails quietly, as its call would.
    lua_settop(L, base);
    return convert(fw::Value(LUA_ERRRUN), type);
  }
  for (const fw::Value& arg : args) ScriptValue::push(L, arg);
  const int status = protectedCall(static_cast<int>(args.size()), 1, hookBudget);
  std::optional<std::string> message = getLuaErrorMessage(L);
  lua_settop(L, base);
  const bool outOfMemory = callDepth_ == 0 && ScriptGuard::memoryExceeded();
  if (status != 0 || outOfMemory) {
    const bool overrun = status != 0 && message && message->find(ScriptGuard::BUDGET_MESSAGE) != std::string::npos;
    const std::string text = status != 0 ? message.value_or("null") : "not enough memory";
    // Each distinct failure once per script: a hook failing every frame would flood the log.
    if (reportOnce(text) || overrun || outOfMemory) FW_TRACE("error: script call ", name, " failed: ", text);
    if (overrun) {
      FW_TRACE("error: the script overran its time budget and is shut; the song plays on");
      closePending_ = true;
    }
    if (outOfMemory) {
      FW_TRACE("error: ", ScriptGuard::memoryMessage(), ": the script is shut; the song plays on");
      closePending_ = true;
    }
  }
  if (closePending_ && callDepth_ == 0) {
    closePending_ = false;
    closeState();
  }
  return convert(fw::Value(status), type);
}

bool ModchartState::reportOnce(const std::string& text) {
  if (reportedErrors_.size() >= 64 ||
      std::find(reportedErrors_.begin(), reportedErrors_.end(), text) != reportedErrors_.end()) {
    return false;
  }
  reportedErrors_.push_back(text);
  return true;
}

bool SongScript::truthy(const fw::Value& value) {
  if (value.is_string()) return value.get_ref<const std::string&>() == "true";
  return ScriptValue::toInt(value) != 0;
}

double SongScript::number(const fw::Value& value) {
  if (value.is_number()) return value.get<double>();
  return numberOf(value);
}

std::optional<std::string> ModchartState::getLuaErrorMessage(lua_State* L) {
  std::optional<std::string> text;
  const int type = lua_type(L, -1);
  if (type == LUA_TSTRING || type == LUA_TNUMBER) {
    std::size_t len = 0;
    const char* data = lua_tolstring(L, -1, &len);
    text = std::string(data, len);
  }
  lua_pop(L, 1);
  return text;
}
