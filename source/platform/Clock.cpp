#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__) || defined(_M_IX86)
#include <immintrin.h>
#endif

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

const SteadyClock::time_point& clockStart() {
  static const SteadyClock::time_point start = SteadyClock::now();
  return start;
}

// The last stretch before a deadline is spun, never slept or yielded: a thread that gives its core away
// on a busy machine may not get it back for a whole time slice. The stretch covers how late the OS has
// woken this thread lately (a peak that halves every LATENESS_HALF_LIFE seconds), within these bounds, so
// an idle machine spins a fraction of a millisecond a frame and a busy one no more than SPIN_MAX.
constexpr double SPIN_MIN = 0.00025;
constexpr double SPIN_MAX = 0.002;
constexpr double SPIN_MARGIN = 0.00025;
constexpr double LATENESS_HALF_LIFE = 5.0;

thread_local double wakeLateness = 0.0005;
thread_local double lastWake = 0;

void cpuRelax() {
#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__) || defined(_M_IX86)
  _mm_pause();
#elif (defined(__aarch64__) || defined(__arm__)) && defined(__GNUC__)
  __asm__ __volatile__("yield");  // a hint to the core, not to the OS
#endif
}

}  // namespace

double now() { return std::chrono::duration<double>(SteadyClock::now() - clockStart()).count(); }

void sleepUntil(double deadline) {
  const double spin = std::clamp(wakeLateness + SPIN_MARGIN, SPIN_MIN, SPIN_MAX);
  const double start = now();
  const double sleep = deadline - start - spin;
  if (sleep > 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    const double woke = now();
    const double decay = std::exp2(-std::max(0.0, woke - lastWake) / LATENESS_HALF_LIFE);
    // A very late wake says the machine is busy: it keeps the stretch long for a while, though never
    // longer than SPIN_MAX.
    wakeLateness = std::max(woke - start - sleep, wakeLateness * decay);
    lastWake = woke;
  }
  spinUntil(deadline);
}

void spinUntil(double deadline) {
  while (now() < deadline) cpuRelax();
}

long long unixTimeMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace platform
