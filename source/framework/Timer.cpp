#include "framework/Timer.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "framework/Callbacks.h"
#include "framework/G.h"
#include "framework/Trace.h"

namespace fw {

Ref<Timer> Timer::start(float time, Callback onComplete, int loops, TimerManager* manager) {
  auto timer = std::make_shared<Timer>();
  // An interval that is no finite number would never (or always) be reached: it fires at the next step.
  if (!std::isfinite(time)) {
    FW_TRACE("error: timer interval ", time, " is no finite number; it fires at the next step");
    time = 0;
  }
  timer->time = time;
  timer->loops = loops < 0 ? 0 : loops;
  timer->onComplete = std::move(onComplete);
  (manager ? *manager : G::timers).add(timer);
  return timer;
}

void Timer::reset(float newTime) {
  if (newTime >= 0 && std::isfinite(newTime)) time = newTime;
  elapsedTime = 0;
  elapsedLoops = 0;
  finished = false;
  cancelled_ = false;
  active = true;
  // A finished timer has left its manager; put it back so it runs again.
  TimerManager* m = manager_ ? manager_ : &G::timers;
  if (!m->contains(this)) m->add(shared_from_this());
}

void Timer::cancel() {
  cancelled_ = true;
  finished = true;
}

bool Timer::step(float elapsed) {
  if (cancelled_ || finished) return false;
  if (hasOwner_ && owner_.expired()) {
    cancel();
    return false;
  }
  if (!active) return true;
  elapsedTime += elapsed;
  // Keep the timer alive through its own callback, which may drop the last outside reference.
  auto self = shared_from_this();
  // One call per completed loop, so a long step does not swallow loops. A bound keeps an interval of
  // (nearly) zero from spinning: such a timer fires once per step.
  for (int guard = 0; guard < 1000 && !finished && active && elapsedTime >= time; ++guard) {
    elapsedTime = time > 0 ? elapsedTime - time : 0;
    ++elapsedLoops;
    if (loops > 0 && elapsedLoops >= loops) finished = true;
    if (onComplete) callGuarded("timer", "", [&] { onComplete(*this); });
    if (cancelled_) return false;
    if (hasOwner_ && owner_.expired()) {
      cancel();
      return false;
    }
    if (time <= 0) break;
  }
  return !finished;
}

Ref<Timer> TimerManager::add(Ref<Timer> timer) {
  if (!timer) return timer;
  timer->manager_ = this;
  if (!contains(timer.get())) timers_.push_back(timer);
  return timer;
}

bool TimerManager::contains(const Timer* timer) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const Ref<Timer>& t) { return t.get() == timer; });
}

void TimerManager::update(float elapsed) {
  // Timers started by callbacks join the list and run from the next step.
  auto running = timers_;
  for (auto& timer : running) {
    if (!timer->step(elapsed)) {
      // reset() inside the callback put it back to running: keep it.
      if (!timer->finished && !timer->cancelled_) continue;
      timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
    }
  }
}

void TimerManager::clear() {
  for (auto& timer : timers_) timer->cancel();
  timers_.clear();
}

}  // namespace fw
