/*
 * Checks how one character of the menu font turns into an animated glyph. The prefix tests cover
 * the static lookups that turn a character into the start of an atlas frame name and need no
 * images. The fixture tests load a made-up atlas, call one create method on a glyph and look at
 * the frame, size and height it ends with. Expected sizes, such as 70 for a small letter, come
 * from that atlas.
 */
#include "menus/AlphaCharacter.h"

#include <gtest/gtest.h>

#include "framework/G.h"
#include "menus/GlyphAtlas.h"

namespace {

// The atlas has to be added before the assets load, and the asset object stays a member so that it
// lasts as long as the test.
class AlphaCharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::G::resetForTests();
    testsupport::addGlyphAtlas(assets);
    assets.load();
  }
  testsupport::TestAssets assets;
};

// Bold has a single case, so "q" and "Q" share a frame. In the plain set a character without case,
// such as "7" or "!", counts as lowercase.
TEST(AlphaCharacterPrefix, LettersNameTheirCase) {
  struct Case {
    const char* letter;
    const char* plain;
    const char* bold;
  };
  for (const Case& c :
       {Case{"a", "a lowercase", "A bold"}, Case{"Q", "Q capital", "Q bold"}, Case{"q", "q lowercase", "Q bold"},
        Case{"7", "7 lowercase", "7 bold"}, Case{"!", "! lowercase", "! bold"}}) {
    EXPECT_EQ(AlphaCharacter::letterPrefix(c.letter), c.plain) << c.letter;
    EXPECT_EQ(AlphaCharacter::boldPrefix(c.letter), c.bold) << c.letter;
  }
}

// Prefixes must match the atlas's frame names letter for letter, unusual spelling included. An
// empty prefix means that the font has no glyph for the character.
TEST(AlphaCharacterPrefix, SymbolsByTheTable) {
  struct Case {
    const char* symbol;
    const char* prefix;
  };
  for (const Case& c : {Case{" ", "space"}, Case{"!", "exclamation point"}, Case{"\"", "\""}, Case{"&", "&"},
                        Case{"'", "apostraphie"}, Case{".", "period"}, Case{"?", "question mark"}, Case{"@", "@"},
                        Case{"_", "_"}, Case{"-", "-"}, Case{":", ""}, Case{",", ""}, Case{"|", ""}, Case{"", ""}})
    EXPECT_EQ(AlphaCharacter::symbolPrefix(c.symbol), c.prefix) << "'" << c.symbol << "'";
}

// The quote and the ampersand have a prefix in the table above yet aren't in this list, so a
// caller that consults the list first passes over them.
TEST(AlphaCharacterPrefix, CharacterListsAreTheFontsSets) {
  EXPECT_EQ(AlphaCharacter::alphabet.size(), 26u);
  EXPECT_EQ(AlphaCharacter::numbers, "1234567890");
  EXPECT_EQ(AlphaCharacter::symbols.size(), 26u);
  EXPECT_EQ(AlphaCharacter::symbols.back(), ' ');
  EXPECT_EQ(AlphaCharacter::symbols.find('"'), std::string::npos);
  EXPECT_EQ(AlphaCharacter::symbols.find('&'), std::string::npos);
}

// The row has to be set before the letter is made, because y is worked out then: 110 less the
// glyph's height plus 60 a row. Row 2 with height 70 gives 160, and the start of 200 is discarded.
TEST_F(AlphaCharacterTest, PlainLetterSitsOnItsRowWhateverItsStartY) {
  AlphaCharacter glyph(0, 200);
  glyph.row = 2;
  glyph.createLetter("b");
  EXPECT_EQ(glyph.animation.name(), "b");
  EXPECT_EQ(glyph.frame()->name, "b lowercase0000");
  EXPECT_EQ(glyph.height, 70);
  EXPECT_FLOAT_EQ(glyph.y, 110 - 70 + 120);

  AlphaCharacter capital(0, -500);
  capital.createLetter("B");
  EXPECT_EQ(capital.frame()->name, "B capital0000");
  EXPECT_FLOAT_EQ(capital.y, 110 - 90);
}

TEST_F(AlphaCharacterTest, BoldDigitAndSymbolKeepTheirY) {
  AlphaCharacter bold(5, 33);
  bold.createBold("q");
  EXPECT_EQ(bold.frame()->name, "Q bold0000");
  EXPECT_EQ(bold.width, 60);
  EXPECT_FLOAT_EQ(bold.y, 33);

  AlphaCharacter digit(5, 33);
  digit.createNumber("4");
  // The prefix "4" followed by the four-digit frame number 0000.
  EXPECT_EQ(digit.frame()->name, "40000");
  EXPECT_FLOAT_EQ(digit.y, 33);

  AlphaCharacter apostrophe(5, 33);
  apostrophe.createSymbol("'");
  EXPECT_EQ(apostrophe.frame()->name, "apostraphie0000");
  EXPECT_FLOAT_EQ(apostrophe.y, 33);
}

// These two are added to the y they start with, so 10 becomes 60; the letters above replace
// theirs.
TEST_F(AlphaCharacterTest, FullStopAndUnderscoreDropFifty) {
  for (const char* symbol : {".", "_"}) {
    AlphaCharacter glyph(0, 10);
    glyph.createSymbol(symbol);
    EXPECT_EQ(glyph.animation.name(), symbol);
    EXPECT_FLOAT_EQ(glyph.y, 60) << symbol;
    EXPECT_EQ(glyph.height, 25);
  }
}

// No animation is added, so the sprite keeps showing the first frame of the atlas, here the space,
// without any shift.
TEST_F(AlphaCharacterTest, SymbolWithoutGlyphShowsTheAtlasFirstFrame) {
  for (const char* symbol : {":", ",", ""}) {
    AlphaCharacter glyph(0, 10);
    glyph.createSymbol(symbol);
    EXPECT_TRUE(glyph.animation.names().empty()) << symbol;
    EXPECT_EQ(glyph.frame()->name, "space0000");
    EXPECT_EQ(glyph.width, 30);
    EXPECT_FLOAT_EQ(glyph.y, 10);
  }
}

}  // namespace
