/*
 * Checks how a line of text becomes a group of glyphs, either all at once or typed by a timer.
 * Immediate text is laid out in the constructor; typed text starts empty and gains its glyphs as
 * the global timers run, so those tests must advance them by hand. The two ways differ in spacing,
 * start position and the characters they accept. The last tests cover the finished group: moving
 * as a menu item and fading as a whole.
 */
#include "menus/Alphabet.h"

#include <gtest/gtest.h>

#include "framework/G.h"
#include "menus/GlyphAtlas.h"

namespace {

class AlphabetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::G::resetForTests();
    testsupport::addGlyphAtlas(assets);
    assets.load();
  }
  // The timers are global, so a typing timer left over would run on into the next test.
  void TearDown() override { fw::G::resetForTests(); }
  // Runs the timers for that many seconds in small steps.
  static void run(float seconds, float step = 0.001f) {
    // Steps far shorter than the 0.05 s tick keep the moment of each tick exact to about a
    // millisecond.
    for (float t = 0; t < seconds; t += step) fw::G::timers.update(step);
  }
  testsupport::TestAssets assets;
};

// Gathers the glyphs' x positions in order, so that a whole layout can be compared at once.
std::vector<float> xs(const Alphabet& text) {
  std::vector<float> out;
  for (const auto& glyph : text.members()) out.push_back(glyph->x);
  return out;
}

// Typing is asked for, but with no characters there is nothing to tick for.
TEST_F(AlphabetTest, EmptyTextMakesNoGlyphAndNoTimer) {
  Alphabet text(0, 0, "", true, true);
  EXPECT_EQ(text.length(), 0);
  EXPECT_EQ(fw::G::timers.size(), 0u);
}

TEST_F(AlphabetTest, ImmediateTextShowsLettersWithFortyPixelGaps) {
  Alphabet text(0, 0, "Exit to menu", true);
  ASSERT_EQ(text.length(), 10);
  // The four letters of "Exit" end at 240 and the gap of 40 puts "to" at 280. That word ends at
  // 400, so "menu" starts at 440.
  EXPECT_EQ(text.listOAlphabets.size(), 10u);
  // Bold glyphs are 60 wide: "Exit", gap, "to", gap, "menu".
  const std::vector<float> expected = {0, 60, 120, 180, 280, 340, 440, 500, 560, 620};
  EXPECT_EQ(xs(text), expected);
  for (const auto& glyph : text.members()) EXPECT_FLOAT_EQ(glyph->y, 0);
  EXPECT_EQ(text.lastSprite, text.members().back());
}

// Skipped characters take no room: in "a1!b?" the b stands at 40, directly after the a. Only
// spaces and hyphens open a gap.
TEST_F(AlphabetTest, ImmediateTextSkipsDigitsAndPunctuationAndAHyphenGapsLikeASpace) {
  Alphabet hyphen(0, 0, "ab-cd", true);
  Alphabet space(0, 0, "ab cd", true);
  Alphabet spaces(0, 0, "ab - cd", true);
  EXPECT_EQ(xs(hyphen), xs(space));
  EXPECT_EQ(xs(spaces), xs(space));  // a run of gaps is one gap

  Alphabet mixed(0, 0, "a1!b?", false);
  ASSERT_EQ(mixed.length(), 2);
  EXPECT_FLOAT_EQ(mixed.members()[1]->x, 40);
  // Plain letters are bottom-aligned 110 below the group's top.
  EXPECT_FLOAT_EQ(mixed.members()[0]->y, 110 - 70);
}

TEST_F(AlphabetTest, ImmediateTextOffsetsByTheGroupPosition) {
  Alphabet text(0, 30, "ab", true);
  EXPECT_FLOAT_EQ(text.members()[0]->y, 30);
  EXPECT_FLOAT_EQ(text.members()[1]->x, 60);
}

// The first glyph comes after 0.05 s, not at once: none at 0.049 and one at 0.051.
TEST_F(AlphabetTest, TypedTextGrowsOneCharacterPerTick) {
  Alphabet text(0, 0, "ab1.?", false, true);
  EXPECT_EQ(text.length(), 0);
  run(0.049f);
  EXPECT_EQ(text.length(), 0);
  run(0.002f);
  ASSERT_EQ(text.length(), 1);
  EXPECT_FLOAT_EQ(text.members()[0]->x, 90);  // plain glyphs move 90 right
  run(1.0f);
  EXPECT_EQ(text.length(), 5);
  EXPECT_EQ(fw::G::timers.size(), 0u);  // exactly five ticks
  // Each glyph follows the previous one's width plus 3.
  EXPECT_FLOAT_EQ(text.members()[1]->x, 90 + 40 + 3);
  // Two glyphs of 40 and two gaps of 3 lie before it: 90 + 80 + 6 = 176.
  EXPECT_FLOAT_EQ(text.members()[2]->x, 90 + 80 + 6);
  EXPECT_FLOAT_EQ(text.members()[2]->y, 55);       // a digit at 55 × yMulti
  EXPECT_FLOAT_EQ(text.members()[3]->y, 55 + 50);  // the full stop drops 50
}

// Bold glyphs don't get the 90 px shift of plain ones, and they stay at the typed line's y of 55,
// as a bold glyph doesn't align itself to a row.
TEST_F(AlphabetTest, TypedBoldStartsAtZero) {
  Alphabet text(0, 0, "ab", true, true);
  run(0.06f);
  ASSERT_EQ(text.length(), 1);
  EXPECT_FLOAT_EQ(text.members()[0]->x, 0);
  EXPECT_FLOAT_EQ(text.members()[0]->y, 55);
}

// The newline takes x back to the start, raises the row to 1 and yMulti to 2. Letters follow the
// row, 110 - 70 + 60 = 100, while digits follow yMulti, 55 × 2 = 110.
TEST_F(AlphabetTest, TypedNewlineStartsTheLineAgainOneRowLower) {
  Alphabet text(0, 0, "ab\nc1", false, true);
  run(1.0f);
  ASSERT_EQ(text.length(), 4);  // the newline makes no glyph
  EXPECT_FLOAT_EQ(text.members()[2]->x, 90);
  EXPECT_EQ(text.members()[2]->row, 1);
  EXPECT_FLOAT_EQ(text.members()[2]->y, 110 - 70 + 60);
  EXPECT_FLOAT_EQ(text.members()[3]->y, 55 * 2);
  EXPECT_FLOAT_EQ(text.yMulti, 2);
}

// The gap of 20 comes on top of the space's own glyph. That glyph stands at 153, and with its
// width of 30 and the usual 3 the b lands on 186.
TEST_F(AlphabetTest, TypedSpaceIsAGlyphAfterATwentyPixelGap) {
  Alphabet text(0, 0, "a b", false, true);
  run(1.0f);
  ASSERT_EQ(text.length(), 3);
  EXPECT_FLOAT_EQ(text.members()[1]->x, 90 + 40 + 3 + 20);
  EXPECT_EQ(text.members()[1]->frame()->name, "space0000");
  EXPECT_FLOAT_EQ(text.members()[2]->x, 90 + 40 + 3 + 20 + 30 + 3);
}

// Splitting goes by character, not by byte: the six bytes make five entries, of which just the a
// and the z are in the font.
TEST_F(AlphabetTest, TypedCharactersOutsideTheFontTakeATickAndNoGlyph) {
  Alphabet text(0, 0, "a\"&\xC3\xA9z", false, true);
  run(1.0f);
  EXPECT_EQ(text.length(), 2);
  EXPECT_EQ(text.splitWords.size(), 5u);  // é is one character
}

TEST_F(AlphabetTest, TypingStopsWhenTheTextIsGone) {
  auto text = std::make_shared<Alphabet>(0, 0, "abcdef", false, true);
  // Two ticks have passed, so four characters are still to come and the timer is live when the
  // text goes.
  run(0.12f);
  text->destroy();
  text.reset();
  run(1.0f);  // no access to the dropped text
  EXPECT_EQ(fw::G::timers.size(), 0u);
}

TEST_F(AlphabetTest, MenuItemEasesThirtyPercentPerFrame) {
  // The resting place depends on the screen height, so it is fixed before the first update.
  fw::G::height = 720;
  Alphabet text(0, 0, "ab", true);
  text.isMenuItem = true;
  text.targetY = 2;
  const fw::Point place = Alphabet::menuPlace(2, 720);
  EXPECT_FLOAT_EQ(place.x, 130);
  EXPECT_FLOAT_EQ(place.y, 312 + 0.48f * 720);
  text.update(1.0f / 120);
  // Each update covers 30 percent of the remaining way: x goes from 0 to 39 of 130. What is left
  // shrinks by 0.7 a frame, so 200 frames bring it well within the tolerance.
  EXPECT_FLOAT_EQ(text.x, 130 * 0.3f);
  EXPECT_FLOAT_EQ(text.y, place.y * 0.3f);
  EXPECT_FLOAT_EQ(text.members()[1]->x, 130 * 0.3f + 60);  // the glyphs move with it
  for (int i = 0; i < 200; ++i) text.update(1.0f / 120);
  EXPECT_NEAR(text.x, 130, 0.01);
  EXPECT_NEAR(text.y, place.y, 0.01);
}

TEST_F(AlphabetTest, AlphaReachesEveryGlyph) {
  Alphabet text(0, 0, "abc", true);
  text.setAlpha(0.6f);
  for (const auto& glyph : text.members()) EXPECT_FLOAT_EQ(glyph->alpha(), 0.6f);
}

}  // namespace
