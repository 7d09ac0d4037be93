// Generating the pack twice, on different thread counts, gives the same bytes as the pack in the game folder.
#include <map>

#include "Pack.h"
#include "content/PackFiles.h"

namespace {

namespace fs = std::filesystem;

// Maps each file's path, relative to root and with forward slashes, to its bytes. Relative keys
// let two runs in different folders be compared and let a path be joined to the game folder. A
// file that can't be read is recorded as empty.
std::map<std::string, std::string> filesUnder(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file())
      out[fs::relative(e.path(), root).generic_string()] = packtest::readFile(e.path()).value_or("");
  return out;
}

// Names a scratch folder and removes it at both ends: what an earlier run left behind would
// otherwise be counted as output. The tag keeps folders used at the same time apart.
struct TempDir {
  fs::path path;
  explicit TempDir(const std::string& tag) {
    path = fs::temp_directory_path() /
           ("brev-content-" + tag + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(path);
  }
  ~TempDir() {
    // The overload taking an error code doesn't throw on a failed removal, which matters in a
    // destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// A slice of every kind of job: lists, charts, songs, sounds, music, atlases and images.
const std::vector<std::string> SLICE = {"data:",
                                        "chart:",
                                        "song:tutorial",
                                        "sound:assets/sounds/confirmMenu",
                                        "music:assets/music/breakfast",
                                        "atlas:",
                                        "image:assets/images/iconGrid",
                                        "char:bf-pixel",
                                        "stage:school"};

TEST(ContentDeterminism, TwoRunsOnDifferentThreadCountsWriteIdenticalBytes) {
  TempDir a("a"), b("b");
  cg::Options o;
  o.only = SLICE;
  o.quiet = true;
  // Only the folder and the thread count change between the runs, so a difference in bytes can't
  // come from another option.
  o.out = a.path, o.threads = 1;
  cg::generate(o);
  o.out = b.path, o.threads = 4;
  cg::generate(o);
  auto fa = filesUnder(a.path), fb = filesUnder(b.path);
  ASSERT_FALSE(fa.empty());
  // Equal counts, together with finding every path of the first run in the second, prove that both
  // wrote the same set of files.
  ASSERT_EQ(fa.size(), fb.size());
  for (const auto& [path, bytes] : fa) {
    ASSERT_TRUE(fb.count(path)) << path;
    EXPECT_TRUE(fb[path] == bytes) << "differs between runs: " << path;
  }
  // And the pack the build wrote is the same pack.
  const fs::path game = packtest::gameDir();
  // Without a game folder only this last comparison is dropped; the two runs have been compared
  // already.
  if (game.empty()) return;
  for (const auto& [path, bytes] : fa) {
    // Skips names ending in ".offset", which is seven characters long; the size test keeps compare
    // from starting before the string.
    if (path.size() > 7 && path.compare(path.size() - 7, 7, ".offset") == 0) continue;
    // A file absent from the game folder reads as an empty optional, which equals no string, so it
    // is reported as a difference too.
    EXPECT_TRUE(packtest::readFile(game / path) == bytes) << "differs from the game folder: " << path;
  }
}

TEST(ContentDeterminism, ARunOverAnUnchangedPackRewritesNothing) {
  TempDir a("c");
  cg::Options o;
  o.only = {"data:", "chart:tutorial"};
  o.out = a.path;
  cg::Result first = cg::generate(o);
  // Makes the zero below meaningful: the first run must really have written something.
  EXPECT_GT(first.written, 0u);
  cg::Result second = cg::generate(o);
  EXPECT_EQ(second.written, 0u);
  // The file count includes those left untouched, so it stays the same although nothing is
  // written.
  EXPECT_EQ(second.files, first.files);
}

TEST(ContentDeterminism, ManifestPlacementFollowsTheLibraryFolders) {
  struct Row {
    const char* path;
    const char* lib;
    const char* rel;
    const char* type;
  };
  // A library's folder is cut from the path and becomes lib; otherwise only "assets/" goes and lib
  // is "default". The extension alone doesn't settle the type: an .ogg is SOUND under sounds but
  // MUSIC under songs or music.
  for (const Row& r : {Row{"assets/images/iconGrid.png", "default", "images/iconGrid.png", "IMAGE"},
                       Row{"assets/shared/images/NOTE_assets.xml", "shared", "images/NOTE_assets.xml", "TEXT"},
                       Row{"assets/songs/high/Inst.ogg", "songs", "high/Inst.ogg", "MUSIC"},
                       Row{"assets/week3/sounds/train_passes.ogg", "week3", "sounds/train_passes.ogg", "SOUND"},
                       Row{"assets/music/freakyMenu.ogg", "default", "music/freakyMenu.ogg", "MUSIC"},
                       Row{"assets/fonts/vcr.ttf", "default", "fonts/vcr.ttf", "FONT"},
                       Row{"assets/data/south/modchart.lua", "default", "data/south/modchart.lua", "TEXT"}}) {
    std::string lib, rel, type;
    ASSERT_TRUE(cg::manifestEntry(r.path, lib, rel, type)) << r.path;
    EXPECT_EQ(lib, r.lib) << r.path;
    EXPECT_EQ(rel, r.rel) << r.path;
    EXPECT_EQ(type, r.type) << r.path;
  }
  std::string lib, rel, type;
  // These paths get no manifest entry: offsets and replays although they lie under assets, the
  // others because they lie outside it.
  EXPECT_FALSE(cg::manifestEntry("assets/data/south/0.offset", lib, rel, type));
  EXPECT_FALSE(cg::manifestEntry("assets/replays/x.brevReplay", lib, rel, type));
  EXPECT_FALSE(cg::manifestEntry("mods/introMod/mod.json", lib, rel, type));
  EXPECT_FALSE(cg::manifestEntry("contact-sheet.png", lib, rel, type));
}

}  // namespace
