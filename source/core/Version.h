#pragma once
// The engine's and the game's version strings: the main menu shows them, the play screen's watermark, the
// update notice and the version check read the engine's, and the application's meta data carries the
// game's.
#include <string>

struct Version {
  // The build's suffix to the engine version ("" in a release); while it is set no version is outdated.
  static inline std::string nightly = "";
  static inline std::string brevEngineVer = "1.5.2" + nightly;
  static inline std::string gameVer = "0.2.7.1";
};
