#pragma once
// Timers: call back after a time, a number of loops (0 = for ever).
#include <functional>
#include <memory>
#include <vector>

#include "framework/Basic.h"

namespace fw {

class TimerManager;

class Timer : public std::enable_shared_from_this<Timer> {
 public:
  using Callback = std::function<void(Timer&)>;
  // Starts a timer in G::timers (or the given manager).
  static Ref<Timer> start(float time, Callback onComplete = {}, int loops = 1, TimerManager* manager = nullptr);

  float time = 0;  // interval in seconds; the callback may change it for the next loop
  int loops = 1;   // 0 = for ever
  bool active = true;
  bool finished = false;
  int elapsedLoops = 0;
  float elapsedTime = 0;  // within the current loop
  Callback onComplete;

  int loopsLeft() const { return loops == 0 ? -1 : loops - elapsedLoops; }
  float timeLeft() const { return time - elapsedTime; }
  float progress() const { return time > 0 ? elapsedTime / time : 0; }
  void reset(float newTime = -1);  // restart the count from zero loops (and keep running)
  void cancel();                   // stops for good; the callback does not run again

  // Ties the timer to an object it acts on, held weakly: once that object is gone the timer cancels
  // itself instead of calling back into it.
  template <typename T>
  Timer& setOwner(const std::shared_ptr<T>& owner) {
    owner_ = std::weak_ptr<const void>(std::static_pointer_cast<const void>(owner));
    hasOwner_ = true;
    return *this;
  }

  // Advances by elapsed seconds, calling back once per completed loop; returns false when done.
  bool step(float elapsed);

 private:
  friend class TimerManager;
  bool cancelled_ = false;
  bool hasOwner_ = false;
  std::weak_ptr<const void> owner_;
  TimerManager* manager_ = nullptr;
};

// G::timers: the running timers, stepped once per game step; cleared on state switch.
class TimerManager {
 public:
  Ref<Timer> add(Ref<Timer> timer);
  void update(float elapsed);
  void clear();
  bool contains(const Timer* timer) const;
  std::size_t size() const { return timers_.size(); }

 private:
  std::vector<Ref<Timer>> timers_;
};

}  // namespace fw
