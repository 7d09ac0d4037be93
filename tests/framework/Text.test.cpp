/*
 * Checks text rendering by measuring the graphic each text produces: its size, its line count and
 * the columns that hold visible pixels. The fixture looks for a TrueType font and skips each of
 * its tests when there is none. Expected values are mostly bounds and differences, not exact
 * pixels, because the font depends on the machine.
 */
#include "framework/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using fw::Text;
using fw::TextAlign;
using fw::TextBorder;

// A TrueType file to render with: the game's own font when the pack is built, else the system's copy.
std::string fontPath() {
  std::vector<std::filesystem::path> candidates;
  // getenv gives null when the variable is unset, and the path must not be built from that.
  if (const char* dir = std::getenv("BREV_GAME_DIR"))
    candidates.emplace_back(std::filesystem::path(dir) / "assets/fonts/vcr.ttf");
  candidates.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf");
  candidates.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  for (const auto& p : candidates) {
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path as false instead of throwing,
    // so the search goes on.
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  return "";
}

struct TextTest : ::testing::Test {
  std::string font = fontPath();
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running.
    if (font.empty()) GTEST_SKIP() << "no TrueType font on this machine";
  }
  // A field width of 0 lets the graphic follow the text; any positive value fixes its width and
  // turns on wrapping.
  std::shared_ptr<Text> make(const std::string& s, int size = 16, float fieldWidth = 0) {
    auto t = std::make_shared<Text>(0, 0, fieldWidth, s, size);
    t->setFont(font);
    return t;
  }
  // Columns of the graphic that hold any visible pixel.
  static std::pair<int, int> inkColumns(const Text& t) {
    // Scans column by column and leaves a column at its first visible pixel. The result is
    // inclusive, and {-1, -1} when nothing is visible.
    const auto& g = *t.graphic();
    int first = -1, last = -1;
    for (int x = 0; x < g.width(); ++x)
      for (int y = 0; y < g.height(); ++y)
        if (fw::color::alpha(g.pixel(x, y)) > 0) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }
};

TEST_F(TextTest, AutoWidthGraphicIsTheTextPlusGutter) {
  auto t = make("Hello", 16);
  ASSERT_TRUE(t->graphic());
  EXPECT_GT(t->textWidth(), 20);
  // The 4 is a gutter of 2 pixels on each side, which is why ink may not start before column 2
  // below.
  EXPECT_EQ(t->frameWidth, static_cast<int>(std::ceil(t->textWidth() + 4)));
  EXPECT_EQ(t->frameHeight, static_cast<int>(std::ceil(t->textHeight() + 4)));
  EXPECT_FLOAT_EQ(t->width, static_cast<float>(t->frameWidth));
  auto [first, last] = inkColumns(*t);
  EXPECT_GE(first, 2);
  EXPECT_LT(last, t->frameWidth);

  const float before = t->textWidth();
  t->setText("Hello, world");
  EXPECT_GT(t->textWidth(), before);
  EXPECT_GT(t->width, before + 4);  // a new size resets the hitbox like any new graphic
}

TEST_F(TextTest, SizeChangesTheGlyphs) {
  auto small = make("Wide", 12), big = make("Wide", 48);
  // The size is four times larger; asking for only three leaves room for rounding in the glyph
  // metrics.
  EXPECT_GT(big->textWidth(), small->textWidth() * 3);
  EXPECT_GT(big->textHeight(), small->textHeight() * 3);
}

TEST_F(TextTest, FieldWidthWrapsAtSpacesAndLongWordsBreak) {
  auto t = make("one two three four five six", 16, 80);
  EXPECT_EQ(t->frameWidth, 80);
  EXPECT_GT(t->lineCount(), 1);
  // The 80 wide field less the 4 pixel gutter leaves 76 for the text.
  EXPECT_LE(t->textWidth(), 76);
  t->setWordWrap(false);
  EXPECT_EQ(t->lineCount(), 1);
  t->setWordWrap(true);
  // A single word without spaces offers no place to wrap, so it has to be split inside.
  t->setText("Supercalifragilisticexpialidocious");
  EXPECT_GT(t->lineCount(), 1);
  EXPECT_LE(t->textWidth(), 76);
  // The empty line between the two breaks counts too: a, b, nothing, c.
  t->setText("a\nb\n\nc");
  EXPECT_EQ(t->lineCount(), 4);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheField) {
  auto t = make("ab", 16, 200);
  auto left = inkColumns(*t);
  t->setAlignment(TextAlign::RIGHT);
  auto right = inkColumns(*t);
  t->setAlignment(TextAlign::CENTER);
  auto centre = inkColumns(*t);
  EXPECT_LT(left.first, 10);
  EXPECT_GT(right.first, 150);
  EXPECT_LE(right.second, 198);
  // Glyphs have uneven space at their sides, so the ink's middle may be a few pixels off the
  // field's middle.
  EXPECT_NEAR((centre.first + centre.second) / 2.0, 100, 6);
}

TEST_F(TextTest, ColourAndOutlineBorder) {
  auto t = make("I", 32);
  t->setColor(0xFF0000);  // alpha byte ignored: the text is opaque red
  const auto& g = *t->graphic();
  bool red = false;
  for (int x = 0; x < g.width() && !red; ++x)
    for (int y = 0; y < g.height() && !red; ++y) red = g.pixel(x, y) == 0xFFFF0000;
  EXPECT_TRUE(red);
  const auto plain = inkColumns(*t);

  t->setBorderStyle(TextBorder::OUTLINE, fw::color::BLACK, 2, 1);
  const auto outlined = inkColumns(*t);
  EXPECT_EQ(outlined.first, plain.first - 2);
  EXPECT_EQ(outlined.second, plain.second + 2);
  bool black = false;
  // Fetched again, since the restyled text need not be in the same graphic as g.
  const auto& g2 = *t->graphic();
  for (int y = 0; y < g2.height() && !black; ++y) {
    // The glyph itself begins two columns further right, so whatever is visible here belongs to
    // the border. Its edge may be partly transparent, so colour and alpha are tested apart.
    const fw::Color c = g2.pixel(outlined.first, y);
    black = (c & 0xFFFFFF) == 0 && fw::color::alpha(c) > 0;
  }
  EXPECT_TRUE(black);

  t->setBorderStyle(TextBorder::SHADOW, fw::color::BLACK, 2, 1);
  const auto shadowed = inkColumns(*t);
  // A shadow falls to one side only: the left edge stays and the right one moves by 2.
  EXPECT_EQ(shadowed.first, plain.first);
  EXPECT_EQ(shadowed.second, plain.second + 2);

  t->setBorderStyle(TextBorder::OUTLINE, fw::color::TRANSPARENT, 2, 1);  // an invisible border draws nothing
  EXPECT_EQ(inkColumns(*t), plain);
}

TEST_F(TextTest, SetFormatAppliesEverythingAndResetsTheBorderSize) {
  auto t = make("x", 20);
  // A size other than the default, so that the return to 1 after setFormat shows.
  t->setBorderStyle(TextBorder::OUTLINE, fw::color::BLACK, 3, 3);
  t->setFormat(font, 16, 0xFFFFFFFF, TextAlign::CENTER, TextBorder::OUTLINE, 0xFF000000);
  EXPECT_EQ(t->size(), 16);
  EXPECT_EQ(t->alignment(), TextAlign::CENTER);
  EXPECT_EQ(t->borderColor(), 0xFF000000u);
  EXPECT_FLOAT_EQ(t->borderSize(), 1);
  EXPECT_TRUE(t->setProperty("text", "changed"));
  EXPECT_EQ(t->text(), "changed");
  EXPECT_FALSE(t->setProperty("text", 3));
}

TEST_F(TextTest, EmptyTextKeepsOneLineOfHeightAndMissingFontsFallBack) {
  auto t = make("", 16);
  EXPECT_EQ(t->textWidth(), 0);
  EXPECT_GT(t->frameHeight, 10);
  auto lost = std::make_shared<Text>(0, 0, 0, "still here", 16);
  // An unknown font name must still leave a drawable text.
  lost->setFont("No Such Font");
  EXPECT_TRUE(lost->graphic());
  lost->update(0.1f);
  lost->draw();
}

TEST_F(TextTest, InvalidUtf8DoesNotStopTheText) {
  // The three bad bytes include a lead byte with no continuation after it. "after" is added
  // separately because the compiler would read its first letters as more hex digits of the last
  // escape.
  auto t = make(std::string("ok\xff\xfe\xc3", 5) + "after", 16);
  EXPECT_GT(t->textWidth(), 10);
}

}  // namespace
