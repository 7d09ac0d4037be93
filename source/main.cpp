// Process entry: everything uncaught ends in the "Error" box with exit code -1. The game is shut down
// before main returns on every path, never by static teardown.
#include <string>
#include <vector>

#include "core/ApplicationMain.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return ApplicationMain::guarded([&] { return ApplicationMain::main(args); });
}
