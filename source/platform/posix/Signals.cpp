#include "platform/Signals.h"

#include <signal.h>

#include <csignal>

namespace platform {
namespace {

volatile std::sig_atomic_t quitSignalled = 0;

void onQuitSignal(int) { quitSignalled = 1; }

}  // namespace

void installQuitSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the first signal asks politely, the next one ends the process.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  // Taken even when inherited as ignored (a game started in the background by a script): an explicit
  // SIGINT to the game is a request to quit, never something to play on through.
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool takeQuitSignal() {
  if (!quitSignalled) return false;
  quitSignalled = 0;
  return true;
}

}  // namespace platform
