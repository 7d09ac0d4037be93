/*
 * Holds the placement entries in one constant table and finds them by comparing ids exactly, case
 * included, in table order.
 */
#include "gameplay/OpponentPlacement.h"

#include <array>

namespace {

// The array size is written out, so adding an opponent means raising the 11 as well.
const std::array<OpponentPlacement, 11> OPPONENTS = {{
    {.character = "gf", .standsInForGirlfriend = true},
    {.character = "dad", .cameraDx = 400},
    {.character = "tovrin", .at = fw::Point{92.25f, -119}, .cameraOnMidpoint = true},
    {.character = "spooky", .dy = 200},
    {.character = "monster", .dy = 100},
    {.character = "monster-christmas", .dy = 130},
    {.character = "pico", .dy = 300, .cameraDx = 600},
    {.character = "parents-christmas", .dx = -500},
    {.character = "senpai", .dx = 150, .dy = 360, .cameraOnMidpoint = true},
    {.character = "senpai-angry", .dx = 150, .dy = 360, .cameraOnMidpoint = true},
    {.character = "spirit", .dx = -150, .dy = 100, .cameraOnMidpoint = true},
}};

}  // namespace

// The result points into the constant table: it stays valid for the whole run, and the caller must
// not free it.
const OpponentPlacement* opponentPlacement(std::string_view character) {
  for (const OpponentPlacement& entry : OPPONENTS)
    if (entry.character == character) return &entry;
  return nullptr;
}
