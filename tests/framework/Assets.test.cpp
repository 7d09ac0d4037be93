/*
 * Runs the static asset registry against a temporary game folder with ten library manifests and a
 * few real files. A test loads libraries from their registered manifest paths and then looks
 * things up by id, which is the library name, a colon and the path from the game folder; the
 * default library needs no prefix. Assets and Mods keep static state, so the fixture clears both
 * around each test. Image tests also start a game, because a running game changes how images are
 * loaded.
 */
#include "framework/Assets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/Game.h"
#include "framework/Graphic.h"
#include "framework/Trace.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Image.h"
#include "platform/Window.h"
#include "support/RecordingRenderer.h"
#include "support/TempDir.h"

namespace {

using fw::AssetError;
using fw::Assets;
using fw::AssetType;
using fw::Mods;
using testsupport::TempDir;

// These names also form the manifest file names and the asset roots. Ids with week0 and week7 in
// the tests stand for libraries that are not registered.
const std::vector<std::string> LIBRARIES = {"songs", "shared", "tutorial", "week1", "week2",
                                            "week3", "week4",  "week5",    "week6", "default"};

// Collects trace lines, so a test can count what was reported.
struct TraceCapture {
  std::vector<std::string> lines;
  TraceCapture() {
    // The sink keeps a pointer to this object, so the object must stay where it is until the
    // destructor takes the sink out again.
    fw::setTraceSink([this](const std::string& l) { lines.push_back(l); });
  }
  ~TraceCapture() { fw::setTraceSink({}); }
  // Counts the lines that contain the text, not how often it occurs within a line.
  int count(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
};

struct AssetsTest : ::testing::Test {
  TempDir game{"brev-assets"};

  void SetUp() override {
    Assets::unloadAll();
    Mods::clear();
    for (const auto& lib : LIBRARIES) {
      // The default library sits directly in assets/, the others in a folder of their own, so
      // week3 has the root assets/week3/.
      std::string root = lib == "default" ? "assets/" : "assets/" + lib + "/";
      std::string entries;
      // Only week3, shared and default list assets. The other libraries have empty lists and must
      // still load.
      if (lib == "week3") {
        entries = R"({"path": "images/philly/sky.png", "type": "IMAGE"},
                     {"path": "sounds/train_passes.ogg", "type": "SOUND"},
                     {"path": "data/notes.txt", "type": "TEXT"})";
      } else if (lib == "shared") {
        entries = R"({"path": "images/sky.png", "type": "IMAGE"})";
      } else if (lib == "default") {
        entries = R"({"path": "data/introText.txt", "type": "TEXT"},
                     {"path": "music/freakyMenu.ogg", "type": "MUSIC"},
                     {"path": "images/logo.png", "type": "IMAGE"},
                     {"path": "images/missing.png", "type": "IMAGE"},
                     {"path": "fonts/vcr.ttf", "type": "FONT"})";
      }
      game.write("manifest/" + lib + ".json",
                 R"({"name": ")" + lib + R"(", "root": ")" + root + R"(", "assets": [)" + entries + "]}");
      // This only registers the path. The manifest is read by loadLibrary(), so a test can still
      // rewrite or delete the file before loading.
      Assets::libraryPaths()[lib] = (game.path() / ("manifest/" + lib + ".json")).string();
    }
    // Only some of the listed assets get a file. The sky pictures, the sounds and missing.png
    // exist in the manifests alone, which shows that exists() answers from the manifest and not
    // from the disk.
    game.write("assets/week3/data/notes.txt", "week three");
    game.write("assets/data/introText.txt", "base--intro");
    game.write("assets/fonts/vcr.ttf", "font bytes");
    platform::Image img;
    img.width = 2;
    img.height = 1;
    // Two pixels as RGBA bytes: opaque red, then blue with alpha 128. pixel() gives alpha, red,
    // green and blue from the top byte down, so they read back as 0xFFFF0000 and 0x800000FF.
    img.rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    std::string error;
    // Nothing has been written to this folder yet, so it has to be made before the picture is
    // saved into it.
    std::filesystem::create_directories(game / "assets/images");
    ASSERT_TRUE(platform::savePng(game / "assets/images/logo.png", img, error)) << error;
  }
  void TearDown() override {
    Assets::unloadAll();
    Mods::clear();
  }
  void loadAll() {
    // A failing ASSERT_TRUE returns from this helper only; the test that called it carries on.
    for (const auto& lib : LIBRARIES) ASSERT_TRUE(Assets::loadLibrary(lib)) << lib;
  }
  // A game running on a recording renderer (gpu, given back in renderer) or on the null one.
  static std::unique_ptr<fw::Game> runningGame(bool gpu, testing_support::RecordingRenderer*& renderer) {
    std::unique_ptr<platform::Renderer> chosen = platform::createNullRenderer();
    renderer = nullptr;
    if (gpu) {
      auto recording = std::make_unique<testing_support::RecordingRenderer>();
      // The raw pointer is taken before ownership moves into the game, so it is valid only as long
      // as the returned game lives.
      renderer = recording.get();
      chosen = std::move(recording);
    }
    return std::make_unique<fw::Game>(
        fw::GameConfig{}, [] { return std::make_shared<fw::State>(); }, platform::createNullWindow({}),
        std::move(chosen), platform::createNullAudioDevice());
  }
};

TEST_F(AssetsTest, AllTenManifestsRegisterAndBothIdFormsResolve) {
  loadAll();
  for (const auto& lib : LIBRARIES) EXPECT_TRUE(Assets::hasLibrary(lib)) << lib;
  // The default library can also be asked for as "preload", though no manifest has that name.
  EXPECT_TRUE(Assets::hasLibrary("preload"));
  EXPECT_TRUE(Assets::exists("week3:assets/week3/images/philly/sky.png", AssetType::IMAGE));
  EXPECT_TRUE(Assets::exists("shared:assets/shared/images/sky.png", AssetType::IMAGE));
  EXPECT_TRUE(Assets::exists("assets/data/introText.txt", AssetType::TEXT));
  EXPECT_EQ(Assets::getText("assets/data/introText.txt"), "base--intro");
  EXPECT_EQ(Assets::getText("week3:assets/week3/data/notes.txt"), "week three");
  // The default library answers under its other name too.
  EXPECT_EQ(Assets::getText("preload:assets/data/introText.txt"), "base--intro");
  EXPECT_EQ(Assets::filePath("week3:assets/week3/data/notes.txt"), game / "assets/week3/data/notes.txt");
}

TEST_F(AssetsTest, ExistsAnswersByKind) {
  loadAll();
  // ANY and BINARY accept an image, and SOUND and MUSIC accept each other. Other kinds must match
  // exactly, and the library before the colon must be the one that lists the file.
  struct Case {
    const char* id;
    AssetType type;
    bool expected;
  } cases[] = {
      {"week3:assets/week3/images/philly/sky.png", AssetType::IMAGE, true},
      {"week3:assets/week3/images/philly/sky.png", AssetType::TEXT, false},
      {"week3:assets/week3/images/philly/sky.png", AssetType::ANY, true},
      {"week3:assets/week3/images/philly/sky.png", AssetType::BINARY, true},
      {"week3:assets/week3/data/notes.txt", AssetType::IMAGE, false},
      {"week3:assets/week3/sounds/train_passes.ogg", AssetType::SOUND, true},
      {"week3:assets/week3/sounds/train_passes.ogg", AssetType::MUSIC, true},
      {"assets/music/freakyMenu.ogg", AssetType::SOUND, true},
      {"assets/music/freakyMenu.ogg", AssetType::IMAGE, false},
      // The same file under the wrong library, or a library that is not registered.
      {"shared:assets/week3/images/philly/sky.png", AssetType::IMAGE, false},
      {"week0:assets/week0/images/philly/sky.png", AssetType::IMAGE, false},
      {"assets/images/philly/sky.png", AssetType::IMAGE, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Assets::exists(c.id, c.type), c.expected) << c.id;
  EXPECT_EQ(Assets::typeOf("assets/fonts/vcr.ttf"), AssetType::FONT);
  EXPECT_EQ(Assets::typeOf("assets/nope"), std::nullopt);
  // The four are the two sky.png entries of week3 and shared, plus logo.png and missing.png of the
  // default library.
  EXPECT_EQ(Assets::list(AssetType::IMAGE).size(), 4u);
}

TEST_F(AssetsTest, OddIdsNeverThrowAndNeverEscape) {
  loadAll();
  // assets/../manifest/default.json leads to a file that SetUp really wrote, so it is refused as
  // an id and not because the file is absent. The id with the zero byte passes its length, 26,
  // since the string would otherwise end after "intro". An empty library name before the colon
  // does not mean the default library.
  const std::vector<std::string> ids = {"",
                                        ":",
                                        "::",
                                        "week3:",
                                        ":assets/data/introText.txt",
                                        "assets/../manifest/default.json",
                                        "week3:assets/week3/../../../manifest/week3.json",
                                        std::string(5000, 'a'),
                                        std::string("assets/data/intro\0Text.txt", 26),
                                        "C:assets/x",
                                        "/etc/passwd"};
  for (const std::string& id : ids) {
    // The outer macro catches a throw from the lookup itself, and the inner one checks its answer.
    EXPECT_NO_THROW(EXPECT_FALSE(Assets::exists(id))) << id;
    EXPECT_EQ(Assets::filePath(id), std::nullopt) << id;
    EXPECT_THROW(Assets::getText(id), AssetError) << id;
  }
}

TEST_F(AssetsTest, GetTextRaisesATypedErrorWithIdAndReason) {
  loadAll();
  // The two reasons tell the cases apart: "not found" for an id that no manifest lists,
  // "unreadable" for a listed one whose file cannot be read.
  try {
    Assets::getText("assets/data/nothing.txt");
    FAIL() << "no error";
  } catch (const AssetError& e) {
    EXPECT_EQ(e.id, "assets/data/nothing.txt");
    EXPECT_EQ(e.reason, "not found");
  }
  // Listed in the manifest, but the file is gone.
  try {
    Assets::getText("assets/images/missing.png");
    FAIL() << "no error";
  } catch (const AssetError& e) {
    EXPECT_EQ(e.reason, "unreadable");
    EXPECT_NE(std::string(e.what()).find("assets/images/missing.png"), std::string::npos);
  }
}

TEST_F(AssetsTest, MissingOrMalformedManifestIsLoggedOnceAndOnlyThatLibraryIsAbsent) {
  // Three ways to fail: text that is not JSON, a manifest without a root, and a file that is gone.
  game.write("manifest/week2.json", "{ broken");
  game.write("manifest/week4.json", R"({"name": "week4", "assets": []})");
  std::filesystem::remove(game / "manifest/week5.json");
  TraceCapture trace;
  // The result is ignored here because three of the ten calls are meant to fail; the libraries
  // that did load are checked afterwards.
  for (const auto& lib : LIBRARIES) Assets::loadLibrary(lib);
  for (const char* bad : {"week2", "week4", "week5"}) {
    EXPECT_FALSE(Assets::hasLibrary(bad)) << bad;
    // The quotes are part of the search, so the log line must name the library exactly.
    EXPECT_EQ(trace.count(std::string("\"") + bad + "\""), 1) << bad;
  }
  // Three lines in total also means that the seven good libraries logged nothing.
  EXPECT_EQ(trace.lines.size(), 3u);
  EXPECT_TRUE(Assets::hasLibrary("week3"));
  EXPECT_FALSE(Assets::loadLibrary("week7"));  // never registered
}

TEST_F(AssetsTest, RootPathWithoutTrailingSlashRunsIntoTheFolderName) {
  // "<root>" + "manifest/songs.json" with no separator between them.
  Assets::libraryPaths()["songs"] = game.path().string() + "manifest/songs.json";
  EXPECT_FALSE(Assets::loadLibrary("songs"));
  Assets::libraryPaths()["songs"] = game.path().string() + "/" + "manifest/songs.json";
  EXPECT_TRUE(Assets::loadLibrary("songs"));
}

TEST_F(AssetsTest, RelativeManifestPathsFollowTheBasePath) {
  Assets::setBasePath(game.path());
  // A relative path is looked up from the base path set above, not from the process's working
  // directory.
  Assets::libraryPaths()["week3"] = "./manifest/week3.json";
  ASSERT_TRUE(Assets::loadLibrary("week3"));
  EXPECT_EQ(Assets::getText("week3:assets/week3/data/notes.txt"), "week three");
  // The base path is static too, so it is set back to the working directory for the tests that
  // follow.
  Assets::setBasePath(platform::fs::currentDirectory());
}

TEST_F(AssetsTest, LoadingTwiceReplacesTheLibraryAndUnsafeEntriesAreSkipped) {
  ASSERT_TRUE(Assets::loadLibrary("week1"));
  // The manifest from SetUp lists nothing for week1, so the entry can only come from the rewritten
  // file below.
  EXPECT_FALSE(Assets::exists("week1:assets/week1/data/a.txt"));
  // Of the four entries only data/a.txt is kept. A path that climbs out of the root, an absolute
  // path and a path that is not a string are each skipped without failing the whole library.
  game.write("manifest/week1.json", R"({"name": "week1", "root": "assets/week1/", "assets": [
      {"path": "data/a.txt", "type": "TEXT"}, {"path": "../../secret.txt", "type": "TEXT"},
      {"path": "/etc/passwd", "type": "TEXT"}, {"path": 5}]})");
  ASSERT_TRUE(Assets::loadLibrary("week1"));
  ASSERT_TRUE(Assets::loadLibrary("week1"));
  EXPECT_TRUE(Assets::exists("week1:assets/week1/data/a.txt", AssetType::TEXT));
  // No other library is loaded, so a count of 1 shows both that the bad entries are out and that
  // the second load replaced the first instead of adding to it.
  EXPECT_EQ(Assets::list().size(), 1u);
}

TEST_F(AssetsTest, ModFilesOverlayAssetsAndInitTwiceReplaces) {
  loadAll();
  game.write("mods/introMod/mod.json", R"({"title":"Intro Mod"})");
  // A mod's files follow the asset path without the leading assets/, so assets/data/introText.txt
  // is overlaid by data/introText.txt and week3's notes by week3/data/notes.txt.
  game.write("mods/introMod/data/introText.txt", "mod--intro");
  game.write("mods/zLater/data/introText.txt", "later--intro");
  game.write("mods/zLater/week3/data/notes.txt", "modded week");
  // With a list of names only those folders are used, so zLater's week3 notes have no effect yet.
  Mods::init(game / "mods", {"introMod"});
  EXPECT_EQ(Mods::folders(), (std::vector<std::string>{"introMod"}));
  EXPECT_EQ(Assets::getText("assets/data/introText.txt"), "mod--intro");
  EXPECT_EQ(Assets::getText("week3:assets/week3/data/notes.txt"), "week three");

  Mods::init(game / "mods");  // every folder, later ones win
  EXPECT_EQ(Mods::folders(), (std::vector<std::string>{"introMod", "zLater"}));
  EXPECT_EQ(Assets::getText("assets/data/introText.txt"), "later--intro");
  EXPECT_EQ(Assets::getText("week3:assets/week3/data/notes.txt"), "modded week");
  // A mod's own metadata and files the manifests do not list are no assets.
  EXPECT_FALSE(Assets::exists("assets/mod.json"));

  // "../mods/introMod" leads to a real mod folder but is refused because a mod is given by its
  // plain folder name; "none" has no folder. Neither is added.
  Mods::init(game / "mods", {"../mods/introMod", "none"});
  EXPECT_TRUE(Mods::folders().empty());
  // A missing mods folder leaves no overlay, so the text comes from the base assets again.
  Mods::init(game / "no-such-folder");
  EXPECT_EQ(Assets::getText("assets/data/introText.txt"), "base--intro");
}

TEST_F(AssetsTest, ImagesAreCachedMissingOnesReportOnceAndUnusedOnesAreTrimmed) {
  loadAll();
  TraceCapture trace;
  auto logo = Assets::getGraphic("assets/images/logo.png");
  ASSERT_EQ(logo->width(), 2);
  EXPECT_EQ(logo->pixel(1, 0), 0x800000FFu);
  // The second request returns the same object, not merely an equal picture.
  EXPECT_EQ(Assets::getGraphic("assets/images/logo.png"), logo);
  auto missing = Assets::getGraphic("assets/images/nothing.png");
  // The empty graphic from the first request is cached as well, so asking again adds no second log
  // line.
  Assets::getGraphic("assets/images/nothing.png");
  EXPECT_TRUE(missing->empty());
  EXPECT_EQ(trace.count("assets/images/nothing.png"), 1);

  auto generated = std::make_shared<fw::Graphic>(4, 4, fw::color::WHITE, "diamond");
  // The last argument marks the entry as persistent, so it survives trimming even when nothing
  // else holds it.
  Assets::putGraphic("diamond", generated, true);
  // Trimming drops graphics that are held by nobody but the cache, so the test lets go of its own
  // pointers first and keeps only logo.
  generated.reset();
  missing.reset();
  Assets::trimCaches();
  EXPECT_EQ(Assets::cachedGraphic("assets/images/logo.png"), logo);  // still in use
  EXPECT_NE(Assets::cachedGraphic("diamond"), nullptr);              // persistent
  // cachedGraphic() only looks into the cache. getGraphic() would return an empty graphic here
  // instead of null.
  EXPECT_EQ(Assets::cachedGraphic("assets/images/nothing.png"), nullptr);
  logo.reset();
  Assets::trimCaches();
  EXPECT_EQ(Assets::cachedGraphic("assets/images/logo.png"), nullptr);
}

// While a game runs an image goes straight into its texture, decoded in bands, and keeps no pixels;
// on the null renderer only its header is read. Either way reading it back brings the pixels from the file.
TEST_F(AssetsTest, ImagesLoadedInAGameKeepNoPixelsUntilReadBack) {
  loadAll();
  for (const bool gpu : {true, false}) {
    SCOPED_TRACE(gpu ? "recording renderer" : "null renderer");
    testing_support::RecordingRenderer* renderer = nullptr;
    // The game is otherwise unused but has to stay alive for the whole pass, since loading depends
    // on a running game.
    const std::unique_ptr<fw::Game> running = runningGame(gpu, renderer);
    // The counter runs on across passes, so the checks compare with its value at the start of this
    // one.
    const std::uint64_t before = Assets::fileLoads();
    auto logo = Assets::getGraphic("assets/images/logo.png");
    EXPECT_EQ(Assets::fileLoads(), before + 1);
    ASSERT_EQ(logo->width(), 2);
    EXPECT_FALSE(logo->holdsPixels());
    if (gpu) {
      // Asking for the texture must hand over the file's pixels unchanged, including the
      // half-transparent one, without the graphic keeping a copy.
      const auto texture = logo->texture(*renderer);
      ASSERT_EQ(renderer->textures.count(texture), 1u);
      EXPECT_EQ(renderer->textures[texture].rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
    }
    EXPECT_EQ(logo->pixel(1, 0), 0x800000FFu);
    EXPECT_EQ(Assets::fileLoads(), before + 2);  // read back: decoded again once, then kept
    EXPECT_EQ(logo->pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(Assets::fileLoads(), before + 2);
    // Releasing and trimming empties the cache for this picture, so the next pass loads it from
    // the file again and its counts hold.
    logo.reset();
    Assets::trimCaches();
  }
}

// A picture no library lists (a script's own) loads through the same decoder and cache: read once while
// in use, whatever renderer runs, its pixels at hand to draw from and no texture made for it; a missing
// or undecodable file is one log line naming it and an empty graphic.
TEST_F(AssetsTest, ImageFilesOutsideTheLibrariesAreDecodedOnceAndKeptAsPixels) {
  loadAll();
  game.write("outside/broken.png", "not a png");
  // This is the file behind the default library's logo, reached by its path this time, so the
  // pixel values are known.
  const std::filesystem::path picture = game / "assets/images/logo.png";
  for (const bool gpu : {true, false}) {
    SCOPED_TRACE(gpu ? "recording renderer" : "null renderer");
    testing_support::RecordingRenderer* renderer = nullptr;
    const std::unique_ptr<fw::Game> running = runningGame(gpu, renderer);
    // A new capture for each pass makes the log counts below start from zero.
    TraceCapture trace;
    const std::uint64_t before = Assets::fileLoads();
    auto first = Assets::getGraphicFile(picture);
    auto again = Assets::getGraphicFile(picture);
    EXPECT_EQ(again, first);
    EXPECT_EQ(Assets::fileLoads(), before + 1);
    ASSERT_EQ(first->width(), 2);
    EXPECT_TRUE(first->holdsPixels());
    EXPECT_EQ(first->pixel(1, 0), 0x800000FFu);
    // The pixels were kept from the first decoding, so reading them does not load the file again,
    // unlike an image from a library.
    EXPECT_EQ(Assets::fileLoads(), before + 1);
    if (gpu) {
      EXPECT_TRUE(renderer->textures.empty());
    }
    // Not the library's entry for the same file: each cache key names where it came from.
    EXPECT_NE(Assets::getGraphic("assets/images/logo.png"), first);

    // Each bad file is requested twice: both calls give an empty graphic, and only the first one
    // is logged.
    for (const std::filesystem::path& bad : {game / "outside/nothing.png", game / "outside/broken.png"}) {
      EXPECT_TRUE(Assets::getGraphicFile(bad)->empty()) << bad;
      EXPECT_TRUE(Assets::getGraphicFile(bad)->empty()) << bad;
      EXPECT_EQ(trace.count("file:" + bad.generic_string()), 1) << bad;
    }
    // The two failures have different messages, one for the file that is absent and one for the
    // file that is not a picture.
    EXPECT_EQ(trace.count("image not found: file:"), 1);
    EXPECT_EQ(trace.count("image not decoded: file:"), 1);
    first.reset();
    again.reset();
    // This also drops the empty graphics of the bad files, so the second pass reports them again.
    Assets::trimCaches();
  }
}

TEST_F(AssetsTest, FontsResolveByNameAndById) {
  loadAll();
  // The name is tied to an asset id, not to a file path, and fontFile() turns either the name or
  // the id into the file.
  Assets::registerFont("VCR OSD Mono", "assets/fonts/vcr.ttf");
  EXPECT_EQ(Assets::fontFile("VCR OSD Mono"), game / "assets/fonts/vcr.ttf");
  EXPECT_EQ(Assets::fontFile("assets/fonts/vcr.ttf"), game / "assets/fonts/vcr.ttf");
  EXPECT_EQ(Assets::fontFile("Nope"), std::nullopt);
}

// Runs on a real content folder named by BREV_GAME_DIR and skips itself if the variable or the
// default manifest is missing. It has no fixture, so it unloads the libraries itself before and
// after.
TEST(AssetsPack, GeneratedPackRegistersAllTenLibraries) {
  const char* dir = std::getenv("BREV_GAME_DIR");
  if (!dir || !platform::fs::exists(std::filesystem::path(dir) / "manifest/default.json"))
    GTEST_SKIP() << "no content pack yet";
  Assets::unloadAll();
  for (const auto& lib : LIBRARIES) {
    // Replaces any paths that earlier tests left in the static table, which would still point into
    // their temporary folders.
    Assets::libraryPaths()[lib] = (std::filesystem::path(dir) / ("manifest/" + lib + ".json")).string();
    EXPECT_TRUE(Assets::loadLibrary(lib)) << lib;
  }
  EXPECT_TRUE(Assets::exists("assets/fonts/vcr.ttf"));
  Assets::unloadAll();
}

}  // namespace
