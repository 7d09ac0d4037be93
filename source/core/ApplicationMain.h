#pragma once
// The application entry: meta data, the one window, the asset libraries, then the game.
#include <string>
#include <utility>
#include <vector>

#include "framework/Value.h"
#include "platform/Window.h"

class ApplicationMain {
 public:
  // The application's meta data, in order.
  static const std::vector<std::pair<std::string, std::string>>& meta();
  static platform::WindowAttributes defaultWindowAttributes();

  // Process arguments, for the "--window-" overrides.
  static inline std::vector<std::string> arguments;

  // Registers the entry point under the file name and runs create with no configuration.
  static int main(const std::vector<std::string>& args);
  // Builds the window and libraries, preloads them, starts the game and runs it; returns the exit code.
  static int create(const fw::Value* config);
  // Runs once when every library of both preload lists has loaded.
  static void start();

  // The window attributes create() would open, after config fields and command-line overrides.
  static platform::WindowAttributes buildWindowAttributes(const fw::Value* config,
                                                          const std::vector<std::string>& args);
  // Loads every library of the two preload lists, in order; returns the names that failed.
  static std::vector<std::string> preload();
  static inline std::string entryPointName;
  static inline int startCount = 0;
};
