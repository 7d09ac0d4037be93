#pragma once
// Timers: call back after a time, a number of loops (0 = for ever).
#include <functional>
#include <memory>
#include <vector>

#include "framework/Basic.h"

namespace fw {

class Timer : public std::enable_shared_from_this<Timer> {
 public:
  using Callback = std::function<void(Timer&)>;
  // Starts a timer in G::timers.
  static Ref<Timer> start(float time, Callback onComplete = {}, int loops = 1);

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
  void reset(float newTime = -1);  // restart the count (and keep running)
  void cancel();

  // Advances by elapsed seconds; returns false when done.
  bool step(float elapsed);

 private:
  friend class TimerManager;
  bool cancelled_ = false;
};

class TimerManager {
 public:
  Ref<Timer> add(Ref<Timer> timer);
  void update(float elapsed);
  void clear();
  std::size_t size() const { return timers_.size(); }

 private:
  std::vector<Ref<Timer>> timers_;
};

}  // namespace fw
