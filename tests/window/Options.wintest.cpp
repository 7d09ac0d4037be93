// The options screen in a real window (run under xvfb-run): the tinted background, the category rows in
// the bitmap font where the menu places them, and the info line sprung up to the bottom edge.
#include <gtest/gtest.h>

#include <memory>

#include "options/OptionsMenu.h"
#include "support/Shot.h"
#include "support/WindowFixture.h"

namespace {

using testsupport::Rgb;
using testsupport::Shot;

using OptionsWindow = testsupport::WindowFixture;

TEST_F(OptionsWindow, DrawsTheCategoriesOverTheTintedBackground) {
  bindSave();
  start([] { return std::make_shared<OptionsMenu>(); });
  // Two and a half seconds: the rows have eased to their places and the info line has sprung up.
  run(2.5);
  const Shot shot = shoot("options.png");
  ASSERT_EQ(shot.width, 1280);
  ASSERT_EQ(shot.height, 720);

  // The light grey background tinted 0xEA71FD: red and blue well above green, on the right of the rows.
  const Rgb bg = shot.at(1200, 100);
  EXPECT_GT(bg.r, bg.g + 40);
  EXPECT_GT(bg.b, bg.g + 40);

  // Each category row settles at x 90 and y 0.48 × 720 + 156 per row below the selected one: its glyphs
  // differ from the background there, and the band between two rows is background again.
  auto glyphShare = [&](int y0, int y1) {
    return shot.share(
        {90, y0, 450, y1}, [bg](Rgb p) { return testsupport::distance(p, bg) > 60; }, 2);
  };
  for (int row = 0; row < 2; ++row) {
    const int top = static_cast<int>(0.48 * 720) + 156 * row;
    EXPECT_GT(glyphShare(top, top + 60), 0.05) << "row " << row;
  }
  EXPECT_LT(glyphShare(420, 490), 0.01) << "between the rows";

  // The info line: white text on the half-black strip along the bottom edge.
  EXPECT_GT(shot.count({5, 702, 400, 720}, [](Rgb p) { return p.whiterThan(200); }), 50)
      << "the info line is not drawn";
}

}  // namespace
