/*
 * Builds small mod trees in temporary folders, runs Mods::init over them and checks which relative
 * paths the overlay then serves. Refusals are checked through the log, so a trace capture has to
 * be alive before init runs. Real links, a pipe and odd file names are put on disk, because what a
 * path resolves to decides whether it is served.
 */
#include "framework/Mods.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/TraceCapture.h"

namespace {

namespace fs = std::filesystem;
using fw::Mods;
using testsupport::TempDir;

struct ModsTest : ::testing::Test {
  TempDir game{"brev-mods-game"};
  TempDir elsewhere{"brev-mods-elsewhere"};
  // Mods is used through static calls, so folders left by one test would still be in place for the
  // next.
  void TearDown() override { Mods::clear(); }
  // The parent folder has to exist before the link is made. The target is stored as given and may
  // be missing, which the broken link case needs.
  void link(const fs::path& target, const std::string& rel) {
    fs::create_directories((game / rel).parent_path());
    fs::create_symlink(target, game / rel);
  }
  // Filters by a fixed phrase, so other log lines written during init don't disturb the count of
  // refusal lines.
  std::vector<std::string> refusalLines(testsupport::TraceCapture& trace) {
    std::vector<std::string> out;
    for (const std::string& line : trace.lines())
      if (line.find("mod entries refused") != std::string::npos) out.push_back(line);
    return out;
  }
};

// Every path is resolved, links included: what leads out of the game folder, nowhere, back into itself
// or to no regular file is refused, and all refusals are named in one line.
TEST_F(ModsTest, TheOverlayStaysInsideTheGameFolderAndNamesEveryRefusal) {
  game.write("assets/data/base.txt", "base");
  game.write("mods/introMod/data/introText.txt", "mod");
  game.write("mods/introMod/data/weird:name.txt", "x");
  game.write("mods/introMod/data/back\\slash.txt", "x");
  game.write("mods/introMod/data/tab\tname.txt", "x");
  elsewhere.write("secret.txt", "secret");
  elsewhere.write("images/bf.png", "png");
  link(game / "assets/data/base.txt", "mods/introMod/data/reused.txt");
  // A relative target counts from the folder that holds the link: three steps up from
  // mods/introMod/data is the game folder.
  link("../../../assets/data/base.txt", "mods/introMod/data/relative.txt");
  link(elsewhere / "secret.txt", "mods/introMod/data/secret.txt");
  // The folder link is refused as a whole, so the log names introMod/images and not the bf.png
  // behind it.
  link(elsewhere / "images", "mods/introMod/images");
  link(game / "mods/introMod/nothing-here", "mods/introMod/data/broken.txt");
  // Leads to its own ancestor; a scan that followed it would go round without end.
  link(game / "mods/introMod", "mods/introMod/data/loop");
  // Opening a pipe for reading can block until a writer comes, so it has to be told apart by its
  // type, not by a trial read.
  ASSERT_EQ(::mkfifo((game / "mods/introMod/data/pipe.txt").c_str(), 0600), 0);
  link(elsewhere.path(), "mods/outsideMod");

  testsupport::TraceCapture trace;
  // The last argument is the bound for links, here the whole game folder, so links into assets
  // pass. The third name does lead to a real folder but is refused for its form.
  Mods::init(game / "mods", {"introMod", "outsideMod", "../mods/introMod", "missingMod"}, game.path());

  EXPECT_EQ(Mods::folders(), (std::vector<std::string>{"introMod"}));
  const struct {
    const char* path;
    bool served;
  } cases[] = {
      {"data/introText.txt", true},
      {"data/reused.txt", true},
      {"data/relative.txt", true},
      {"data/secret.txt", false},
      {"images/bf.png", false},
      {"data/broken.txt", false},
      {"data/loop/data/introText.txt", false},
      {"data/pipe.txt", false},
      {"data/weird:name.txt", false},
      {"data/back\\slash.txt", false},
      {"data/tab\tname.txt", false},
      {"mod.json", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Mods::overlay(c.path).has_value(), c.served) << c.path;
  // A link is stored as where it leads, so a later read follows nothing.
  EXPECT_EQ(Mods::overlay("data/reused.txt"), fs::canonical(game / "assets/data/base.txt"));
  // The three are introText.txt, reused.txt and relative.txt.
  EXPECT_EQ(Mods::fileCount(), 3u);

  const auto lines = refusalLines(trace);
  ASSERT_EQ(lines.size(), 1u);
  for (const char* part :
       {"introMod/data/secret.txt (link leads outside the game folder)",
        "introMod/images (link leads outside the game folder)", "introMod/data/broken.txt (broken link)",
        "introMod/data/loop (link loop)", "introMod/data/pipe.txt (not a regular file)",
        "introMod/data/weird:name.txt (unsafe name)", "introMod/data/back\\slash.txt (unsafe name)",
        "introMod/data/tab\\x09name.txt (unsafe name)", "outsideMod (link leads outside the game folder)",
        "../mods/introMod (unsafe name)", "missingMod (no such folder)"})
    EXPECT_NE(lines[0].find(part), std::string::npos) << part << "\n" << lines[0];
}

// For a.txt the plain file in second beats the link in first; for b.txt the link in third beats
// the plain file in first. Only the folder order decides, not whether the entry is a link.
TEST_F(ModsTest, LaterFoldersWinAndALinkedFileGivesWayToAPlainOne) {
  game.write("assets/data/a.txt", "base");
  link(game / "assets/data/a.txt", "mods/first/data/a.txt");
  game.write("mods/second/data/a.txt", "second");
  game.write("mods/first/data/b.txt", "first");
  link(game / "assets/data/a.txt", "mods/third/data/b.txt");
  // With no names given, the folders found under the mod root are used, and the order expected is
  // by name.
  Mods::init(game / "mods", {}, game.path());
  EXPECT_EQ(Mods::folders(), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(Mods::overlay("data/a.txt"), fs::canonical(game / "mods/second/data/a.txt"));
  EXPECT_EQ(Mods::overlay("data/b.txt"), fs::canonical(game / "assets/data/a.txt"));
  EXPECT_EQ(Mods::fileCount(), 2u);
}

// The same kind of link into assets that passes with the game folder as bound is refused here,
// since assets lies beside mods and not below it.
TEST_F(ModsTest, WithoutABoundTheModRootIsTheBound) {
  game.write("assets/data/a.txt", "base");
  link(game / "assets/data/a.txt", "mods/m/data/a.txt");
  game.write("mods/m/data/b.txt", "b");
  Mods::init(game / "mods");
  EXPECT_FALSE(Mods::overlay("data/a.txt"));
  EXPECT_TRUE(Mods::overlay("data/b.txt"));
}

// The colon makes each of these names unsafe. With seven more than the cap, the line has to end
// its list with a count of 7 instead of growing with the number of files.
TEST_F(ModsTest, AFloodOfRefusalsIsNamedUpToTheCapInOneLine) {
  const std::size_t bad = Mods::MAX_NAMED_REFUSALS + 7;
  for (std::size_t i = 0; i < bad; ++i) game.write("mods/m/bad:" + std::to_string(i), "x");
  testsupport::TraceCapture trace;
  Mods::init(game / "mods", {"m"});
  const auto lines = refusalLines(trace);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("; and 7 more"), std::string::npos) << lines[0];
}

}  // namespace
