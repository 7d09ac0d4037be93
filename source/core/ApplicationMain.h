#pragma once
// The application entry: meta data, the one window, the asset libraries, then the game.
#include <functional>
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
  // It is open() then exec().
  static int create(const fw::Value* config);
  // Quit signals, the asset libraries, the one window, the preload, then start().
  static void open(const fw::Value* config);
  // Runs the game's loop until it quits, then shuts down; the loop's exit code.
  static int exec();
  // The one ordered shutdown of the game (Main::shutdown); does nothing when there is no game.
  static void shutdown();
  // The process entry's frame: runs body; anything it throws ends in the "Error" box and the exit code
  // -1. Either way the game is shut down before this returns.
  static int guarded(const std::function<int()>& body);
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
