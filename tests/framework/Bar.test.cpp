/*
 * Follows a progress bar from its value to its pixels. A number read by name from a parent object
 * is clamped to the range, turned into a fill length in whole steps, and drawn as a second quad
 * over the empty bar. The graphic stacks the empty half above the filled half, so recolouring one
 * half must leave the other as it was.
 */
#include "framework/Bar.h"

#include <gtest/gtest.h>

#include "framework/Camera.h"
#include "support/RecordingRenderer.h"

namespace {

using fw::Bar;
using fw::BarFillDirection;

// Gives the bar a number to find by name: the table ties "health" to the member, is built on first
// use and then shared.
struct Parent : fw::Reflectable {
  double health = 1;
  static const fw::PropertyTable& table() {
    static const fw::PropertyTable t = [] {
      fw::PropertyTable p;
      p.field("health", &Parent::health);
      return p;
    }();
    return t;
  }
  const fw::PropertyTable& properties() const override { return table(); }
};

TEST(Bar, TracksTheParentsPropertyByNameWithinItsRange) {
  auto parent = std::make_shared<Parent>();
  Bar bar(0, 0, BarFillDirection::RIGHT_TO_LEFT, 593, 11, parent, "health", 0, 2);
  EXPECT_FLOAT_EQ(bar.value(), 1);
  EXPECT_FLOAT_EQ(bar.percent(), 50);
  parent->health = 5;
  bar.update(0);
  EXPECT_FLOAT_EQ(bar.value(), 2);
  parent->health = -1;
  bar.update(0);
  EXPECT_FLOAT_EQ(bar.value(), 0);
  parent.reset();
  bar.update(0);  // the parent is gone: the bar keeps its last value
  EXPECT_FLOAT_EQ(bar.value(), 0);
}

TEST(Bar, FillLengthMovesInDivisions) {
  Bar bar(0, 0, BarFillDirection::LEFT_TO_RIGHT, 593, 11, nullptr, "", 0, 2);
  struct Case {
    float value;
    int pixels;
  };
  // 0.02 of 2 is 1 percent of 593, or 5.93 pixels, rounded to 6; 0.015 is 0.75 percent and drops
  // to the step at 0. Halfway is 296.5, rounded up to 297.
  for (Case c : {Case{0, 0}, Case{2, 593}, Case{1, 297}, Case{0.015f, 0}, Case{0.02f, 6}}) {
    bar.setValue(c.value);
    EXPECT_EQ(bar.filledLength(), c.pixels) << c.value;
  }
  bar.setRange(5, 5);  // refused: the range stays 0..2
  EXPECT_FLOAT_EQ(bar.max, 2);
}

TEST(Bar, DrawsTheEmptyBarThenTheFillOnItsSide) {
  testing_support::RecordingRenderer renderer;
  auto cam = std::make_shared<fw::Camera>(0, 0, 1280, 720);
  Bar bar(100, 10, BarFillDirection::RIGHT_TO_LEFT, 200, 10, nullptr, "", 0, 2);
  bar.createFilledBar(0xFFFF0000, 0xFF66FF33);
  bar.cameras = {cam};
  bar.setValue(0.5f);  // a quarter, filled from the right edge
  bar.draw();
  cam->render(renderer);
  ASSERT_EQ(renderer.quadCount(), 2u);
  // Both quads use the one graphic, so they share a draw with four vertices apiece: v[4] opens the
  // fill.
  const auto& v = renderer.draws[0].vertices;
  EXPECT_NEAR(v[0].x, 100, 1e-3);  // empty: the whole bar
  EXPECT_NEAR(v[4].x, 250, 1e-3);  // fill: the last 50 pixels
  EXPECT_NEAR(v[5].x, 300, 1e-3);
  EXPECT_NEAR(v[4].v, 0.5f, 1e-5);  // sampled from the filled half of the graphic
  const auto& g = *bar.graphic();
  EXPECT_EQ(g.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(g.pixel(0, 10), 0xFF66FF33u);
}

TEST(Bar, RecolouringOneHalfKeepsTheOtherAndTakesTheNewBorder) {
  Bar bar(0, 0, BarFillDirection::LEFT_TO_RIGHT, 20, 6, nullptr, "", 0, 2);
  bar.createFilledBar(0xFFFF0000, 0xFF00FF00);
  bar.createColoredEmptyBar(0xFF0000FF, true, 0xFFFFFFFF);
  const auto& g = *bar.graphic();
  EXPECT_EQ(g.pixel(0, 0), 0xFFFFFFFFu);  // the border, round both halves
  EXPECT_EQ(g.pixel(5, 3), 0xFF0000FFu);
  // Rows 0 to 5 are the empty half, so row 6 is the top border of the filled one.
  EXPECT_EQ(g.pixel(0, 6), 0xFFFFFFFFu);
  EXPECT_EQ(g.pixel(5, 9), 0xFF00FF00u);
  bar.createColoredFilledBar(0xFFFFFF00);
  const auto& h = *bar.graphic();
  EXPECT_EQ(h.pixel(0, 0), 0xFF0000FFu);  // no border now
  EXPECT_EQ(h.pixel(5, 9), 0xFFFFFF00u);
}

}  // namespace
