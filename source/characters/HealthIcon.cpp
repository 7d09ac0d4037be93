/*
 * Gives each icon one animation per character id over the shared grid, so a face is chosen by
 * playing the id and then setting the frame index. update then moves the icon beside its tracker,
 * if it has one.
 */
#include "characters/HealthIcon.h"

#include <vector>

#include "core/Paths.h"

namespace {

// Ids listing a cell twice, such as "bf-pixel", look the same in both states; "gf" has one cell
// and so only index 0.
struct IconCells {
  const char* id;
  std::vector<int> cells;  // the normal face, then the losing face
};

const std::vector<IconCells>& iconTable() {
  static const std::vector<IconCells> t = {
      {"bf", {0, 1}},
      {"bf-car", {0, 1}},
      {"bf-christmas", {0, 1}},
      {"spooky", {2, 3}},
      {"pico", {4, 5}},
      {"mom", {6, 7}},
      {"mom-car", {6, 7}},
      {"tankman", {8, 9}},
      {"face", {10, 11}},
      {"dad", {12, 13}},
      {"bf-old", {14, 15}},
      {"gf", {16}},
      {"gf-christmas", {16}},
      {"gf-pixel", {16}},
      {"parents-christmas", {17, 18}},
      {"monster", {19, 20}},
      {"monster-christmas", {19, 20}},
      {"bf-pixel", {21, 21}},
      {"senpai", {22, 22}},
      {"senpai-angry", {22, 22}},
      {"spirit", {23, 23}},
      {"tovrin", {24, 25}},
  };
  return t;
}

}  // namespace

HealthIcon::HealthIcon(const std::string& character, bool isPlayer) : fw::Sprite(0, 0) {
  loadGraphic(Paths::image("iconGrid"), true, CELL_SIZE, CELL_SIZE);
  antialiasing = true;
  // Frame rate 0: the icon stands on whichever cell the caller selects.
  for (const auto& icon : iconTable()) animation.add(icon.id, icon.cells, 0, false, isPlayer, false);
  animation.play(character);
  // Smoothing is turned off by exact id, so a new unsmoothed character needs an entry here as well
  // as in the table.
  if (character == "bf-pixel" || character == "gf-pixel" || character == "senpai" || character == "senpai-angry" ||
      character == "spirit")
    antialiasing = false;
  scrollFactor.set(0, 0);
}

void HealthIcon::update(float elapsed) {
  fw::Sprite::update(elapsed);
  // A tracker at x 100 with width 200 puts the icon at x 310. Once the tracker is gone, the icon
  // stays where it last stood.
  if (auto tracker = sprTracker.lock()) setPosition(tracker->x + tracker->width + 10, tracker->y - 30);
}
