#pragma once
// Where each opponent stands and where the camera starts on it: one entry per character id. The play
// screen builds the opponent at its default spot, then applies the entry of the chart's player2.
#include <optional>
#include <string_view>

#include "framework/Math.h"

struct OpponentPlacement {
  std::string_view character;
  std::optional<fw::Point> at = std::nullopt;  // set as the position first
  float dx = 0, dy = 0;                        // then added to it
  float cameraDx = 0;                          // added to the camera start point's x
  // The camera starts 300 px right of the moved opponent's midpoint instead.
  bool cameraOnMidpoint = false;
  // Takes the girlfriend's place and hides her; in story mode the camera also starts 600 px right and
  // zooms in on the opponent.
  bool standsInForGirlfriend = false;
};

// The entry for an opponent id, or null: any other id stays where it was built.
const OpponentPlacement* opponentPlacement(std::string_view character);
