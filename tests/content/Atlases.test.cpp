// Every atlas the code loads exists where its library puts it, parses, and carries each prefix with
// at least the frames the code asks for, numbered in order.
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>

#include "content/PackFiles.h"

namespace {

struct Prefix {
  std::string name;
  int min = 1;
  bool byNumber = false;  // frame-number animations want prefix + digits exactly
};
struct AtlasRow {
  std::string file;  // below the game folder, without extension
  bool packer = false;
  std::vector<Prefix> prefixes;
};

std::vector<Prefix> bfNine() {
  return {{"BF idle dance", 11},     {"BF NOTE UP0"},          {"BF NOTE LEFT0"},       {"BF NOTE RIGHT0"},
          {"BF NOTE DOWN0"},         {"BF NOTE UP MISS"},      {"BF NOTE LEFT MISS"},   {"BF NOTE RIGHT MISS"},
          {"BF NOTE DOWN MISS"}};
}
std::vector<Prefix> gfSet() {
  return {{"GF Cheer"},      {"GF left note"}, {"GF Right Note"}, {"GF Up Note"},
          {"GF Down Note"},  {"GF FEAR"},      {"gf sad", 13, true},
          {"GF Dancing Beat", 31, true},       {"GF Dancing Beat Hair blowing", 4, true},
          {"GF Dancing Beat Hair Landing", 12, true}};
}
std::vector<Prefix> plus(std::vector<Prefix> a, const std::vector<Prefix>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<Prefix> alphabetPrefixes() {
  std::vector<Prefix> v;
  for (char c = 'a'; c <= 'z'; ++c) v.push_back({std::string(1, c) + " lowercase"});
  for (char c = 'A'; c <= 'Z'; ++c) v.push_back({std::string(1, c) + " capital"});
  for (char c = 'A'; c <= 'Z'; ++c) v.push_back({std::string(1, c) + " bold"});
  for (char c = '0'; c <= '9'; ++c) v.push_back({std::string(1, c)});
  for (const char* s : {"space", "exclamation point", "\"", "#", "$", "%", "&", "apostraphie", "(", ")", "+", "-", "period",
                        "question mark", "@", "^", "_"})
    v.push_back({s});
  return v;
}

const std::vector<AtlasRow>& inventory() {
  static const std::vector<AtlasRow> rows = {
      {"assets/shared/images/characters/BOYFRIEND", false,
       plus(bfNine(), {{"BF HEY"}, {"BF dies", 13}, {"BF Dead Loop"}, {"BF Dead confirm"}, {"BF idle shaking"}})},
      {"assets/shared/images/characters/DADDY_DEAREST", false,
       {{"Dad idle dance"}, {"Dad Sing Note UP"}, {"Dad Sing Note RIGHT"}, {"Dad Sing Note DOWN"}, {"Dad Sing Note LEFT"}}},
      {"assets/shared/images/NOTE_assets", false,
       {{"purple0"}, {"blue0"}, {"green0"}, {"red0"}, {"purple hold piece"}, {"blue hold piece"}, {"green hold piece"},
        {"red hold piece"}, {"pruple end hold"}, {"blue hold end"}, {"green hold end"}, {"red hold end"}, {"arrowLEFT"},
        {"arrowDOWN"}, {"arrowUP"}, {"arrowRIGHT"}, {"left press"}, {"down press"}, {"up press"}, {"right press"},
        {"left confirm"}, {"down confirm"}, {"up confirm"}, {"right confirm"}}},
      {"assets/shared/images/tovrin/tovrinDialogueIcon", false, {{"tovrinDialogueIcon"}}},
      {"assets/shared/images/tovrin/bfDialogueIcon", false, {{"BFDialogueIcon"}}},
      {"assets/images/characters/bfCar", false, bfNine()},
      {"assets/images/characters/bfChristmas", false, plus(bfNine(), {{"BF HEY"}})},
      {"assets/images/characters/bfPixel", false,
       {{"BF IDLE", 11}, {"BF UP NOTE"}, {"BF LEFT NOTE"}, {"BF RIGHT NOTE"}, {"BF DOWN NOTE"}, {"BF UP MISS"},
        {"BF LEFT MISS"}, {"BF RIGHT MISS"}, {"BF DOWN MISS"}}},
      {"assets/images/characters/bfPixelsDEAD", false, {{"BF Dies pixel", 13}, {"Retry Loop"}, {"RETRY CONFIRM"}}},
      {"assets/images/characters/GF_assets", false, gfSet()},
      {"assets/images/characters/gfChristmas", false, gfSet()},
      {"assets/images/characters/gfCar", false, {{"GF Dancing Beat Hair blowing CAR", 31, true}}},
      {"assets/images/characters/gfPixel", false, {{"GF IDLE", 31, true}}},
      {"assets/images/tovrin/tovrin_assets", false,
       {{"tovrin idle"}, {"tovrin up"}, {"tovrin down"}, {"tovrin left"}, {"tovrin right"}}},
      {"assets/images/characters/Mom_Assets", false,
       {{"Mom Idle"}, {"Mom Up Pose"}, {"MOM DOWN POSE"}, {"Mom Left Pose"}, {"Mom Pose Left"}}},
      {"assets/images/characters/momCar", false,
       {{"Mom Idle"}, {"Mom Up Pose"}, {"MOM DOWN POSE"}, {"Mom Left Pose"}, {"Mom Pose Left"}}},
      {"assets/images/characters/Monster_Assets", false,
       {{"monster idle"}, {"monster up note"}, {"monster down"}, {"Monster left note"}, {"Monster Right note"}}},
      {"assets/images/characters/monsterChristmas", false,
       {{"monster idle"}, {"monster up note"}, {"monster down"}, {"Monster left note"}, {"Monster Right note"}}},
      {"assets/images/characters/mom_dad_christmas_assets", false,
       {{"Parent Christmas Idle"}, {"Parent Up Note Dad"}, {"Parent Down Note Dad"}, {"Parent Left Note Dad"},
        {"Parent Right Note Dad"}, {"Parent Up Note Mom"}, {"Parent Down Note Mom"}, {"Parent Left Note Mom"},
        {"Parent Right Note Mom"}}},
      {"assets/images/characters/Pico_BPL_assetss", false,
       {{"Pico Idle Dance", 11}, {"pico Up note0"}, {"Pico Down Note0"}, {"Pico NOTE LEFT0"}, {"Pico Note Right0"},
        {"Pico Note Right Miss"}, {"Pico NOTE LEFT miss"}, {"pico Up note miss"}, {"Pico Down Note MISS"}}},
      {"assets/images/characters/senpai", false,
       {{"Senpai Idle"}, {"SENPAI UP NOTE"}, {"SENPAI LEFT NOTE"}, {"SENPAI RIGHT NOTE"}, {"SENPAI DOWN NOTE"},
        {"Angry Senpai Idle"}, {"Angry Senpai UP NOTE"}, {"Angry Senpai LEFT NOTE"}, {"Angry Senpai RIGHT NOTE"},
        {"Angry Senpai DOWN NOTE"}}},
      {"assets/images/characters/spirit", true, {{"idle spirit_"}, {"up_"}, {"right_"}, {"left_"}, {"spirit down_"}}},
      {"assets/images/characters/spooky_kids_assets", false,
       {{"spooky UP NOTE"}, {"spooky DOWN note"}, {"note sing left"}, {"spooky sing right"}, {"spooky dance idle", 15, true}}},
      {"assets/images/logoBumpin", false, {{"logo bumpin"}}},
      {"assets/images/BrevEngineLogoBumpin", false, {{"logo bumpin"}}},
      {"assets/images/tvrnDanceTitle", false, {{"tvrnDance", 31, true}}},
      {"assets/images/gfDanceTitle", false, {{"gfDance", 31, true}}},
      {"assets/images/titleEnter", false, {{"Press Enter to Begin"}, {"ENTER PRESSED"}}},
      {"assets/images/BPL_main_menu_assets", false,
       {{"story mode basic"}, {"story mode white"}, {"freeplay basic"}, {"freeplay white"}, {"donate basic"},
        {"donate white"}, {"options basic"}, {"options white"}}},
      {"assets/images/campaign_menu_UI_assets", false,
       {{"lock"}, {"arrow left"}, {"arrow push left"}, {"arrow right"}, {"arrow push right"}, {"EASY"}, {"NORMAL"}, {"HARD"}}},
      {"assets/images/campaign_menu_UI_characters", false,
       {{"BF idle dance white"}, {"BF HEY!!"}, {"GF Dancing Beat WHITE"}, {"Dad idle dance BLACK LINE"},
        {"spooky dance idle BLACK LINES"}, {"Pico Idle Dance"}, {"Mom Idle BLACK LINES"}, {"Parent Christmas Idle"},
        {"SENPAI idle Black Lines"}, {"tovrin blacklines"}}},
      {"assets/images/alphabet", false, alphabetPrefixes()},
      {"assets/images/weeb/pixelUI/dialogueBox-pixel", false, {{"Text Box Appear", 5}}},
      {"assets/images/weeb/pixelUI/dialogueBox-senpaiMad", false, {{"SENPAI ANGRY IMPACT SPEECH", 5}}},
      {"assets/images/weeb/pixelUI/dialogueBox-evil", false, {{"Spirit Textbox spawn", 12}}},
      {"assets/images/tovrin/TovrinTextBox", false, {{"TextBoxOpen", 5}}},
      {"assets/images/weeb/senpaiPortrait", false, {{"Senpai Portrait Enter"}}},
      {"assets/images/weeb/bfPortrait", false, {{"Boyfriend portrait enter"}}},
      {"assets/images/weeb/senpaiCrazy", false, {{"Senpai Pre Explosion", 12}}},
      {"assets/images/pauseAlt/bfLol", false, {{"funnyThing"}}},
      {"assets/images/pauseAlt/pauseUI", false, {{"bluereplay"}, {"yellowreplay"}, {"bluecancel"}, {"cancelyellow"}}},
      {"assets/week2/images/halloween_bg", false, {{"halloweem bg0"}, {"halloweem bg lightning strike"}}},
      {"assets/week4/images/limo/bgLimo", false, {{"background limo pink"}}},
      {"assets/week4/images/limo/limoDrive", false, {{"Limo stage"}}},
      {"assets/week4/images/limo/limoDancer", false, {{"bg dancer sketch PINK", 30, true}}},
      {"assets/week5/images/christmas/upperBop", false, {{"Upper Crowd Bob"}}},
      {"assets/week5/images/christmas/bottomBop", false, {{"Bottom Level Boppers"}}},
      {"assets/week5/images/christmas/santa", false, {{"santa idle in fear"}}},
      {"assets/week6/images/weeb/petals", false, {{"PETALS ALL"}}},
      {"assets/week6/images/weeb/bgFreaks", false, {{"BG girls group", 30, true}, {"BG fangirls dissuaded", 30, true}}},
      {"assets/week6/images/weeb/animatedEvilSchool", false, {{"background 2"}}},
  };
  return rows;
}

struct Frame {
  std::string name;
  int x, y, w, h, frameW, frameH;
};

std::vector<Frame> readFrames(const packtest::fs::path& base, bool packer, std::string& error) {
  std::vector<Frame> out;
  if (packer) {
    auto text = packtest::readFile(base.string() + ".txt");
    if (!text) return error = "no frame list", out;
    std::istringstream in(*text);
    std::string line;
    static const std::regex re(R"((.+) = (\d+) (\d+) (\d+) (\d+))");
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_match(line, m, re)) return error = "bad line: " + line, out;
      Frame f{m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), 0, 0};
      f.frameW = f.w, f.frameH = f.h;
      out.push_back(f);
    }
    return out;
  }
  pugi::xml_document doc;
  if (!doc.load_file((base.string() + ".xml").c_str())) return error = "XML does not parse", out;
  auto atlas = doc.child("TextureAtlas");
  if (!atlas) return error = "no TextureAtlas", out;
  const std::string image = atlas.attribute("imagePath").as_string();
  if (image != base.filename().string() + ".png") return error = "imagePath " + image, out;
  for (auto st : atlas.children("SubTexture")) {
    Frame f{st.attribute("name").as_string(), st.attribute("x").as_int(), st.attribute("y").as_int(),
            st.attribute("width").as_int(), st.attribute("height").as_int(), 0, 0};
    f.frameW = st.attribute("frameWidth") ? st.attribute("frameWidth").as_int() : f.w;
    f.frameH = st.attribute("frameHeight") ? st.attribute("frameHeight").as_int() : f.h;
    if (st.attribute("frameX") && (-st.attribute("frameX").as_int() + f.w > f.frameW || st.attribute("frameX").as_int() > 0))
      return error = "trim outside its frame: " + f.name, out;
    out.push_back(f);
  }
  return out;
}

bool allDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

class ContentAtlas : public ::testing::TestWithParam<AtlasRow> {};

TEST_P(ContentAtlas, ParsesAndHoldsEveryPrefixWithItsFrames) {
  REQUIRE_PACK(game);
  const AtlasRow& row = GetParam();
  const auto base = game / row.file;
  auto size = packtest::pngSize(base.string() + ".png");
  ASSERT_TRUE(size.has_value()) << "missing image " << row.file << ".png";
  std::string error;
  auto frames = readFrames(base, row.packer, error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_FALSE(frames.empty());
  for (const auto& f : frames) {
    EXPECT_GE(f.x, 0) << f.name;
    EXPECT_GE(f.y, 0) << f.name;
    EXPECT_LE(f.x + f.w, size->w) << f.name;
    EXPECT_LE(f.y + f.h, size->h) << f.name;
  }
  for (const auto& p : row.prefixes) {
    SCOPED_TRACE(p.name);
    std::vector<const Frame*> mine;
    for (const auto& f : frames)
      if (f.name.rfind(p.name, 0) == 0) {
        const std::string rest = f.name.substr(p.name.size());
        if (p.byNumber && !allDigits(rest)) continue;  // another prefix's frames; fine for numbered animations
        // A by-prefix animation takes every frame starting with it: they must all be its own.
        EXPECT_TRUE(allDigits(rest)) << "the prefix also matches " << f.name;
        mine.push_back(&f);
      }
    ASSERT_GE(static_cast<int>(mine.size()), p.min);
    for (int i = 0; i < static_cast<int>(mine.size()); ++i) {
      const std::string rest = mine[static_cast<std::size_t>(i)]->name.substr(p.name.size());
      EXPECT_EQ(std::stoi(rest), i) << "frames out of order";
    }
    for (const auto* f : mine) {
      EXPECT_EQ(f->frameW, mine[0]->frameW) << "one canvas size per animation";
      EXPECT_EQ(f->frameH, mine[0]->frameH) << "one canvas size per animation";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Inventory, ContentAtlas, ::testing::ValuesIn(inventory()), [](const auto& info) {
  std::string n = info.param.file.substr(info.param.file.rfind('/') + 1);
  for (auto& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n + "_" + std::to_string(info.index);
});

TEST(ContentAtlases, NotesAreSizedForTheLaneSpacing) {
  REQUIRE_PACK(game);
  std::string error;
  auto frames = readFrames(game / "assets/shared/images/NOTE_assets", false, error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames[0].frameW, 160) << "notes are scaled from the first frame: 160 × 0.7 = 112";
  for (const auto& f : frames) {
    const bool hold = f.name.find("hold piece") != std::string::npos;
    const bool end = f.name.find("end hold") != std::string::npos || f.name.find("hold end") != std::string::npos;
    if (hold) {
      EXPECT_NEAR(f.frameH, 43, 2) << f.name << ": pieces one step apart must meet";
      EXPECT_NEAR(f.frameW, 50, 4) << f.name;
    } else if (end) {
      EXPECT_NEAR(f.frameW, 50, 4) << f.name;
    } else {
      EXPECT_EQ(f.frameW, 160) << f.name;
      EXPECT_EQ(f.frameH, 160) << f.name;
    }
  }
}

TEST(ContentAtlases, OneFrameSizeWhereTheCodeSizesFromFrameZero) {
  REQUIRE_PACK(game);
  for (const char* file : {"assets/images/campaign_menu_UI_characters", "assets/images/weeb/pixelUI/dialogueBox-pixel",
                           "assets/images/weeb/pixelUI/dialogueBox-senpaiMad", "assets/images/weeb/pixelUI/dialogueBox-evil",
                           "assets/images/tovrin/TovrinTextBox"}) {
    std::string error;
    auto frames = readFrames(game / file, false, error);
    ASSERT_TRUE(error.empty()) << file << ": " << error;
    for (const auto& f : frames) {
      EXPECT_EQ(f.frameW, frames[0].frameW) << file << " " << f.name;
      EXPECT_EQ(f.frameH, frames[0].frameH) << file << " " << f.name;
    }
  }
}

TEST(ContentAtlases, TheFontStartsWithASpaceAndAddsNoGlyphThatAnotherLookupWouldTake) {
  REQUIRE_PACK(game);
  std::string error;
  auto frames = readFrames(game / "assets/images/alphabet", false, error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames[0].name, "space0000");
  for (const auto& f : frames) {
    EXPECT_EQ(f.name.find(" bold"), f.name.rfind(" bold")) << f.name;
    if (f.name.find(" bold") != std::string::npos) {
      EXPECT_TRUE(std::isupper(static_cast<unsigned char>(f.name[0]))) << f.name;
    }
    if (f.name.find("lowercase") != std::string::npos || f.name.find("capital") != std::string::npos) {
      EXPECT_LE(f.frameH, 110) << f.name;
    }
  }
}

TEST(ContentAtlases, PauseButtonsHaveExactlyOneFrameEach) {
  REQUIRE_PACK(game);
  std::string error;
  auto frames = readFrames(game / "assets/images/pauseAlt/pauseUI", false, error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0].name, "bluereplay0000");
  EXPECT_EQ(frames[1].name, "yellowreplay0000");
  EXPECT_EQ(frames[2].name, "bluecancel0000");
  EXPECT_EQ(frames[3].name, "cancelyellow0000");
}

TEST(ContentAtlases, SchoolTreesLoopOverNineteenFrames) {
  REQUIRE_PACK(game);
  std::string error;
  auto frames = readFrames(game / "assets/week6/images/weeb/weebTrees", true, error);
  ASSERT_TRUE(error.empty()) << error;
  EXPECT_GE(frames.size(), 19u);
}

}  // namespace
