#include "core/Paths.h"

#include <gtest/gtest.h>

#include "support/TestAssets.h"

namespace {

// Each test starts with no level, as the game does before its first song.
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override { Paths::currentLevel.reset(); }
  void TearDown() override { Paths::currentLevel.reset(); }
};

}  // namespace

TEST_F(PathsTest, SongFolderNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"Dad Battle", "dadbattle"},
      {"DAD BATTLE", "dadbattle"},
      {"Philly Nice", "philly"},
      {"philly-nice", "philly"},
      {"Winter Horrorland", "winter-horrorland"},
      {"Bopeebo", "bopeebo"},
      {"A  B", "a--b"},
      {"Dad Battle Remix", "dad-battle-remix"},
  };
  for (const auto& [name, folder] : cases) EXPECT_EQ(Paths::songFolderName(name), folder) << name;
  EXPECT_EQ(Paths::inst("Dad Battle"), "songs:assets/songs/dadbattle/Inst.ogg");
  EXPECT_EQ(Paths::voices("Philly Nice"), "songs:assets/songs/philly/Voices.ogg");
  EXPECT_EQ(Paths::SOUND_EXT, "ogg");
}

TEST_F(PathsTest, IdFormsWithAGivenLibrary) {
  EXPECT_EQ(Paths::getLibraryPath("a.png", "default"), "assets/a.png");
  EXPECT_EQ(Paths::getLibraryPath("a.png", "preload"), "assets/a.png");
  EXPECT_EQ(Paths::getLibraryPath("a.png"), "assets/a.png");
  EXPECT_EQ(Paths::getLibraryPath("a.png", "week1"), "week1:assets/week1/a.png");
  EXPECT_EQ(Paths::getLibraryPathForce("a.png", "shared"), "shared:assets/shared/a.png");
  // With a library given no existence test is made, even with a level set.
  Paths::setCurrentLevel("week3");
  EXPECT_EQ(Paths::image("x", "week1"), "week1:assets/week1/images/x.png");
  EXPECT_EQ(Paths::txt("list", "shared"), "shared:assets/shared/data/list.txt");
}

TEST_F(PathsTest, EveryKindOfId) {
  EXPECT_EQ(Paths::file("data/a.dat"), "assets/data/a.dat");
  EXPECT_EQ(Paths::txt("introText"), "assets/data/introText.txt");
  EXPECT_EQ(Paths::xml("x"), "assets/data/x.xml");
  EXPECT_EQ(Paths::json("tutorial/tutorial"), "assets/data/tutorial/tutorial.json");
  EXPECT_EQ(Paths::lua("bopeebo/modchart"), "assets/data/bopeebo/modchart.lua");
  EXPECT_EQ(Paths::luaImage("bopeebo/sprite"), "assets/data/bopeebo/sprite.png");
  EXPECT_EQ(Paths::sound("scrollMenu"), "assets/sounds/scrollMenu.ogg");
  EXPECT_EQ(Paths::music("freakyMenu"), "assets/music/freakyMenu.ogg");
  EXPECT_EQ(Paths::image("logoBumpin"), "assets/images/logoBumpin.png");
  EXPECT_EQ(Paths::font("vcr.ttf"), "assets/fonts/vcr.ttf");
  const std::string random = Paths::soundRandom("missnote", 1, 3);
  EXPECT_TRUE(random == "assets/sounds/missnote1.ogg" || random == "assets/sounds/missnote2.ogg" ||
              random == "assets/sounds/missnote3.ogg")
      << random;
}

TEST_F(PathsTest, LookupOrderIsLevelThenSharedThenDefault) {
  testsupport::TestAssets assets;
  assets.add("week3", "images/x.png", "IMAGE")
      .add("week3", "images/textOnly.png", "TEXT")
      .add("shared", "images/x.png", "IMAGE")
      .add("shared", "images/y.png", "IMAGE")
      .add("shared", "images/logoBumpin.png", "IMAGE")
      .add("default", "images/logoBumpin.png", "IMAGE")
      .load();

  // Without a level neither the level nor the shared library is tried.
  EXPECT_EQ(Paths::image("logoBumpin"), "assets/images/logoBumpin.png");
  EXPECT_EQ(Paths::image("y"), "assets/images/y.png");

  Paths::setCurrentLevel("Week3");
  EXPECT_EQ(Paths::currentLevel, "week3");
  EXPECT_EQ(Paths::image("x"), "week3:assets/week3/images/x.png");
  EXPECT_EQ(Paths::image("y"), "shared:assets/shared/images/y.png");
  EXPECT_EQ(Paths::image("z"), "assets/images/z.png");
  // The existence test is by type: a text asset does not answer an image lookup.
  EXPECT_EQ(Paths::image("textOnly"), "assets/images/textOnly.png");

  // A level with no library of its name falls through to shared and default.
  Paths::setCurrentLevel("week0");
  EXPECT_EQ(Paths::image("x"), "shared:assets/shared/images/x.png");
}
