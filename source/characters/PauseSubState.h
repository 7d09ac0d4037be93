#pragma once
// The pause menu over a running song: the song's name and difficulty on the darkened, frozen play
// screen, its own music, the rows "Resume", "Restart Song" and "Exit to menu", and LEFT / RIGHT to move
// the song's offset by 1 ms (kept in the name of the song's offset file).
#include <string>
#include <vector>

#include "core/MusicBeatSubstate.h"
#include "framework/Group.h"
#include "framework/Sound.h"
#include "framework/Text.h"

class Alphabet;

class PauseSubState : public MusicBeatSubstate {
 public:
  // x and y (the player character's screen position) are not used.
  PauseSubState(float x, float y);

  fw::Ref<fw::Group<Alphabet>> grpMenuShit;
  std::vector<std::string> menuItems;
  int curSelected = 0;
  fw::Ref<fw::Sound> pauseMusic;
  fw::Ref<fw::Text> perSongOffset;
  bool offsetChanged = false;

  void update(float elapsed) override;
  void changeSelection(int change = 0);
  void destroy() override;

  // The help line for an offset.
  static std::string offsetHelp(double offset);
  // Moves PlayState::songOffset by delta and renames the song's offset file to match. False (logged)
  // when the file was not renamed: no file of the old name, one of the new name already there, or a
  // folder name that is not a plain name.
  static bool stepOffset(double delta);

 private:
  void buildRows();
  void applyCamera();
  void exitToMenu();
  bool openingFrame_ = true;
};
