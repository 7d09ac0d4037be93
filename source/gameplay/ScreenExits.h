#pragma once
// Where the play screen and its overlays go when a song is left: the menus, the options and a fresh play
// screen. Kept in one place so every exit lands on the same screen and goes through the same switch.
#include <vector>

#include "framework/State.h"

class ScreenExits {
 public:
  static void mainMenu();
  static void storyMenu();
  static void freeplay();
  static void optionsMenu();
  // A fresh play screen of PlayState::SONG, through the loading switch.
  static void enterPlay(bool stopMusic = false);
  // The same as a plain switch (the alternative pause screen does not pass the loading switch).
  static void switchToPlay();
  // The story menu's week flags (one more entry than there are weeks; true = playable).
  static std::vector<bool>& weekUnlocked();
};
