#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

const SteadyClock::time_point& clockStart() {
  static const SteadyClock::time_point start = SteadyClock::now();
  return start;
}

// The OS may wake a sleeping thread this late; the rest of the wait is spun.
constexpr double SPIN_SECONDS = 0.0015;

}  // namespace

double now() {
  return std::chrono::duration<double>(SteadyClock::now() - clockStart()).count();
}

void sleepUntil(double deadline) {
  double remaining = deadline - now();
  if (remaining > SPIN_SECONDS) {
    std::this_thread::sleep_for(std::chrono::duration<double>(remaining - SPIN_SECONDS));
  }
  while (now() < deadline) std::this_thread::yield();
}

long long unixTimeMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace platform
