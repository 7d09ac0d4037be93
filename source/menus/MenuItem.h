#pragma once
// One week's title image in the story menu: glides to its list place and flashes once its week is chosen.
#include "framework/SpriteGroup.h"

class MenuItem : public fw::SpriteGroup<fw::Sprite> {
 public:
  MenuItem(float x, float y, int weekNum = 0);

  float targetY = 0;
  fw::Ref<fw::Sprite> week;
  int flashingInt = 0;
  bool isFlashing = false;
  int fakeFramerate = 1;  // flash period in frames

  void startFlashing() { isFlashing = true; }
  void update(float elapsed) override;

  // The flash period for a frame time: about a tenth of the frame rate, never below 1.
  static int framerateFor(float elapsed);
};
