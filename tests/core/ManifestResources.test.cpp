/*
 * Checks which asset libraries and fonts start-up registers, and how the manifest paths are built
 * from the root. init writes to static lists and to the global library table, so what one test
 * sets up is visible to the next.
 */
#include "core/ManifestResources.h"

#include <gtest/gtest.h>

#include "framework/Assets.h"

namespace {

TEST(ManifestResources, RegistersEveryLibraryUnderTheWorkingFolderByDefault) {
  ManifestResources::init(nullptr);
  EXPECT_EQ(ManifestResources::rootPath, "./");
  const auto& paths = fw::Assets::libraryPaths();
  EXPECT_EQ(paths.at("songs"), "./manifest/songs.json");
  EXPECT_EQ(paths.at("week3"), "./manifest/week3.json");
  EXPECT_EQ(paths.at("default"), "./manifest/default.json");
  const std::vector<std::string> expected = {"songs", "shared", "tutorial", "week1", "week2",
                                             "week3", "week4",  "week5",    "week6", "default"};
  // The order is compared too: songs comes first and default last.
  EXPECT_EQ(ManifestResources::preloadLibraryNames, expected);
  EXPECT_TRUE(ManifestResources::preloadLibraries.empty());
}

TEST(ManifestResources, JoinsARootWithoutTrailingSlashWithNoSeparator) {
  fw::Value config = {{"rootPath", "game"}};
  ManifestResources::init(&config);
  // The root is put in front unchanged: "game" and "manifest/week3.json" join to
  // "gamemanifest/week3.json". A root naming a folder has to bring its own slash.
  EXPECT_EQ(fw::Assets::libraryPaths().at("week3"), "gamemanifest/week3.json");
  // Puts the default paths back, since the table outlives this test.
  ManifestResources::init(nullptr);
}

TEST(ManifestResources, InitTwiceListsNoLibraryTwice) {
  ManifestResources::init(nullptr);
  ManifestResources::init(nullptr);
  // Adding the two lists makes the check hold whichever of them a library is in; a second entry
  // for any would push the sum past 10.
  EXPECT_EQ(ManifestResources::preloadLibraryNames.size() + ManifestResources::preloadLibraries.size(), 10u);
}

TEST(ManifestResources, RegistersTheFourFontsInOrder) {
  const auto& fonts = ManifestResources::fonts();
  ASSERT_EQ(fonts.size(), 4u);
  EXPECT_STREQ(fonts[0].fontName, "Pixel Arial 11 Bold");
  EXPECT_STREQ(fonts[1].fontName, "VCR OSD Mono");
  EXPECT_STREQ(fonts[2].fontName, "Nokia Cellphone FC Small");
  EXPECT_STREQ(fonts[3].fontName, "Monsterrat");
}

}  // namespace
