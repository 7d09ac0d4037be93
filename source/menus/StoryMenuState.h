#pragma once
// The story menu: pick a week (a fixed playlist) and a difficulty, see the week score, its tracks and its
// three figures, and start the week in story mode.
#include <string>
#include <vector>

#include "core/MusicBeatState.h"
#include "framework/Group.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "menus/MenuCharacter.h"
#include "menus/MenuItem.h"

class StoryMenuState : public MusicBeatState {
 public:
  // One entry per week and one more; a missing or false entry locks its week. Shared by the process.
  static inline std::vector<bool> weekUnlocked = {true, true, true};

  StoryMenuState();

  fw::Ref<fw::Text> scoreText;
  std::vector<std::vector<std::string>> weekData;
  int curDifficulty = 1;
  std::vector<std::vector<std::string>> weekCharacters;
  std::vector<std::string> weekNames;
  fw::Ref<fw::Text> txtWeekTitle;
  int curWeek = 0;
  fw::Ref<fw::Text> txtTracklist;
  fw::Ref<fw::Group<MenuItem>> grpWeekText;
  fw::Ref<fw::Group<MenuCharacter>> grpWeekCharacters;
  fw::Ref<fw::Group<fw::Sprite>> grpLocks;
  fw::Ref<fw::Group<fw::Sprite>> difficultySelectors;
  fw::Ref<fw::Sprite> sprDifficulty;
  fw::Ref<fw::Sprite> leftArrow;
  fw::Ref<fw::Sprite> rightArrow;
  bool movedBack = false;
  bool selectedWeek = false;
  bool stopspamming = false;
  int lerpScore = 0;
  int intendedScore = 0;

  void create() override;
  fw::Ref<fw::State> recreate() const override { return std::make_shared<StoryMenuState>(); }
  void update(float elapsed) override;
  void changeWeek(int change = 0);
  void changeDifficulty(int change = 0);
  void updateText();
  void selectWeek();

  static bool isUnlocked(int week);
  // "-easy", "" or "-hard".
  static std::string difficultySuffix(int difficulty);
};
