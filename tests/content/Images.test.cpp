// Plain images exist in their libraries with the sizes the code relies on.
#include "content/PackFiles.h"

namespace {

// A minimum of 0 needs no special case, since a size can't be below it; a maximum of 0 has to be
// skipped explicitly by the test.
struct ImageRow {
  const char* id;
  int minW, minH, maxW, maxH;  // 0 = any
};

// Equal minimum and maximum pin an exact size, as with the 68 x 85 arrow sheet. A row of 1, 1, 0,
// 0 only asks that the file is there with a readable size, and a row such as 1, 1, 213, 120 sets
// just a ceiling.
const ImageRow IMAGES[] = {
    {"assets/images/iconGrid.png", 1500, 450, 0, 0},
    {"assets/images/weeb/pixelUI/arrows-pixels.png", 68, 85, 68, 85},
    {"week6:assets/week6/images/weeb/pixelUI/arrows-pixels.png", 68, 85, 68, 85},
    {"week6:assets/week6/images/weeb/pixelUI/arrowEnds.png", 28, 12, 28, 12},
    {"assets/images/healthBar.png", 9, 9, 0, 0},
    {"assets/images/menuBG.png", 1280, 720, 0, 0},
    {"assets/images/menuBGBlue.png", 1280, 720, 0, 0},
    {"assets/images/menuDesat.png", 1280, 720, 0, 0},
    {"assets/images/newgrounds_logo.png", 1, 1, 0, 0},
    {"assets/images/BrevEngineLogo.png", 1, 1, 0, 0},
    {"assets/images/storymenu/week0.png", 1, 1, 0, 0},
    {"assets/images/storymenu/week1.png", 1, 1, 0, 0},
    {"assets/images/ready.png", 1, 1, 0, 0},
    {"assets/images/set.png", 1, 1, 0, 0},
    {"assets/images/go.png", 1, 1, 0, 0},
    {"assets/images/weeb/pixelUI/ready-pixel.png", 1, 1, 213, 120},
    {"assets/images/weeb/pixelUI/set-pixel.png", 1, 1, 213, 120},
    {"assets/images/weeb/pixelUI/date-pixel.png", 1, 1, 213, 120},
    {"assets/images/weeb/pixelUI/hand_textbox.png", 1, 1, 64, 64},
    {"assets/images/weeb/spiritFaceForward.png", 1, 1, 120, 120},
    {"assets/images/pauseAlt/pauseBG.png", 1280, 720, 1280, 720},
    {"assets/images/cloudsville_bg.png", 2800, 1800, 0, 0},
    {"shared:assets/shared/images/stageback.png", 2000, 1100, 0, 0},
    {"shared:assets/shared/images/stagefront.png", 1800, 500, 0, 0},
    {"shared:assets/shared/images/stagecurtains.png", 2000, 1200, 0, 0},
    {"shared:assets/shared/images/week54prototype.png", 1, 1, 0, 0},
    {"week3:assets/week3/images/philly/sky.png", 1, 1, 0, 0},
    {"week3:assets/week3/images/philly/behindTrain.png", 1, 1, 0, 0},
    {"week3:assets/week3/images/philly/train.png", 1, 1, 0, 0},
    {"week3:assets/week3/images/philly/street.png", 1, 1, 0, 0},
    {"week4:assets/week4/images/limo/limoSunset.png", 1, 1, 0, 0},
    {"week4:assets/week4/images/limo/fastCarLol.png", 1, 1, 0, 0},
    {"week5:assets/week5/images/christmas/bgWalls.png", 1, 1, 0, 0},
    {"week5:assets/week5/images/christmas/bgEscalator.png", 1, 1, 0, 0},
    {"week5:assets/week5/images/christmas/christmasTree.png", 1, 1, 0, 0},
    {"week5:assets/week5/images/christmas/fgSnow.png", 1, 1, 0, 0},
    {"week5:assets/week5/images/christmas/evilBG.png", 1, 1, 0, 0},
    {"week5:assets/week5/images/christmas/evilTree.png", 1, 1, 0, 0},
    {"week5:assets/week5/images/christmas/evilSnow.png", 1, 1, 0, 0},
};

TEST(ContentImages, EveryImageExistsWithTheSizeItsUserNeeds) {
  REQUIRE_PACK(game);
  for (const auto& row : IMAGES) {
    SCOPED_TRACE(row.id);
    // Some ids carry a library name before a colon and some don't, so they are resolved by
    // idToFile instead of being joined to the game folder as in the tests below.
    auto size = packtest::pngSize(packtest::idToFile(game, row.id));
    // A fatal assertion, because size is dereferenced next. It ends the whole test, so rows after
    // the first missing image go unchecked in that run.
    ASSERT_TRUE(size.has_value());
    EXPECT_GE(size->w, row.minW);
    EXPECT_GE(size->h, row.minH);
    // Without this guard a row with no limit would compare its width with 0, and 1280 <= 0 would
    // fail.
    if (row.maxW) {
      EXPECT_LE(size->w, row.maxW);
    }
    if (row.maxH) {
      EXPECT_LE(size->h, row.maxH);
    }
  }
}

TEST(ContentImages, RatingsDigitsAndTheirPixelTwinsExist) {
  REQUIRE_PACK(game);
  std::vector<std::string> keys = {"sick", "good", "bad", "shit", "miss", "combo"};
  // Adds num0 to num9, which makes 16 keys with the six words, and so 32 files to look for.
  for (int d = 0; d < 10; ++d) keys.push_back("num" + std::to_string(d));
  for (const auto& k : keys) {
    // Only the presence of a size is tested, not its value. The checks are not fatal, so one run
    // names every missing picture.
    EXPECT_TRUE(packtest::pngSize(game / "assets/shared/images" / (k + ".png"))) << k;
    EXPECT_TRUE(packtest::pngSize(game / "assets/images/weeb/pixelUI" / (k + "-pixel.png"))) << k;
  }
}

TEST(ContentImages, IconGridHoldsEveryCellTheIconsName) {
  REQUIRE_PACK(game);
  auto size = packtest::pngSize(game / "assets/images/iconGrid.png");
  ASSERT_TRUE(size.has_value());
  // Both sides must be whole multiples of the 150-pixel cell, or the division below would silently
  // drop a partial column or row.
  EXPECT_EQ(size->w % 150, 0);
  EXPECT_EQ(size->h % 150, 0);
  // At the smallest size the table above accepts, 1500 x 450, this is 10 x 3 = 30 cells, which
  // covers the 26 needed.
  EXPECT_GE((size->w / 150) * (size->h / 150), 26);
}

TEST(ContentImages, CityWindowsAreOverlaysOfTheCity) {
  REQUIRE_PACK(game);
  auto city = packtest::pngSize(game / "assets/week3/images/philly/city.png");
  ASSERT_TRUE(city.has_value());
  // Covers win0 to win4. Equal sizes mean a window picture drawn at the city's position and scale
  // lines up with it.
  for (int i = 0; i < 5; ++i) {
    auto win = packtest::pngSize(game / "assets/week3/images/philly" / ("win" + std::to_string(i) + ".png"));
    ASSERT_TRUE(win.has_value()) << i;
    EXPECT_EQ(win->w, city->w);
    EXPECT_EQ(win->h, city->h);
  }
}

TEST(ContentImages, SchoolLayersShareOneBaseWidth) {
  REQUIRE_PACK(game);
  auto sky = packtest::pngSize(game / "assets/week6/images/weeb/weebSky.png");
  ASSERT_TRUE(sky.has_value());
  // Only widths are compared with the sky's; the layers may differ in height.
  for (const char* f : {"weebSchool.png", "weebStreet.png", "weebTreesBack.png"}) {
    auto s = packtest::pngSize(game / "assets/week6/images/weeb" / f);
    ASSERT_TRUE(s.has_value()) << f;
    EXPECT_EQ(s->w, sky->w) << f;
  }
}

TEST(ContentImages, PixelArrowsAreTheSameInBothLibraries) {
  REQUIRE_PACK(game);
  auto a = packtest::readFile(game / "assets/images/weeb/pixelUI/arrows-pixels.png");
  auto b = packtest::readFile(game / "assets/week6/images/weeb/pixelUI/arrows-pixels.png");
  ASSERT_TRUE(a && b);
  // Compares contents, since two different pictures could both pass the 68 x 85 rows in the table.
  // Comparing inside EXPECT_TRUE keeps the file data out of the failure message, where EXPECT_EQ
  // would print it.
  EXPECT_TRUE(*a == *b);
}

}  // namespace
