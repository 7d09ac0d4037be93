#pragma once

namespace platform {

// Monotonic seconds since an arbitrary start.
double now();
// Sleeps until the deadline on the monotonic clock, spinning the last ~1 ms so frame caps hold precisely.
void sleepUntil(double deadline);
// Wall-clock milliseconds since 1970 (replay names and timestamps).
long long unixTimeMs();

}  // namespace platform
