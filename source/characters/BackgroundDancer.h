#pragma once
// One dancer on the limousine's roof: a two-way dance restarted on every beat.
#include "framework/Sprite.h"

class BackgroundDancer : public fw::Sprite {
 public:
  BackgroundDancer(float x = 0, float y = 0);

  bool danceDir = false;  // true after "danceRight", false after "danceLeft"

  void dance();
};
