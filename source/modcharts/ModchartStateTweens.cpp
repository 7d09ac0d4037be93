// The functions on the game's window, and the tweens of the cameras and actors.
#include <algorithm>
#include <climits>

#include "framework/Ease.h"
#include "framework/G.h"
#include "framework/Trace.h"
#include "framework/Tween.h"
#include "gameplay/PlayState.h"
#include "modcharts/ModchartState.h"

namespace {

using V = fw::Value;
using Call = ModchartState::Call;

// Saturates instead of wrapping: 5000000000 from a script becomes 2147483647, where a plain cast
// would give 705032704, an unrelated position.
int clampInt(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

platform::Window& window() {
  if (!fw::G::game) throw ScriptError("there is no game window");
  return fw::G::game->window();
}

// A window position a script asks for, moved as little as needed to leave the title bar and 100
// pixels of the window on a display: a script never moves the game out of the player's reach.
void reachable(platform::Window& w, int& x, int& y) {
  // x and y are both input and result. The size read here is the window's current one, so the
  // correction has to be run again after a resize.
  int width = 0, height = 0;
  w.size(width, height);
  platform::keepReachable(x, y, width, height, w.titleBarHeight(), w.displayAreas());
}

enum class Target { Camera, Hud, Actor };

// The order of the properties is the order in which the script passes their target values.
struct TweenKind {
  const char* name;
  Target target;
  // The tweened properties; true where the target value is an integer.
  std::vector<std::pair<const char*, bool>> properties;
};

// Runs the script function a finished tween names, on the host that started it and no other.
void complete(std::uint64_t generation, const std::string& function, const std::string& argument) {
  if (function.empty()) return;
  ModchartState* host = ModchartState::runningHost();
  // A tween can finish after its script has ended. Comparing generations keeps a newer host from
  // being called with a function name meant for the old one.
  if (!host || host->generation() != generation || !host->running()) return;
  host->callLua(function, {argument});
}

// Reads the arguments left to right: an id if the target is an actor, one target value per
// property, the duration, then an optional function name. For tweenPosXAngle that is id 0, x 1,
// angle 2, duration 3, name 4; for tweenCameraPos it is x 0, y 1, duration 2, name 3.
void startTween(Call& c, const TweenKind& kind, fw::EaseFunction ease) {
  std::size_t next = 0;
  fw::Ref<fw::Reflectable> target;
  std::string completionArgument = "camera";
  switch (kind.target) {
    case Target::Camera:
      c.host.play();
      target = fw::G::camera;
      if (!target) throw ScriptError(c.name + ": there is no game camera");
      break;
    case Target::Hud:
      target = c.host.play().camHUD;
      if (!target) throw ScriptError(c.name + ": the play screen has no HUD camera");
      break;
    case Target::Actor: {
      // The completion function receives the id as the script wrote it, so one function can serve
      // several actors. Camera and HUD tweens both pass "camera".
      completionArgument = c.text(0).value_or("");
      target = c.host.requireActor(c.name, c.id(0));
      next = 1;
      break;
    }
  }
  std::vector<std::pair<std::string, double>> values;
  for (const auto& [property, integral] : kind.properties) {
    // Checked before the tween is created, so a missing property raises the error with nothing
    // started.
    if (!target->hasProperty(property)) {
      throw ScriptError(c.name + ": " + (kind.target == Target::Actor ? c.id(0) : std::string("camera")) +
                        " has no property " + property);
    }
    values.emplace_back(property, integral ? static_cast<double>(c.integer(next)) : c.number(next));
    ++next;
  }
  const float duration = static_cast<float>(c.number(next));
  const std::string onComplete = c.text(next + 1).value_or("");
  fw::TweenOptions options;
  options.ease = ease;
  // Captured by value, because the locals of this function are gone when the tween finishes. The
  // generation is kept instead of a pointer to the host, which may no longer exist by then.
  options.onComplete = [generation = c.host.generation(), onComplete, completionArgument](fw::Tween&) {
    complete(generation, onComplete, completionArgument);
  };
  fw::Tween::tween(target, std::move(values), duration, options);
}

}  // namespace

void ModchartState::addWindowFunctions(std::vector<HostEntry>& l) {
  l.push_back({"setWindowPos", [](Call& c) -> V {
                 platform::Window& w = window();
                 int x = 0, y = 0;
                 w.position(x, y);
                 x = clampInt(c.integer(0));
                 reachable(w, x, y);
                 w.move(x, y);
                 // The first move went sideways at the current y. x is read from the argument
                 // again because reachable may have changed it for that step, and the final
                 // correction has to start from what the script asked for.
                 x = clampInt(c.integer(0));
                 y = clampInt(c.integer(1));
                 reachable(w, x, y);
                 w.move(x, y);
                 return nullptr;
               }});
  l.push_back({"getWindowX", [](Call&) -> V {
                 int x = 0, y = 0;
                 window().position(x, y);
                 return x;
               }});
  l.push_back({"getWindowY", [](Call&) -> V {
                 int x = 0, y = 0;
                 window().position(x, y);
                 return y;
               }});
  l.push_back({"resizeWindow", [](Call& c) -> V {
                 const std::int64_t width = c.integer(0), height = c.integer(1);
                 // A window needs both sides; a side of 0 or less is no size to resize to.
                 if (width <= 0 || height <= 0) return nullptr;
                 platform::Window& w = window();
                 // No larger than the largest display, and where the player can still reach it.
                 int maxWidth = 1, maxHeight = 1;
                 for (const platform::DisplayArea& d : w.displayAreas()) {
                   // The two maxima are taken separately and may come from different displays:
                   // 1920x1080 and 1080x1920 with a 30 pixel title bar allow 1920 by 1890.
                   // Starting at 1 keeps the limits positive if no display is listed.
                   maxWidth = std::max(maxWidth, d.width);
                   maxHeight = std::max(maxHeight, d.height - w.titleBarHeight());
                 }
                 w.resize(static_cast<int>(std::min<std::int64_t>(width, maxWidth)),
                          static_cast<int>(std::min<std::int64_t>(height, std::max(1, maxHeight))));
                 int x = 0, y = 0;
                 w.position(x, y);
                 const int oldX = x, oldY = y;
                 reachable(w, x, y);
                 // The new size can put the old position out of reach; the window moves only if
                 // the correction changed something.
                 if (x != oldX || y != oldY) w.move(x, y);
                 return nullptr;
               }});
  l.push_back({"getScreenWidth", [](Call&) -> V {
                 int width = 0, height = 0;
                 window().displaySize(width, height);
                 return width;
               }});
  l.push_back({"getScreenHeight", [](Call&) -> V {
                 int width = 0, height = 0;
                 window().displaySize(width, height);
                 return height;
               }});
  l.push_back({"getWindowWidth", [](Call&) -> V {
                 int width = 0, height = 0;
                 window().size(width, height);
                 return width;
               }});
  l.push_back({"getWindowHeight", [](Call&) -> V {
                 int width = 0, height = 0;
                 window().size(width, height);
                 return height;
               }});
}

void ModchartState::addTweenFunctions(std::vector<HostEntry>& l) {
  // Static because the registered functions keep references to these elements after this function
  // has returned. Ten kinds times three variants give thirty functions, for example
  // tweenHudZoomOut with cubeOut.
  static const std::vector<TweenKind> kinds = {
      {"CameraPos", Target::Camera, {{"x", true}, {"y", true}}},
      {"CameraAngle", Target::Camera, {{"angle", false}}},
      {"CameraZoom", Target::Camera, {{"zoom", false}}},
      {"HudPos", Target::Hud, {{"x", true}, {"y", true}}},
      {"HudAngle", Target::Hud, {{"angle", false}}},
      {"HudZoom", Target::Hud, {{"zoom", false}}},
      {"Pos", Target::Actor, {{"x", true}, {"y", true}}},
      {"PosXAngle", Target::Actor, {{"x", true}, {"angle", false}}},
      {"PosYAngle", Target::Actor, {{"y", true}, {"angle", false}}},
      {"Angle", Target::Actor, {{"angle", true}}},
  };
  static const TweenKind fade = {"Fade", Target::Actor, {{"alpha", false}}};
  const std::pair<const char*, fw::EaseFunction> variants[] = {
      {"", fw::ease::linear}, {"Out", fw::ease::cubeOut}, {"In", fw::ease::cubeIn}};
  for (const auto& [suffix, ease] : variants) {
    for (const TweenKind& kind : kinds) {
      // kind refers into the static table, but ease is copied because variants is a local array.
      l.push_back({std::string("tween") + kind.name + suffix, [&kind, ease = ease](Call& c) -> V {
                     startTween(c, kind, ease);
                     return nullptr;
                   }});
    }
  }
  // Fade in and fade out differ only in their curve: both take alpha to the value the script
  // passes, so tweenFadeIn with a target of 0 ends at alpha 0.
  l.push_back({"tweenFadeIn", [](Call& c) -> V {
                 startTween(c, fade, fw::ease::circIn);
                 return nullptr;
               }});
  l.push_back({"tweenFadeOut", [](Call& c) -> V {
                 startTween(c, fade, fw::ease::circOut);
                 return nullptr;
               }});
}
