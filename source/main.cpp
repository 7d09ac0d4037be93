// Process entry: everything uncaught ends in the "Error" box with exit code -1.
#include <exception>
#include <string>
#include <vector>

#include "core/ApplicationMain.h"
#include "platform/Dialogs.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return ApplicationMain::main(args);
  } catch (const std::exception& e) {
    std::string text = e.what();
    platform::showMessageBox("Error", text.empty() ? "null" : text);
  } catch (...) {
    platform::showMessageBox("Error", "null");
  }
  return -1;
}
