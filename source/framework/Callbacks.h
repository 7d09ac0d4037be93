#pragma once
// Callbacks handed to the framework (timers, tweens, sounds) run guarded: a failure inside one is traced
// and swallowed, so one bad callback cannot end the frame that called it.
#include <exception>

#include "framework/Trace.h"

namespace fw {

// Runs fn; a failure is traced as "error: <subject><what> callback failed[: reason]".
template <typename Fn>
void callGuarded(const char* subject, const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    FW_TRACE("error: ", subject, what, " callback failed: ", e.what());
  } catch (...) {
    FW_TRACE("error: ", subject, what, " callback failed");
  }
}

}  // namespace fw
