// The checkerboard: alternating cells, and a tall grid kept as a two-row tile.
#include "framework/GridOverlay.h"

#include <gtest/gtest.h>

#include "framework/Graphic.h"

// A cell has the first colour when its column and row indices add up to an even number. Pixel
// (319, 639) lies in column 7, row 15, and 22 is even, so it gets COLOR1.
TEST(GridOverlay, CellsAlternateInBothDirections) {
  fw::GridOverlay grid(40, 40, 320, 640);
  EXPECT_EQ(grid.width, 320);
  EXPECT_EQ(grid.height, 640);
  const fw::Color a = fw::GridOverlay::COLOR1, b = fw::GridOverlay::COLOR2;
  struct Case {
    int x, y;
    fw::Color c;
  } cases[] = {{0, 0, a}, {39, 39, a}, {40, 0, b}, {0, 40, b}, {40, 40, a}, {319, 639, a}, {280, 600, a}};
  for (const Case& c : cases) EXPECT_EQ(grid.colorAt(c.x, c.y), c.c) << c.x << "," << c.y;
  // The pixels hold the same pattern.
  ASSERT_TRUE(grid.graphic());
  EXPECT_EQ(grid.graphic()->pixel(0, 0), a);
  EXPECT_EQ(grid.graphic()->pixel(45, 0), b);
  EXPECT_EQ(grid.graphic()->pixel(45, 45), a);
}

// The pattern repeats every two rows, so 80 pixels stand for all 39960. A grid of one row keeps
// just its own 40.
TEST(GridOverlay, ATallGridKeepsOnlyTwoRowsOfPixels) {
  fw::GridOverlay grid(40, 40, 320, 40 * 999);
  EXPECT_EQ(grid.height, 40 * 999);
  EXPECT_EQ(grid.graphic()->height(), 80);
  fw::GridOverlay one(40, 40, 320, 40);
  EXPECT_EQ(one.graphic()->height(), 40);
}
