#pragma once
// Callbacks handed to the framework (timers, tweens, sounds) and the steps of the game's shutdown run
// guarded: a failure inside one is traced and swallowed, so one bad callback cannot end the frame that
// called it, and one failed shutdown step cannot skip the rest.
#include <exception>

#include "framework/Trace.h"

namespace fw {

// Runs fn; a failure is traced as "error: <parts>[: reason]" and goes no further.
template <typename Fn, typename... Parts>
void runGuarded(Fn&& fn, const Parts&... parts) {
  try {
    fn();
  } catch (const std::exception& e) {
    FW_TRACE("error: ", parts..., ": ", e.what());
  } catch (...) {
    FW_TRACE("error: ", parts...);
  }
}

// A callback's failure is traced as "error: <subject><what> callback failed[: reason]".
template <typename Fn>
void callGuarded(const char* subject, const char* what, Fn&& fn) {
  runGuarded(fn, subject, what, " callback failed");
}

}  // namespace fw
