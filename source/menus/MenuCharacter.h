#pragma once
// One of the story menu's three figures (opponent, player, girlfriend); shows any menu character with
// that character's placement.
#include <map>
#include <string>

#include "framework/Sprite.h"
#include "menus/CharacterSetting.h"

class MenuCharacter : public fw::Sprite {
 public:
  static const std::map<std::string, CharacterSetting> settings;

  MenuCharacter(int x, int y, float scale, bool flipped);

  bool flipped = false;

  // "" hides the figure.
  void setCharacter(const std::string& character);
};
