#pragma once
// A checkerboard of cells in two alternating colours. Only two rows of cells are kept as pixels and drawn
// again down the full height, so a tall grid costs no more memory than a short one.
#include "framework/Sprite.h"

namespace fw {

class GridOverlay : public Sprite {
 public:
  static constexpr Color COLOR1 = 0xFFE7E6E6, COLOR2 = 0xFFD9D5D5;
  GridOverlay(int cellWidth, int cellHeight, int width, int height, bool alternate = true, Color color1 = COLOR1,
              Color color2 = COLOR2);
  int cellWidth, cellHeight, gridWidth, gridHeight;
  // The colour of the cell at that grid pixel.
  Color colorAt(int px, int py) const;
  void draw() override;

 private:
  bool alternate_;
  Color color1_, color2_;
  int tileHeight_;
};

}  // namespace fw
