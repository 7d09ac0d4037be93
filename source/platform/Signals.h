#pragma once
// Requests to quit from outside the window: SIGINT and SIGTERM (on Windows the console's Ctrl+C,
// Ctrl+Break and close). The handler only raises a flag; the game loop takes it at its next frame and
// quits the way the window's close button does, so the shutdown runs in order on the main thread.

namespace platform {

// Installs the handlers (once per process; later calls do nothing). A second signal while the first is
// still being handled ends the process the system's way, so a stuck shutdown can still be interrupted.
void installQuitSignals();
// True once for each quit signal that arrived since the last call.
bool takeQuitSignal();

}  // namespace platform
