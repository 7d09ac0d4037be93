// The ten manifests list exactly the files of their libraries, each with the right kind.
#include <map>
#include <set>

#include "content/PackFiles.h"

namespace {

using packtest::fs::path;

// These names drive both the manifest file, manifest/<name>.json, and the expected root. A library
// missing from this list has its files reported as unlisted by the walk over the assets folder.
const std::vector<std::string> LIBRARIES = {"default", "shared", "songs", "tutorial", "week1",
                                            "week2",   "week3",  "week4", "week5",    "week6"};

// The extension decides first and the folder only afterwards, so a .png under fonts/ still counts
// as IMAGE. In the songs library a file with none of the known extensions is MUSIC unless it lies
// under sounds/. The "?" matches no kind used here, so an unexpected file shows up as a type
// mismatch.
std::string expectedType(const std::string& lib, const std::string& rel) {
  auto ends = [&](const char* s) {
    std::string x(s);
    return rel.size() >= x.size() && rel.compare(rel.size() - x.size(), x.size(), x) == 0;
  };
  if (ends(".png")) return "IMAGE";
  if (ends(".xml") || ends(".txt") || ends(".json") || ends(".lua")) return "TEXT";
  if (rel.rfind("sounds/", 0) == 0) return "SOUND";
  if (rel.rfind("music/", 0) == 0 || lib == "songs") return "MUSIC";
  if (rel.rfind("fonts/", 0) == 0) return "FONT";
  return "?";
}

TEST(ContentManifests, EveryLibraryHasAManifestWhoseFilesExistWithTheirKind) {
  REQUIRE_PACK(game);
  for (const auto& lib : LIBRARIES) {
    SCOPED_TRACE(lib);
    auto m = packtest::readJson(game / "manifest" / (lib + ".json"));
    ASSERT_TRUE(m.has_value()) << "manifest missing or not JSON";
    EXPECT_EQ((*m)["name"], lib);
    // The default library sits directly in assets/, while week3, for example, has the root
    // assets/week3/. The trailing slash matters because roots and paths are joined as plain
    // strings.
    const std::string root = lib == "default" ? "assets/" : "assets/" + lib + "/";
    EXPECT_EQ((*m)["root"], root);
    ASSERT_TRUE((*m)["assets"].is_array());
    std::set<std::string> seen;
    for (const auto& a : (*m)["assets"]) {
      const std::string rel = a["path"];
      EXPECT_TRUE(seen.insert(rel).second) << "listed twice: " << rel;
      EXPECT_TRUE(packtest::fs::is_regular_file(game / root / rel)) << "listed but missing: " << root << rel;
      EXPECT_EQ(a["type"], expectedType(lib, rel)) << rel;
    }
  }
}

TEST(ContentManifests, EveryShippedFileIsListedOnceAndNothingElse) {
  REQUIRE_PACK(game);
  // Keys are root plus path, such as assets/week3/ + images/a.png, so the same relative path in
  // two libraries stays apart.
  std::map<std::string, int> listed;  // path below the game folder → count
  for (const auto& lib : LIBRARIES) {
    auto m = packtest::readJson(game / "manifest" / (lib + ".json"));
    ASSERT_TRUE(m.has_value());
    for (const auto& a : (*m)["assets"]) listed[std::string((*m)["root"]) + std::string(a["path"])]++;
  }
  for (const auto& e : packtest::fs::recursive_directory_iterator(game / "assets")) {
    if (!e.is_regular_file()) continue;
    // The generic form uses forward slashes on every platform, as the manifest keys do.
    std::string rel = packtest::fs::relative(e.path(), game).generic_string();
    if (rel.rfind("assets/replays/", 0) == 0) continue;
    if (e.path().extension() == ".offset") {
      // count() is used because operator[] would add an entry with count 0 for the offset file.
      EXPECT_EQ(listed.count(rel), 0u) << "offset files are file-system state: " << rel;
      continue;
    }
    // operator[] yields 0 for a file no manifest lists, so this catches unlisted files (0) as well
    // as double listings (2). Listed files that don't exist are caught by the previous test.
    EXPECT_EQ(listed[rel], 1) << rel;
  }
  // The walk skips replays, so a manifest that lists one has to be caught here.
  for (const auto& [rel, n] : listed) EXPECT_EQ(rel.rfind("assets/replays/", 0), std::string::npos) << rel;
}

TEST(ContentManifests, TheEmptyLibrariesStillLoad) {
  REQUIRE_PACK(game);
  for (const char* lib : {"tutorial", "week1"}) {
    auto m = packtest::readJson(game / "manifest" / (std::string(lib) + ".json"));
    ASSERT_TRUE(m.has_value());
    EXPECT_TRUE((*m)["assets"].is_array());
    // An empty library still needs its "assets" array; leaving the key out fails the check above.
    EXPECT_TRUE((*m)["assets"].empty()) << lib;
  }
}

TEST(ContentManifests, FontsAreCopiedWithTheirLicences) {
  REQUIRE_PACK(game);
  const path fonts = game / "assets" / "fonts";
  for (const char* f : {"vcr.ttf", "pixel.otf", "nokiafc22.ttf", "monsterrat.ttf", "LICENSE-DejaVu.txt",
                        "LICENSE-DotGothic16.txt", "README.txt"})
    EXPECT_TRUE(packtest::fs::is_regular_file(fonts / f)) << f;
  // Unmodified copies of the Debian files.
  EXPECT_EQ(packtest::readFile(fonts / "vcr.ttf"),
            packtest::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"));
  // The comparison is byte for byte, so the Debian font must be installed on the machine that runs
  // the test. If it is absent, readFile gives nullopt and the check fails.
  EXPECT_EQ(packtest::readFile(fonts / "pixel.otf"),
            packtest::readFile("/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf"));
  auto ofl = packtest::readFile(fonts / "LICENSE-DotGothic16.txt");
  ASSERT_TRUE(ofl.has_value());
  EXPECT_NE(ofl->find("OFL"), std::string::npos);
}

TEST(ContentManifests, TheIntroModAndItsMetadataShip) {
  REQUIRE_PACK(game);
  auto meta = packtest::readJson(game / "mods" / "introMod" / "mod.json");
  ASSERT_TRUE(meta.has_value());
  EXPECT_EQ((*meta)["title"], "Intro Mod");
  EXPECT_TRUE(packtest::fs::is_regular_file(game / "mods" / "introMod" / "data" / "introText.txt"));
}

}  // namespace
