#include "framework/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "framework/Callbacks.h"
#include "framework/G.h"
#include "framework/Sprite.h"
#include "framework/Trace.h"

namespace fw {
namespace {

constexpr int BACKWARD_FLAG = static_cast<int>(TweenType::BACKWARD);

// Gone: freed, or a framework object that was destroyed (it must not be written to any more).
template <typename T>
bool gone(const WeakRef<T>& target) {
  auto t = target.lock();
  if (!t) return true;
  const Basic* basic = dynamic_cast<const Basic*>(t.get());
  return basic && basic->destroyed();
}

// Named fields of a target, through its property table.
class VarTween : public Tween {
 public:
  VarTween(const Ref<Reflectable>& target, std::vector<std::pair<std::string, double>> values)
      : target_(target), values_(std::move(values)) {
    targetRaw_ = target.get();
  }

 protected:
  bool targetGone() const override { return gone(target_); }
  void begin() override {
    auto target = target_.lock();
    if (!target) return;
    fields_.clear();
    for (const auto& [name, to] : values_) {
      // Resolved once: the tables are static, so the entry outlives the tween.
      const Property* property = target->properties().find(name);
      Value now = property ? property->get(*target) : Value();
      if (!property || !property->set || !now.is_number()) {
        FW_TRACE("error: cannot tween field ", name, ": ",
                 !property        ? "no such field"
                 : !property->set ? "read-only"
                                  : "not a number");
        continue;
      }
      fields_.push_back({property, now.get<double>(), to});
    }
  }
  void apply() override {
    auto target = target_.lock();
    if (!target) return;
    for (const auto& f : fields_) f.property->set(*target, Value(lerp(f.from, f.to, scale)));
  }

 private:
  struct Field {
    const Property* property;
    double from, to;
  };
  WeakRef<Reflectable> target_;
  std::vector<std::pair<std::string, double>> values_;
  std::vector<Field> fields_;
};

class NumTween : public Tween {
 public:
  NumTween(float from, float to, std::function<void(float)> update)
      : from_(from), to_(to), update_(std::move(update)) {}
  float value = 0;

 protected:
  void apply() override {
    value = static_cast<float>(lerp(from_, to_, scale));
    if (update_) update_(value);
  }

 private:
  float from_, to_;
  std::function<void(float)> update_;
};

class ColorTween : public Tween {
 public:
  ColorTween(const Ref<Sprite>& sprite, Color from, Color to) : sprite_(sprite), from_(from), to_(to) {
    targetRaw_ = sprite.get();
  }

 protected:
  bool targetGone() const override { return gone(sprite_); }
  void apply() override {
    auto sprite = sprite_.lock();
    if (!sprite) return;
    auto channel = [&](int shift) {
      double a = (from_ >> shift) & 0xFF, b = (to_ >> shift) & 0xFF;
      return static_cast<Color>(std::lround(std::clamp(lerp(a, b, scale), 0.0, 255.0)));
    };
    Color c = (channel(24) << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    sprite->color = c & 0xFFFFFF;
    sprite->setAlpha(static_cast<float>(color::alpha(c)) / 255.0f);
  }

 private:
  WeakRef<Sprite> sprite_;
  Color from_, to_;
};

class AngleTween : public Tween {
 public:
  AngleTween(const Ref<Sprite>& sprite, float from, float to) : sprite_(sprite), from_(from), to_(to) {
    targetRaw_ = sprite.get();
  }

 protected:
  bool targetGone() const override { return gone(sprite_); }
  void apply() override {
    if (auto sprite = sprite_.lock()) sprite->angle = static_cast<float>(lerp(from_, to_, scale));
  }

 private:
  WeakRef<Sprite> sprite_;
  float from_, to_;
};

template <typename T>
Ref<Tween> setUp(Ref<T> tween, float duration, TweenOptions options) {
  // Times that are no finite number would leave the tween waiting forever or make its values NaN: a
  // duration becomes 0 (the tween ends at its next update), a delay none.
  auto finite = [](float& seconds, const char* what) {
    if (std::isfinite(seconds)) return;
    FW_TRACE("error: tween ", what, " ", seconds, " is no finite number; using 0");
    seconds = 0;
  };
  finite(duration, "duration");
  finite(options.startDelay, "start delay");
  finite(options.loopDelay, "loop delay");
  tween->duration = duration;
  tween->options = std::move(options);
  return G::tweens.add(tween);
}

}  // namespace

Ref<Tween> Tween::tween(const Ref<Reflectable>& target, std::vector<std::pair<std::string, double>> values,
                        float duration, TweenOptions options) {
  return setUp(std::make_shared<VarTween>(target, std::move(values)), duration, std::move(options));
}

Ref<Tween> Tween::num(float from, float to, float duration, TweenOptions options, std::function<void(float)> update) {
  return setUp(std::make_shared<NumTween>(from, to, std::move(update)), duration, std::move(options));
}

Ref<Tween> Tween::color(const Ref<Sprite>& sprite, float duration, Color from, Color to, TweenOptions options) {
  return setUp(std::make_shared<ColorTween>(sprite, from, to), duration, std::move(options));
}

Ref<Tween> Tween::angle(const Ref<Sprite>& sprite, float from, float to, float duration, TweenOptions options) {
  return setUp(std::make_shared<AngleTween>(sprite, from, to), duration, std::move(options));
}

void Tween::cancelTweensOf(const Reflectable* target) { G::tweens.cancelTweensOf(target); }

void Tween::cancel() {
  cancelled_ = true;
  active = false;
}

float Tween::percent() const {
  if (!started_) return 0;
  if (duration <= 0) return finished ? 1.0f : 0.0f;
  return std::clamp((time_ - delay_) / duration, 0.0f, 1.0f);
}

void Tween::call(const std::function<void(Tween&)>& fn, const char* what) {
  if (fn) callGuarded("tween ", what, [&] { fn(*this); });
}

bool Tween::step(float elapsed) {
  if (cancelled_) return false;
  if (targetGone()) {
    cancel();
    return false;
  }
  if (!active) return true;  // paused, or a PERSIST tween that has finished
  if (!started_ && executions == 0) backward_ = (static_cast<int>(options.type) & BACKWARD_FLAG) != 0;
  // The callbacks below may drop the last outside reference.
  auto self = shared_from_this();
  time_ += elapsed;
  delay_ = executions > 0 ? options.loopDelay : options.startDelay;
  if (time_ < delay_) return true;
  if (!started_) {
    started_ = true;
    begin();
    call(options.onStart, "start");
    if (cancelled_) return false;
  }
  // A run of no length ends at its first update (no division by zero).
  float t = duration > 0 ? (time_ - delay_) / duration : 1;
  const bool done = t >= 1;
  if (done) {
    scale = 1;  // exactly the end values, whatever the ease gives near 1
  } else {
    scale = options.ease ? options.ease(t) : t;
  }
  if (backward_) scale = 1 - scale;
  finished = done;
  apply();
  call(options.onUpdate, "update");
  if (cancelled_) return false;
  if (!done) return true;

  ++executions;
  call(options.onComplete, "complete");
  if (cancelled_) return false;
  const int type = static_cast<int>(options.type) & ~BACKWARD_FLAG;
  if (type == static_cast<int>(TweenType::PERSIST)) {
    active = false;
    return true;
  }
  // A looping tween of no length would complete every step; it completes once, as a one-shot.
  if (duration <= 0 ||
      (type != static_cast<int>(TweenType::LOOPING) && type != static_cast<int>(TweenType::PINGPONG))) {
    return false;
  }
  if (type == static_cast<int>(TweenType::PINGPONG)) backward_ = !backward_;
  // The next run starts where this one overshot, so loops do not drift with the frame time.
  float carry = time_ - delay_ - duration;
  time_ = std::fmod(std::max(carry, 0.0f), duration);
  finished = false;
  return true;
}

Ref<Tween> TweenManager::add(Ref<Tween> tween) {
  if (tween && std::find(tweens_.begin(), tweens_.end(), tween) == tweens_.end()) tweens_.push_back(tween);
  return tween;
}

void TweenManager::update(float elapsed) {
  // Tweens started by callbacks join the list and run from the next step.
  auto running = tweens_;
  for (auto& tween : running) {
    if (!tween->step(elapsed)) tweens_.erase(std::remove(tweens_.begin(), tweens_.end(), tween), tweens_.end());
  }
}

void TweenManager::clear() {
  auto old = std::move(tweens_);
  tweens_.clear();
  for (auto& tween : old) tween->cancel();
}

void TweenManager::cancelTweensOf(const Reflectable* target) {
  if (!target) return;
  for (auto& tween : tweens_)
    if (tween->targetPointer() == target) tween->cancel();
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Ref<Tween>& t) { return t->cancelled(); }),
                tweens_.end());
}

}  // namespace fw
