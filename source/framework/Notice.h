#pragma once
// A one-line notice for failures the game reports and carries on from: shown 4 s on the current screen's
// top camera and logged as "error: <text>".
#include <string>

namespace fw {

class Notice {
 public:
  static void show(const std::string& text);
  // The notice on screen now ("" when none); tests read it.
  static std::string current();
  static void update(float elapsed);
  static void clear();
};

}  // namespace fw
