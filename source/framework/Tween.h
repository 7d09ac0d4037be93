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

enum class TweenType { ONESHOT = 8, PERSIST = 1, LOOPING = 2, PINGPONG = 4, BACKWARD = 16 };

class Tween;

struct TweenOptions {
  TweenType type = TweenType::ONESHOT;
  EaseFunction ease = nullptr;  // null = linear
  float startDelay = 0;
  float loopDelay = 0;
  std::function<void(Tween&)> onStart, onUpdate, onComplete;
};

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;

  // Tweens each named property of target from its value now to the given value.
  static Ref<Tween> tween(const Ref<Reflectable>& target, std::vector<std::pair<std::string, double>> values,
                          float duration = 1, TweenOptions options = {});
  static Ref<Tween> num(float from, float to, float duration = 1, TweenOptions options = {},
                        std::function<void(float)> update = {});
  static Ref<Tween> color(const Ref<Sprite>& sprite, float duration, Color from, Color to, TweenOptions options = {});
  static Ref<Tween> angle(const Ref<Sprite>& sprite, float from, float to, float duration = 1,
                          TweenOptions options = {});
  // Cancels every tween of the manager on that target.
  static void cancelTweensOf(const Reflectable* target);

  void cancel();
  bool active = true;
  bool finished = false;
  float duration = 0;
  float percent() const;  // 0..1 of the current run
  float scale = 0;        // eased progress
  int executions = 0;
  TweenOptions options;

  // Advances by elapsed seconds; returns false once the tween is done and can be dropped.
  virtual bool step(float elapsed);
  const Reflectable* targetPointer() const { return targetRaw_; }

 protected:
  virtual void apply() = 0;     // writes the values for `scale`
  virtual bool targetGone() const { return false; }
  virtual void begin() {}       // reads start values when the run starts
  float time_ = 0;
  float delay_ = 0;
  bool started_ = false;
  bool backward_ = false;
  const Reflectable* targetRaw_ = nullptr;
  friend class TweenManager;
};

// G::tweens: the running tweens, stepped once per game step; cleared on state switch.
class TweenManager {
 public:
  Ref<Tween> add(Ref<Tween> tween);
  void update(float elapsed);
  void clear();
  void cancelTweensOf(const Reflectable* target);
  std::size_t size() const { return tweens_.size(); }

 private:
  std::vector<Ref<Tween>> tweens_;
};

}  // namespace fw
