// Every atlas the code loads exists where its library puts it, parses, and carries each prefix with
// at least the frames the code asks for, numbered in order.
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>

#include "content/Inventory.h"
#include "content/PackFiles.h"

namespace {

using namespace packtest;

// x, y, w and h are the stored rectangle on the page; frameW and frameH are the canvas the piece
// was trimmed from, equal to w and h when nothing was trimmed.
struct Frame {
  std::string name;
  int x, y, w, h, frameW, frameH;
};

// Returns the frames in file order, which the callers' index and numbering checks rely on. Each
// failure sets error through the comma operator and returns the frames read so far, so a caller
// must test error before it trusts a list that isn't empty.
std::vector<Frame> readFrames(const packtest::fs::path& base, bool packer, std::string& error) {
  std::vector<Frame> out;
  if (packer) {
    auto text = packtest::readFile(base.string() + ".txt");
    if (!text) return error = "no frame list", out;
    std::istringstream in(*text);
    std::string line;
    // A line reads "name = x y w h", so "tree0 = 4 8 30 20" gives x 4, y 8, w 30, h 20. The whole
    // line must match: a blank line, a negative number or a trailing carriage return is reported
    // as a bad line.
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
  // The attribute must be the bare file name beside the XML, with no folder in front of it.
  const std::string image = atlas.attribute("imagePath").as_string();
  if (image != base.filename().string() + ".png") return error = "imagePath " + image, out;
  for (auto st : atlas.children("SubTexture")) {
    Frame f{st.attribute("name").as_string(),
            st.attribute("x").as_int(),
            st.attribute("y").as_int(),
            st.attribute("width").as_int(),
            st.attribute("height").as_int(),
            0,
            0};
    // An untrimmed frame may leave out the canvas size; the piece is then its own canvas.
    f.frameW = st.attribute("frameWidth") ? st.attribute("frameWidth").as_int() : f.w;
    f.frameH = st.attribute("frameHeight") ? st.attribute("frameHeight").as_int() : f.h;
    // frameX is zero or negative, and its negation is where the piece starts on the canvas. With
    // frameX -10, width 30 and frameWidth 36 the piece would end at 40, past the canvas, and is
    // refused.
    if (st.attribute("frameX") &&
        (-st.attribute("frameX").as_int() + f.w > f.frameW || st.attribute("frameX").as_int() > 0))
      return error = "trim outside its frame: " + f.name, out;
    out.push_back(f);
  }
  return out;
}

// An empty string is not a number here, so a frame named exactly like its prefix doesn't count as
// numbered. The unsigned char parameter matters: isdigit is undefined for negative char values.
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
  // A rectangle may end exactly on the page's edge, hence the comparisons that allow equality.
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
        // What follows the prefix decides whose frame it is. For a prefix "left", "left0003"
        // leaves "0003" and is its own, while "left miss0003" leaves " miss0003": skipped when the
        // animation is picked by number, a failure otherwise.
        const std::string rest = f.name.substr(p.name.size());
        if (p.byNumber && !allDigits(rest)) continue;  // another prefix's frames; fine for numbered animations
        // A by-prefix animation takes every frame starting with it: they must all be its own.
        EXPECT_TRUE(allDigits(rest)) << "the prefix also matches " << f.name;
        mine.push_back(&f);
      }
    ASSERT_GE(static_cast<int>(mine.size()), p.min);
    // The numbers must run from 0 without gaps or repeats in file order, so the third match must
    // end in 2, as in "0002".
    for (int i = 0; i < static_cast<int>(mine.size()); ++i) {
      const std::string rest = mine[static_cast<std::size_t>(i)]->name.substr(p.name.size());
      EXPECT_EQ(std::stoi(rest), i) << "frames out of order";
    }
    // With no matches this loop doesn't run, so mine[0] is read only when it exists.
    for (const auto* f : mine) {
      EXPECT_EQ(f->frameW, mine[0]->frameW) << "one canvas size per animation";
      EXPECT_EQ(f->frameH, mine[0]->frameH) << "one canvas size per animation";
    }
  }
}

// Test names may hold only letters, digits and underscores, so the last part of the path is
// cleaned. The index keeps two atlases with the same file name in different folders apart.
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
    // Tail frames are spelled both ways round, and a spelling missed here would be held to the 160
    // square of the notes below.
    const bool end = f.name.find("end hold") != std::string::npos || f.name.find("hold end") != std::string::npos;
    if (hold) {
      // The tolerances accept heights from 41 to 45 and widths from 46 to 54.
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
                           "assets/images/weeb/pixelUI/dialogueBox-senpaiMad",
                           "assets/images/weeb/pixelUI/dialogueBox-evil", "assets/images/tovrin/TovrinTextBox"}) {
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
    // The first and last match coincide when " bold" occurs once, and both are npos when it
    // doesn't occur, so only a name that repeats it fails.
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
  // The position in the file is checked as well as the name, so reordering the entries fails even
  // if all four are present.
  EXPECT_EQ(frames[0].name, "bluereplay0000");
  EXPECT_EQ(frames[1].name, "yellowreplay0000");
  EXPECT_EQ(frames[2].name, "bluecancel0000");
  EXPECT_EQ(frames[3].name, "cancelyellow0000");
}

TEST(ContentAtlases, SchoolTreesLoopOverNineteenFrames) {
  REQUIRE_PACK(game);
  std::string error;
  // This atlas is a text frame list, hence the true for the packer format.
  auto frames = readFrames(game / "assets/week6/images/weeb/weebTrees", true, error);
  ASSERT_TRUE(error.empty()) << error;
  EXPECT_GE(frames.size(), 19u);
}

}  // namespace
