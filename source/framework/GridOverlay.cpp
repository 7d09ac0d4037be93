/*
 * Paints at most two rows of cells into one graphic, then draws that tile repeatedly down the
 * grid. Two rows are enough because both colour patterns repeat every second row. draw shifts the
 * sprite's y and clipRect for each pass and puts them back afterwards.
 */
#include "framework/GridOverlay.h"

#include <algorithm>

#include "framework/Graphic.h"

namespace fw {

GridOverlay::GridOverlay(int cellWidth_, int cellHeight_, int width_, int height_, bool alternate, Color color1,
                         Color color2)
    : cellWidth(std::max(1, cellWidth_)),
      cellHeight(std::max(1, cellHeight_)),
      gridWidth(std::max(1, width_)),
      gridHeight(std::max(1, height_)),
      alternate_(alternate),
      color1_(color1),
      color2_(color2) {
  tileHeight_ = std::min(gridHeight, cellHeight * 2);
  auto g = std::make_shared<Graphic>(gridWidth, tileHeight_, color::TRANSPARENT);
  // Cells that overrun the right or bottom edge are cut by fillRect.
  for (int cy = 0; cy * cellHeight < tileHeight_; ++cy)
    for (int cx = 0; cx * cellWidth < gridWidth; ++cx)
      g->fillRect(Rect{static_cast<float>(cx * cellWidth), static_cast<float>(cy * cellHeight),
                       static_cast<float>(cellWidth), static_cast<float>(cellHeight)},
                  colorAt(cx * cellWidth, cy * cellHeight));
  loadGraphic(g);
  // The sprite's size is that of the whole grid, not of the tile.
  width = static_cast<float>(gridWidth);
  height = static_cast<float>(gridHeight);
}

Color GridOverlay::colorAt(int px, int py) const {
  const int cx = px / cellWidth, cy = py / cellHeight;
  if (!alternate_) return cy % 2 == 0 ? color1_ : color2_;
  // With 10×10 cells, pixel (15, 10) is cell (1, 1): the sum is even, so color1_, while plain rows
  // would give color2_.
  return (cx + cy) % 2 == 0 ? color1_ : color2_;
}

void GridOverlay::draw() {
  // Draw the two-row tile down the grid, clipping the last one.
  const float baseY = y;
  const auto savedClip = clipRect;
  for (int top = 0; top < gridHeight; top += tileHeight_) {
    // A grid 45 high with a 20 high tile is drawn at 0, 20 and 40, the last pass being 5 high.
    const int h = std::min(tileHeight_, gridHeight - top);
    y = baseY + static_cast<float>(top);
    clipRect = h < tileHeight_ ? std::optional<Rect>(Rect{0, 0, static_cast<float>(gridWidth), static_cast<float>(h)})
                               : savedClip;
    Sprite::draw();
  }
  y = baseY;
  clipRect = savedClip;
}

}  // namespace fw
