#pragma once

namespace platform {

// Monotonic seconds since an arbitrary start.
double now();
// Sleeps until the deadline on the monotonic clock, spinning (without yielding) the last stretch, as long
// as the OS has lately been late to wake the thread (0.2 to 2 ms), so frame caps hold precisely.
void sleepUntil(double deadline);
// Spins until the deadline, never sleeping or yielding: for a wait known to be short.
void spinUntil(double deadline);
// Wall-clock milliseconds since 1970 (replay names and timestamps).
long long unixTimeMs();

}  // namespace platform
