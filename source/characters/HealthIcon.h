#pragma once
// A character's face on the health bar, in free play and in the chart editor: cells of the shared icon grid.
#include <string>

#include "framework/Sprite.h"

class HealthIcon : public fw::Sprite {
 public:
  explicit HealthIcon(const std::string& character = "bf", bool isPlayer = false);

  // The object the icon keeps to the right of, each frame. Weak: the icon never keeps it alive.
  fw::WeakRef<fw::Object> sprTracker;

  void update(float elapsed) override;

  static constexpr int CELL_SIZE = 150;
};
