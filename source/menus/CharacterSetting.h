#pragma once
// Where and how large one story-menu figure stands, and whether its art faces the other way.
struct CharacterSetting {
  int x = 0;
  int y = 0;
  float scale = 1.0f;
  bool flipped = false;

  CharacterSetting(int x = 0, int y = 0, float scale = 1.0f, bool flipped = false)
      : x(x), y(y), scale(scale), flipped(flipped) {}
};
