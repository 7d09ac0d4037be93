#pragma once
// The crowd of girls on the school stage; scared for one song.
#include "framework/Sprite.h"

class BackgroundGirls : public fw::Sprite {
 public:
  BackgroundGirls(float x = 0, float y = 0);

  bool danceDir = false;  // true after "danceRight", false after "danceLeft"

  // Switches to the scared frames for good, then dances once.
  void getScared();
  void dance();

 private:
  void addHalves(const char* prefix);
};
