#pragma once
// The host of a song's script: one Lua state, its globals, the hooks the play screen calls and the
// functions scripts may call. At most one state is open in the process; a host acts only on the play
// screen that made it, and only while that screen is the live one.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/Game.h"
#include "framework/Reflect.h"
#include "framework/Sprite.h"
#include "framework/Value.h"
#include "gameplay/SongScript.h"
#include "modcharts/ScriptValue.h"

struct lua_State;
class PlayState;

class ModchartState : public SongScript {
 public:
  // One call of a host function: the script's arguments, already converted, fitted by type on reading.
  struct Call {
    const std::string& name;
    const std::vector<fw::Value>& args;
    ModchartState& host;
    const fw::Value& arg(std::size_t i) const;
    std::int64_t integer(std::size_t i) const { return ScriptValue::toInt(arg(i)); }
    double number(std::size_t i) const { return ScriptValue::toFloat(arg(i)); }
    std::optional<std::string> text(std::size_t i) const { return ScriptValue::toText(arg(i)); }
    // The text, or "" when missing: ids and animation names that must name something.
    std::string id(std::size_t i) const { return text(i).value_or(""); }
    bool flag(std::size_t i) const { return ScriptValue::toBool(arg(i)); }
  };
  // A null result hands the script no value of its own (it then receives its last argument).
  using HostFunction = std::function<fw::Value(Call&)>;
  struct HostEntry {
    std::string name;
    HostFunction function;
  };

  ModchartState();
  ~ModchartState() override;
  ModchartState(const ModchartState&) = delete;
  ModchartState& operator=(const ModchartState&) = delete;

  static std::shared_ptr<ModchartState> createModchartState();
  // Closes this host's state. Does nothing once closed, after a failed start-up, or when a newer host
  // owns the open state.
  void die() override;
  // True while this host's state is open.
  bool running() const override;

  // Globals and hooks. All do nothing (getVar gives null) unless this host runs on its live play screen.
  void setVar(const std::string& name, const fw::Value& value) override;
  fw::Value getVar(const std::string& name, const std::string& type) override;
  void executeState(const std::string& name, const std::vector<fw::Value>& args) override;
  // The protected call of a global function: the engine's status code (0 on success) through convert.
  fw::Value callLua(const std::string& name, const std::vector<fw::Value>& args,
                    const std::optional<std::string>& type = std::nullopt);

  static fw::Value convert(const fw::Value& value, const std::optional<std::string>& type) {
    return ScriptValue::convert(value, type);
  }
  // The game object a script means by an id; null when nothing matches.
  fw::Ref<fw::Reflectable> getActorByName(const std::string& id);
  // A value field of the play screen by name; null when there is none (objects read as null).
  fw::Value getPropertyByName(const std::string& id);
  // The value on top of the stack as text (null for other kinds), popped.
  static std::optional<std::string> getLuaErrorMessage(lua_State* L);

  std::string makeLuaSprite(const std::string& image, const std::string& id, bool behind);
  void changeDadCharacter(const std::string& id);
  void changeBoyfriendCharacter(const std::string& id);

  // The open state, or null.
  static inline lua_State* lua = nullptr;
  // Sprites made by the script, by id. Weak: the play screen owns them (and this host while it runs).
  static inline std::map<std::string, std::weak_ptr<fw::Sprite>> luaSprites;

  // Settings. Wall-clock budgets of one script call, in seconds: the chunk's top-level code, and a
  // hook or tween completion. An overrun fails the call.
  static inline double chunkBudget = 1.0;
  static inline double hookBudget = 0.1;
  // The platform's modal message box; tests replace it.
  static inline std::function<void(const std::string& title, const std::string& text)> alert;
  // Where a script that cannot start sends the game: the main menu, once the front end sets it.
  static inline fw::StateFactory mainMenuState;
  // The settings above, which reset() puts back as declared; a setting added above is added here too.
  // The open state, the script's sprites and the hosts' bookkeeping belong to the running host: reset()
  // leaves them.
  static auto resettable() { return std::tie(chunkBudget, hookBudget, alert, mainMenuState); }
  static void reset();

  // Every host function, in registration order.
  static const std::vector<HostEntry>& hostFunctions();

  // The live play screen this host belongs to; throws ScriptError when it is gone.
  PlayState& play() const;
  // The actor, or a script error naming the id when nothing matches.
  fw::Ref<fw::Reflectable> requireActor(const std::string& function, const std::string& id);
  // Which host a tween completion belongs to.
  std::uint64_t generation() const { return generation_; }
  static std::uint64_t runningGeneration() { return stateGeneration_; }
  static ModchartState* runningHost() { return runningHost_; }

 private:
  static void addSpriteFunctions(std::vector<HostEntry>& list);
  static void addHudFunctions(std::vector<HostEntry>& list);
  static void addNoteFunctions(std::vector<HostEntry>& list);
  static void addActorFunctions(std::vector<HostEntry>& list);
  static void addWindowFunctions(std::vector<HostEntry>& list);
  static void addTweenFunctions(std::vector<HostEntry>& list);

  bool start();
  void openLibraries();
  void publishGlobals();
  void registerFunctions();
  void publishStrumGlobals();
  void failStartUp(const std::string& message);
  bool live() const;
  // Runs the function on top (with its arguments above it) protected, under a time budget.
  int protectedCall(int argCount, int resultCount, double budget);
  void closeState();
  // True the first time a failure of this text is seen (a bounded number of texts are kept).
  bool reportOnce(const std::string& text);

  std::uint64_t generation_ = 0;
  PlayState* owner_ = nullptr;
  std::weak_ptr<PlayState> ownerRef_;
  // The script's sprites stay alive with the host, so an id taken off the screen still names its sprite.
  std::vector<fw::Ref<fw::Sprite>> sprites_;
  int callDepth_ = 0;
  bool closePending_ = false;
  std::vector<std::string> reportedErrors_;

  static inline std::uint64_t nextGeneration_ = 1;
  static inline std::uint64_t stateGeneration_ = 0;
  static inline ModchartState* runningHost_ = nullptr;
};
