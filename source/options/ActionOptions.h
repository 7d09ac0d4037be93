#pragma once
// The entries that lead somewhere else instead of changing a setting. Their rows never change.
#include <string>

#include "options/Option.h"

class Controls;

// Opens the key-binding overlay over the options screen.
class DFJKOption : public Option {
 public:
  explicit DFJKOption(Controls& controls);
  Controls& controls;  // kept for the entry's interface; the overlay reads player one's itself
  bool press() override;
  std::string updateDisplay() override { return "Key Bindings"; }
};

// Switches to the gameplay-layout screen.
class CustomizeGameplay : public Option {
 public:
  explicit CustomizeGameplay(std::string desc);
  bool press() override;
  std::string updateDisplay() override { return "Customize Gameplay"; }
};

// Switches to the replay picker.
class ReplayOption : public Option {
 public:
  explicit ReplayOption(std::string desc);
  bool press() override;
  std::string updateDisplay() override { return "Load replays"; }
};

// The offset test: a play of the "Tutorial" chart, after which the play screen comes back to the
// options. No screen lists it.
class OffsetMenu : public Option {
 public:
  explicit OffsetMenu(std::string desc);
  bool press() override;
  std::string updateDisplay() override { return "Time your offset"; }
};
