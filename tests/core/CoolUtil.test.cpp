/*
 * Checks small helpers that split text into lines, read such lists from assets, name difficulties
 * and build number ranges. The asset test loads its own text, so no game data is needed.
 */
#include "core/CoolUtil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/Paths.h"
#include "gameplay/PlayState.h"
#include "framework/Assets.h"
#include "support/TestAssets.h"

using ::testing::ElementsAre;

// The text is trimmed as a whole before it is split, so blank lines at either end vanish while
// those in the middle stay as empty strings. Blank input still gives one empty line, not an empty
// list.
TEST(CoolUtil, TextListsAreTrimmedLines) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"  one  \n\ttwo words\t\n", {"one", "two words"}},
      {"\n\nfirst\nsecond\n\n\n", {"first", "second"}},
      {"a\n   \nb", {"a", "", "b"}},
      {"", {""}},
      {" \r\n\t \n ", {""}},
      {"single", {"single"}},
  };
  for (const auto& c : cases) EXPECT_EQ(CoolUtil::coolStringFile(c.text), c.lines) << c.text;
}

TEST(CoolUtil, TextFileReadsTheAsset) {
  testsupport::TestAssets assets;
  assets.add("default", "data/freeplaySonglist.txt", "TEXT", "Tutorial:gf:0\r\nBopeebo:dad:1\r\n").load();
  EXPECT_THAT(CoolUtil::coolTextFile(Paths::txt("freeplaySonglist")), ElementsAre("Tutorial:gf:0", "Bopeebo:dad:1"));
  try {
    CoolUtil::coolTextFile(Paths::txt("missingList"));
    FAIL() << "a missing list reads";
  } catch (const fw::AssetError& error) {
    EXPECT_EQ(error.id, "assets/data/missingList.txt");
    EXPECT_EQ(error.reason, "not found");
  }
}

TEST(CoolUtil, DifficultyNamesAndNumberRanges) {
  EXPECT_EQ(CoolUtil::difficultyString(0), "EASY");
  EXPECT_EQ(CoolUtil::difficultyString(1), "NORMAL");
  EXPECT_EQ(CoolUtil::difficultyString(2), "HARD");
  EXPECT_EQ(CoolUtil::difficultyString(3), std::nullopt);
  EXPECT_EQ(CoolUtil::difficultyString(-1), std::nullopt);
  // The argument-free form reads this shared static, so its value is saved here and put back
  // afterwards.
  const int saved = PlayState::storyDifficulty;
  PlayState::storyDifficulty = 2;
  EXPECT_EQ(CoolUtil::difficultyString(), "HARD");
  PlayState::storyDifficulty = 3;
  EXPECT_EQ(CoolUtil::difficultyString(), std::nullopt);
  PlayState::storyDifficulty = saved;

  EXPECT_EQ(CoolUtil::numberArray(14).size(), 14u);
  EXPECT_EQ(CoolUtil::numberArray(14).back(), 13);
  // The end comes first and is excluded, the start second: 18 and 15 give 15, 16, 17. A start at
  // or past the end gives an empty list.
  EXPECT_THAT(CoolUtil::numberArray(18, 15), ElementsAre(15, 16, 17));
  EXPECT_TRUE(CoolUtil::numberArray(0).empty());
  EXPECT_TRUE(CoolUtil::numberArray(5, 5).empty());
  EXPECT_TRUE(CoolUtil::numberArray(3, 9).empty());
}
