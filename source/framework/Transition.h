#pragma once
// Screen transitions: a fade (or the tiled diamond) over the game when a state opens or closes.
#include <memory>

#include "framework/Math.h"

namespace fw {

enum class TransitionType { NONE, TILES, FADE };

struct TransitionData {
  TransitionType type = TransitionType::FADE;
  Color color = color::BLACK;
  float duration = 0.5f;
  Point direction;   // e.g. (0, -1): the fade moves up
  Rect region;       // tile region in game pixels; width/height 0 = the whole game
  bool persist = false;
};

}  // namespace fw
