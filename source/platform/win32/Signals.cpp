#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>

#include "platform/Signals.h"

namespace platform {
namespace {

std::atomic<bool> quitSignalled{false};
std::atomic<bool> handling{false};

BOOL WINAPI onConsoleEvent(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      // Only the first asks politely; the next one ends the process the system's way.
      if (handling.exchange(true)) return FALSE;
      quitSignalled = true;
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The system ends the process when this returns: give the main thread time to shut down in order
      // (the process exits from main, ending this thread, as soon as it is done).
      quitSignalled = true;
      Sleep(4000);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void installQuitSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

bool takeQuitSignal() { return quitSignalled.exchange(false); }

}  // namespace platform
