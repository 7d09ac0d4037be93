#pragma once
// Tweens of named fields (through the property tables), numbers, colours and angles. A tween holds its
// target weakly: once the target is gone the tween cancels itself without completing.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/Basic.h"
#include "framework/Ease.h"
#include "framework/Math.h"

namespace fw {

class Sprite;

// BACKWARD may be or-ed with another type: the tween runs from its end values to its start values.
enum class TweenType { ONESHOT = 8, PERSIST = 1, LOOPING = 2, PINGPONG = 4, BACKWARD = 16 };
constexpr TweenType operator|(TweenType a, TweenType b) { return static_cast<TweenType>(int(a) | int(b)); }

class Tween;

struct TweenOptions {
  TweenType type = TweenType::ONESHOT;
  EaseFunction ease = nullptr;  // null = linear
  float startDelay = 0;         // seconds before the first run
  float loopDelay = 0;          // seconds before each later run (looping, ping-pong)
  std::function<void(Tween&)> onStart, onUpdate, onComplete;
};

class TweenManager;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;

  // Tweens each named property of target from its value when the run starts to the given value.
  static Ref<Tween> tween(const Ref<Reflectable>& target, std::vector<std::pair<std::string, double>> values,
                          float duration = 1, TweenOptions options = {});
  static Ref<Tween> num(float from, float to, float duration = 1, TweenOptions options = {},
                        std::function<void(float)> update = {});
  // Tint (RGB) and alpha (the colour's alpha channel) of the sprite.
  static Ref<Tween> color(const Ref<Sprite>& sprite, float duration, Color from, Color to, TweenOptions options = {});
  static Ref<Tween> angle(const Ref<Sprite>& sprite, float from, float to, float duration = 1,
                          TweenOptions options = {});
  // Cancels every tween of the manager on that target.
  static void cancelTweensOf(const Reflectable* target);

  void cancel();          // stops at once; no completion runs
  bool active = true;     // false pauses it
  bool finished = false;  // the run reached its end (a PERSIST tween stays finished until dropped)
  float duration = 0;
  float percent() const;  // 0..1 of the current run
  float scale = 0;        // eased progress
  int executions = 0;     // completed runs
  TweenOptions options;
  bool cancelled() const { return cancelled_; }

  // Advances by elapsed seconds; returns false once the tween is done and can be dropped.
  virtual bool step(float elapsed);
  const Reflectable* targetPointer() const { return targetRaw_; }

 protected:
  virtual void apply() = 0;  // writes the values for `scale`
  virtual bool targetGone() const { return false; }
  virtual void begin() {}  // reads start values when the first run starts
  // a + (b - a) * s that lands exactly on a and b at the ends.
  static double lerp(double a, double b, double s) { return s == 1 ? b : s == 0 ? a : a + (b - a) * s; }
  float time_ = 0;
  float delay_ = 0;
  bool started_ = false;
  bool backward_ = false;
  bool cancelled_ = false;
  const Reflectable* targetRaw_ = nullptr;
  friend class TweenManager;

 private:
  void call(const std::function<void(Tween&)>& fn, const char* what);
};

// G::tweens: the running tweens, stepped once per game step; cleared on state switch.
class TweenManager {
 public:
  Ref<Tween> add(Ref<Tween> tween);
  void update(float elapsed);
  void clear();  // cancels everything, no completions
  void cancelTweensOf(const Reflectable* target);
  std::size_t size() const { return tweens_.size(); }

 private:
  std::vector<Ref<Tween>> tweens_;
};

}  // namespace fw
