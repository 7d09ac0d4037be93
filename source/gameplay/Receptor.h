#pragma once
// The receptors: the fixed row of four arrows the notes scroll towards. The play screen and the
// gameplay-layout screen build theirs here, so the two rows cannot drift apart; and the lanes' names,
// one table for every place that names a lane.
#include <array>

#include "core/Paths.h"
#include "framework/Sprite.h"

class Receptor {
 public:
  struct Lane {
    const char* name;    // "left": the script's key hook, the receptor's "left press" and "left confirm"
    const char* arrow;   // "arrowLEFT": the frames of the receptor at rest in the normal skin
    const char* colour;  // "purple": the lane's colour, an animation of the receptor at rest
  };
  static constexpr std::array<Lane, 4> LANES = {{{"left", "arrowLEFT", "purple"},
                                                 {"down", "arrowDOWN", "blue"},
                                                 {"up", "arrowUP", "green"},
                                                 {"right", "arrowRIGHT", "red"}}};

  // The receptor of lane 0-3 of a player's row (0 the opponent's, 1 the player's) at height y, showing
  // "static", with "pressed" and "confirm" ready. The normal skin's atlas comes from the note skin's
  // cache, found in atlasLibrary or else by the current level; the pixel skin is the week-6 sheet.
  static fw::Ref<fw::Sprite> make(int lane, int player, float y, bool pixel = false,
                                  const Paths::Library& atlasLibrary = std::nullopt);
};
