// Every asset id the code forms resolves through Paths and the asset libraries, with its kind, whatever
// week has set the asset level; every atlas loads through the framework; every chart loads as a song.
#include <set>

#include "content/Inventory.h"
#include "core/Paths.h"
#include "core/Song.h"
#include "framework/Frames.h"
#include "support/ContentPack.h"

namespace {

using fw::AssetType;

// The levels a song can set: the tutorial's week0 has no library, the others do.
const std::vector<std::optional<std::string>> LEVELS = {std::nullopt, "week0", "week1", "week2",
                                                        "week3",      "week4", "week5", "week6"};

// The current level is static state in Paths and outlives a test. TearDown clears it so that the
// next test starts as if no song had been played.
class ContentResolve : public testsupport::ContentTest {
 protected:
  void TearDown() override { Paths::currentLevel.reset(); }
  // An empty optional means no level at all, which differs from "week0", a level that is set but
  // has no library of its own.
  static void level(const std::optional<std::string>& l) {
    if (l)
      Paths::setCurrentLevel(*l);
    else
      Paths::currentLevel.reset();
  }
};

// Where the code asks for an atlas: its key and the library it names (none for the default folder and
// for the shared atlases that songs look up without one).
struct Ask {
  // The key carries no file extension: askOf compares it with plain "NOTE_assets", so the
  // inventory's file names must come without one.
  std::string key;
  Paths::Library library;
  bool inSongOnly;  // asked without a library, but only while a song has set a level
};
// Turns an inventory path into the arguments for a Paths lookup. For assets/week3/images/philly/a,
// "/images/" is found at 12, so the key is philly/a and the library is the 5 characters from
// position 7, week3. The path must contain "/images/".
Ask askOf(const std::string& file) {
  const std::string images = "/images/";
  const auto at = file.find(images);
  const std::string key = file.substr(at + images.size());
  // For assets/images/a the match is at 6, so 6 - 7 wraps to a huge length and substr simply takes
  // the rest of the string. That value is meaningless, but the next line returns before it is
  // used.
  const std::string lib = file.substr(7, at - 7);  // "assets/<lib>/images/…" or "assets/images/…"
  if (file.rfind("assets/images/", 0) == 0) return {key, std::nullopt, false};
  // This atlas is looked up without a library even though it lies in shared, so it can only be
  // found through the level. Other shared atlases are asked for with the library named.
  if (lib == "shared" && key == "NOTE_assets") return {key, std::nullopt, true};
  return {key, lib, false};
}

TEST_F(ContentResolve, EveryAtlasLoadsThroughTheFrameworkWithItsPrefixes) {
  for (const auto& row : packtest::inventory()) {
    SCOPED_TRACE(row.file);
    const Ask ask = askOf(row.file);
    // Each atlas is tried at each level because a lookup must give a usable id whichever week was
    // played last.
    for (const auto& l : LEVELS) {
      // With no level set, a shared atlas asked for without its library isn't expected to resolve.
      if (ask.inSongOnly && !l) continue;
      // The level has to be set before Paths::image and the atlas call, since a lookup without a
      // library depends on it.
      level(l);
      const std::string image = Paths::image(ask.key, ask.library);
      ASSERT_TRUE(fw::Assets::exists(image, AssetType::IMAGE)) << image << " at level " << l.value_or("none");
      // The row says which of the two atlas formats the file has. The wrong loader would be
      // reading a description file of the other format.
      auto frames =
          row.packer ? Paths::getPackerAtlas(ask.key, ask.library) : Paths::getSparrowAtlas(ask.key, ask.library);
      ASSERT_TRUE(frames) << image;
      // Only the pass without a level and the one at week3 go on to the prefixes. An atlas that is
      // asked for in songs only skips the first of these, so its prefixes are checked once, at
      // week3.
      if (l && *l != "week3") continue;  // the frame lists are the same file at every level; check them twice
      // The minimum is a lower bound: an atlas may hold more frames for a prefix, but fewer would
      // fail.
      for (const auto& p : row.prefixes)
        EXPECT_GE(static_cast<int>(frames->indicesWithPrefix(p.name).size()), p.min) << p.name;
    }
  }
}

TEST_F(ContentResolve, ImagesSoundsAndMusicResolveWithTheirKind) {
  // An empty lib means the code names no library, so the id must be found through the current
  // level or the default folders.
  struct Id {
    std::string key;
    Paths::Library lib;
    AssetType type;
  };
  // A name can appear twice with different libraries: weeb/pixelUI/arrows-pixels is asked for both
  // without a library and with week6, and the two lookups must both succeed. Numbered and paired
  // names are added by the loops below.
  std::vector<Id> ids = {
      {"iconGrid", {}, AssetType::IMAGE},
      {"healthBar", {}, AssetType::IMAGE},
      {"menuBG", {}, AssetType::IMAGE},
      {"menuBGBlue", {}, AssetType::IMAGE},
      {"menuDesat", {}, AssetType::IMAGE},
      {"newgrounds_logo", {}, AssetType::IMAGE},
      {"BrevEngineLogo", {}, AssetType::IMAGE},
      {"storymenu/week0", {}, AssetType::IMAGE},
      {"storymenu/week1", {}, AssetType::IMAGE},
      {"ready", {}, AssetType::IMAGE},
      {"set", {}, AssetType::IMAGE},
      {"go", {}, AssetType::IMAGE},
      {"weeb/pixelUI/ready-pixel", {}, AssetType::IMAGE},
      {"weeb/pixelUI/set-pixel", {}, AssetType::IMAGE},
      {"weeb/pixelUI/date-pixel", {}, AssetType::IMAGE},
      {"weeb/pixelUI/hand_textbox", {}, AssetType::IMAGE},
      {"weeb/spiritFaceForward", {}, AssetType::IMAGE},
      {"pauseAlt/pauseBG", {}, AssetType::IMAGE},
      {"cloudsville_bg", {}, AssetType::IMAGE},
      {"weeb/pixelUI/arrows-pixels", {}, AssetType::IMAGE},
      {"weeb/pixelUI/arrows-pixels", "week6", AssetType::IMAGE},
      {"weeb/pixelUI/arrowEnds", "week6", AssetType::IMAGE},
      {"stageback", {}, AssetType::IMAGE},
      {"stagefront", {}, AssetType::IMAGE},
      {"stagecurtains", {}, AssetType::IMAGE},
      {"philly/sky", "week3", AssetType::IMAGE},
      {"philly/city", "week3", AssetType::IMAGE},
      {"philly/behindTrain", "week3", AssetType::IMAGE},
      {"philly/train", "week3", AssetType::IMAGE},
      {"philly/street", "week3", AssetType::IMAGE},
      {"limo/limoSunset", "week4", AssetType::IMAGE},
      {"limo/fastCarLol", "week4", AssetType::IMAGE},
      {"christmas/bgWalls", "week5", AssetType::IMAGE},
      {"christmas/bgEscalator", "week5", AssetType::IMAGE},
      {"christmas/christmasTree", "week5", AssetType::IMAGE},
      {"christmas/fgSnow", "week5", AssetType::IMAGE},
      {"christmas/evilBG", "week5", AssetType::IMAGE},
      {"christmas/evilTree", "week5", AssetType::IMAGE},
      {"christmas/evilSnow", "week5", AssetType::IMAGE},
      {"weeb/weebSky", "week6", AssetType::IMAGE},
      {"weeb/weebSchool", "week6", AssetType::IMAGE},
      {"weeb/weebStreet", "week6", AssetType::IMAGE},
      {"weeb/weebTreesBack", "week6", AssetType::IMAGE},
  };
  // Adds philly/win0 to philly/win4.
  for (int i = 0; i < 5; ++i) ids.push_back({"philly/win" + std::to_string(i), "week3", AssetType::IMAGE});
  // Each rating comes in two styles, for example sick and weeb/pixelUI/sick-pixel.
  for (const char* r : {"sick", "good", "bad", "shit", "miss", "combo"}) {
    ids.push_back({r, {}, AssetType::IMAGE});
    ids.push_back({std::string("weeb/pixelUI/") + r + "-pixel", {}, AssetType::IMAGE});
  }
  // The digits follow the same pattern, for example num7 and weeb/pixelUI/num7-pixel.
  for (int d = 0; d < 10; ++d) {
    ids.push_back({"num" + std::to_string(d), {}, AssetType::IMAGE});
    ids.push_back({"weeb/pixelUI/num" + std::to_string(d) + "-pixel", {}, AssetType::IMAGE});
  }
  // Shared images are only asked for during songs; the others at any level and before any song.
  const std::set<std::string> songOnly = {"stageback", "stagefront", "stagecurtains", "sick", "good", "bad",  "shit",
                                          "miss",      "combo",      "num0",          "num1", "num2", "num3", "num4",
                                          "num5",      "num6",       "num7",          "num8", "num9"};
  for (const auto& id : ids)
    for (const auto& l : LEVELS) {
      // The match is on the whole key, so num0 is skipped without a level, but
      // weeb/pixelUI/num0-pixel is not in the set and must resolve even then. A new shared image
      // asked for without a library has to be added to the set, or the pass without a level fails.
      if (!l && songOnly.count(id.key)) continue;
      level(l);
      const std::string asset = Paths::image(id.key, id.lib);
      EXPECT_TRUE(fw::Assets::exists(asset, id.type)) << asset << " at level " << l.value_or("none");
    }
  // These are looked up without a library and must resolve at each level, including none, so
  // unlike the images they have no exceptions for songs.
  std::vector<std::string> sounds = {"scrollMenu",
                                     "confirmMenu",
                                     "cancelMenu",
                                     "SNAP",
                                     "missnote1",
                                     "missnote2",
                                     "missnote3",
                                     "GF_1",
                                     "GF_2",
                                     "GF_3",
                                     "GF_4",
                                     "pixelText",
                                     "clickText",
                                     "carPass0",
                                     "carPass1",
                                     "thunder_1",
                                     "thunder_2",
                                     "ANGRY",
                                     "ANGRY_TEXT_BOX",
                                     "Lights_Shut_off",
                                     "Lights_Turn_On",
                                     "bpl_loss_sfx",
                                     "bpl_loss_sfx-pixel",
                                     "Senpai_Dies"};
  // Gives eight names, from intro3 and intro3-pixel to introGo and introGo-pixel.
  for (const char* c : {"intro3", "intro2", "intro1", "introGo"}) {
    sounds.push_back(c);
    sounds.push_back(std::string(c) + "-pixel");
  }
  for (const auto& l : LEVELS) {
    level(l);
    for (const auto& s : sounds) EXPECT_TRUE(fw::Assets::exists(Paths::sound(s), AssetType::SOUND)) << s;
    for (const char* m : {"freakyMenu", "gameOver", "gameOver-pixel", "gameOverEnd", "gameOverEnd-pixel", "breakfast",
                          "Lunchbox", "LunchboxScary"})
      EXPECT_TRUE(fw::Assets::exists(Paths::music(m), AssetType::MUSIC)) << m;
    for (const char* t :
         {"introText", "freeplaySonglist", "characterList", "gfVersionList", "stageList", "noteStyleList"})
      EXPECT_TRUE(fw::Assets::exists(Paths::txt(t), AssetType::TEXT)) << t;
  }
  // The loop above leaves the level at week6, the last entry of LEVELS. This lookup names week3
  // itself and so must work while another week is current.
  EXPECT_TRUE(fw::Assets::exists(Paths::sound("train_passes", std::string("week3")), AssetType::SOUND));
  // Fonts are checked for existence only; no kind is passed.
  EXPECT_TRUE(fw::Assets::exists(Paths::font("vcr.ttf")));
  EXPECT_TRUE(fw::Assets::exists(Paths::font("pixel.otf")));
  EXPECT_TRUE(fw::Assets::exists(Paths::lua("south/modchart"), AssetType::TEXT));
  EXPECT_TRUE(fw::Assets::exists(Paths::luaImage("south/sign"), AssetType::IMAGE));
}

// Follows a song from its line in the list to its folder, audio and three charts. The name in the
// list is the starting point for each of them, so changing it there means changing the folder, the
// audio and the chart's own "song" field as well.
TEST_F(ContentResolve, EveryFreeplaySongLoadsAtEveryDifficultyWithItsAudio) {
  const std::string list = fw::Assets::getText(Paths::txt("freeplaySonglist"));
  std::vector<std::string> names;
  std::size_t pos = 0;
  while (pos < list.size()) {
    auto nl = list.find('\n', pos);
    // Takes the text up to the newline, or the rest when the last line has none. Both endings of
    // the list therefore give the same names.
    std::string line = list.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    // Cuts at the first colon, so "Dad Battle:dad:1" gives "Dad Battle". Blank lines are dropped
    // here; the text tests are what reject them.
    if (!line.empty()) names.push_back(line.substr(0, line.find(':')));
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  // Guards the loop below: an empty or shortened list would otherwise pass with little or nothing
  // checked.
  ASSERT_EQ(names.size(), 22u);
  for (const auto& name : names) {
    const std::string folder = Paths::songFolderName(name);
    EXPECT_TRUE(fw::Assets::exists(Paths::inst(name), AssetType::MUSIC)) << name;
    EXPECT_TRUE(fw::Assets::exists(Paths::voices(name), AssetType::MUSIC)) << name;
    // The middle difficulty has no suffix, so its chart file bears the plain folder name.
    for (const char* suffix : {"-easy", "", "-hard"}) {
      SCOPED_TRACE(name + suffix);
      // Declared outside the macro so that the loaded chart is still in scope for the checks that
      // follow.
      SongData chart;
      ASSERT_NO_THROW(chart = Song::loadFromJson(folder + suffix, folder));
      // The chart must hold the display name, such as "Dad Battle", and not the folder name.
      EXPECT_EQ(Song::string(chart, "song"), name);
      const fw::Value* notes = Song::array(chart, "notes");
      // Fatal, because the next line dereferences the pointer.
      ASSERT_NE(notes, nullptr);
      EXPECT_FALSE(notes->empty());
    }
  }
  // The play screen's fallback and the editor's default song.
  EXPECT_NO_THROW(Song::loadFromJson("tutorial"));
  EXPECT_TRUE(fw::Assets::exists(Paths::inst("Test"), AssetType::MUSIC));
}

// The keys include the song folder, and the lookup must work at any level since it names no
// library.
TEST_F(ContentResolve, DialogueScriptsResolveAsText) {
  for (const char* key : {"godlike/godlikeDialogue", "nothing-rocks/nothing-rocksDialogue", "roses/rosesDialogue",
                          "senpai/senpaiDialogue", "tension/tensionDialogue", "thorns/thornsDialogue"})
    for (const auto& l : LEVELS) {
      level(l);
      EXPECT_TRUE(fw::Assets::exists(Paths::txt(key), AssetType::TEXT)) << key;
    }
}

}  // namespace
