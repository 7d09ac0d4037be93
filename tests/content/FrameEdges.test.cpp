// The pack's art is whole inside its frames: no frame of an atlas and no cell of a grid image has opaque
// pixels on an edge of its frame, except art that is meant to run on past it (a backdrop filling the
// screen, a hold piece joining the next, a bust cut off behind a text box). A figure, a label or a face
// that touches its edge is cut there on screen.
#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>

#include "content/PackFiles.h"
#include "platform/Image.h"

namespace {

using namespace packtest;

struct Edges {
  bool left = false, top = false, right = false, bottom = false;
  bool any() const { return left || top || right || bottom; }
  std::string text() const {
    std::string s;
    for (auto [on, name] : {std::pair{left, "left"}, {top, "top"}, {right, "right"}, {bottom, "bottom"}})
      if (on) s += std::string(s.empty() ? "" : ", ") + name;
    return s;
  }
};

// The edges of a frame (canvas fw × fh, the stored piece at (px, py) of size w × h inside it, taken from
// the page at (x, y)) that its opaque pixels reach.
Edges touchedEdges(const platform::Image& page, int x, int y, int w, int h, int px, int py, int fw, int fh) {
  int x0 = w, y0 = h, x1 = 0, y1 = 0;
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      const int gx = x + xx, gy = y + yy;
      if (gx < 0 || gy < 0 || gx >= page.width || gy >= page.height) continue;
      if (page.rgba[(static_cast<std::size_t>(gy) * page.width + gx) * 4 + 3] == 0) continue;
      x0 = std::min(x0, xx), y0 = std::min(y0, yy), x1 = std::max(x1, xx + 1), y1 = std::max(y1, yy + 1);
    }
  if (x1 <= x0) return {};
  return {px + x0 <= 0, py + y0 <= 0, px + x1 >= fw, py + y1 >= fh};
}

// Art that runs on past its frame on purpose, by atlas (pack path without extension) and frame-name
// prefix (empty: every frame), with the edges it may touch.
struct Allowed {
  const char* atlas;
  const char* prefix;
  Edges edges;
  const char* why;
};
const Allowed ALLOWED[] = {
    {"assets/shared/images/NOTE_assets", " hold piece", {false, true, false, true}, "pieces join end to end"},
    {"assets/shared/images/NOTE_assets", "hold end", {false, true, false, false}, "an end joins its last piece"},
    {"assets/shared/images/NOTE_assets", "pruple end hold", {false, true, false, false}, "an end joins its last piece"},
    {"assets/week6/images/weeb/pixelUI/arrowEnds", "", {false, true, false, true}, "pieces join end to end"},
    {"assets/images/weeb/senpaiPortrait", "", {false, false, false, true}, "a bust, cut off behind the box"},
    {"assets/images/weeb/bfPortrait", "", {false, false, false, true}, "a bust, cut off behind the box"},
    {"assets/shared/images/tovrin/tovrinDialogueIcon",
     "",
     {false, false, false, true},
     "a bust, cut off behind the box"},
    {"assets/shared/images/tovrin/bfDialogueIcon", "", {false, false, false, true}, "a bust, cut off behind the box"},
};

bool allowed(const std::string& atlas, const std::string& frame, const Edges& e) {
  for (const Allowed& a : ALLOWED) {
    if (atlas != a.atlas || frame.find(a.prefix) == std::string::npos) continue;
    if ((!e.left || a.edges.left) && (!e.top || a.edges.top) && (!e.right || a.edges.right) &&
        (!e.bottom || a.edges.bottom))
      return true;
  }
  return false;
}

// Backdrops and stage props: drawn larger than the screen or meant to fill it, so their frames are the
// picture's own edges.
bool fullBleed(const std::string& rel) {
  static const std::regex re(
      R"(^assets/(week[2-6]/images/(halloween_bg|limo/(bgLimo|limoDrive)|christmas/(upperBop|bottomBop)|weeb/(weebTrees|petals|animatedEvilSchool))|images/pauseAlt/pauseBG)$)");
  return std::regex_match(rel, re);
}

struct Offender {
  std::string atlas, frame, edges;
};

void checkAtlas(const fs::path& game, const fs::path& png, std::vector<Offender>& out) {
  std::string rel = fs::relative(png, game).generic_string();
  rel = rel.substr(0, rel.size() - 4);
  if (fullBleed(rel)) return;
  platform::Image page;
  std::string error;
  ASSERT_TRUE(platform::loadPng(png, page, error)) << png << ": " << error;
  fs::path xml = png, txt = png;
  xml.replace_extension(".xml");
  txt.replace_extension(".txt");
  auto report = [&](const std::string& name, const Edges& e) {
    if (e.any() && !allowed(rel, name, e)) out.push_back({rel, name, e.text()});
  };
  if (fs::exists(xml)) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(xml.c_str())) << xml;
    for (auto st : doc.child("TextureAtlas").children("SubTexture")) {
      const int x = st.attribute("x").as_int(), y = st.attribute("y").as_int();
      const int w = st.attribute("width").as_int(), h = st.attribute("height").as_int();
      const int px = -st.attribute("frameX").as_int(), py = -st.attribute("frameY").as_int();
      const int fw = st.attribute("frameWidth").as_int(w), fh = st.attribute("frameHeight").as_int(h);
      report(st.attribute("name").value(), touchedEdges(page, x, y, w, h, px, py, fw, fh));
    }
  } else if (fs::exists(txt)) {
    std::istringstream in(*readFile(txt));
    static const std::regex re(R"((.+) = (\d+) (\d+) (\d+) (\d+))");
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (!std::regex_match(line, m, re)) continue;
      const int x = std::stoi(m[2]), y = std::stoi(m[3]), w = std::stoi(m[4]), h = std::stoi(m[5]);
      report(m[1], touchedEdges(page, x, y, w, h, 0, 0, w, h));
    }
  }
}

TEST(FrameEdges, NoAtlasFrameIsCutByItsOwnEdges) {
  REQUIRE_PACK(game);
  std::vector<Offender> offenders;
  for (const auto& e : fs::recursive_directory_iterator(game / "assets")) {
    if (e.path().extension() != ".png") continue;
    fs::path xml = e.path(), txt = e.path();
    if (!fs::exists(xml.replace_extension(".xml")) && !fs::exists(txt.replace_extension(".txt"))) continue;
    checkAtlas(game, e.path(), offenders);
  }
  for (const Offender& o : offenders) ADD_FAILURE() << o.atlas << " \"" << o.frame << "\" touches its " << o.edges;
}

// Grid images: each cell is a frame of its own (icons 150 × 150; the pixel arrows 17 × 17, whose cells
// a note or receptor fills only up to its one-pixel outline).
TEST(FrameEdges, EveryIconSitsInsideItsCell) {
  REQUIRE_PACK(game);
  platform::Image grid;
  std::string error;
  ASSERT_TRUE(platform::loadPng(game / "assets/images/iconGrid.png", grid, error)) << error;
  const int cell = 150, cols = grid.width / cell, rows = grid.height / cell;
  ASSERT_GE(cols * rows, 26);
  for (int i = 0; i < cols * rows; ++i) {
    const Edges e = touchedEdges(grid, (i % cols) * cell, (i / cols) * cell, cell, cell, 0, 0, cell, cell);
    EXPECT_FALSE(e.any()) << "icon cell " << i << " touches its " << e.text();
  }
}

}  // namespace
