#pragma once
// A one-line notice for failures the game reports and carries on from: shown 4 s on the current screen's
// top camera and logged as "error: <text>". The game object draws it; this keeps the text and its time.
#include <string>

namespace fw {

class Notice {
 public:
  static constexpr float DURATION = 4;  // seconds on screen
  // Logs the line at the caller's position and shows it; a newer notice replaces the one shown.
  static void show(const std::string& text, const char* file = __builtin_FILE(), int line = __builtin_LINE());
  // The notice on screen now ("" when none); tests read it.
  static std::string current();
  // Seconds it stays on screen.
  static float remaining();
  static void update(float elapsed);
  static void clear();
};

}  // namespace fw
