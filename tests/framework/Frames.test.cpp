/*
 * Checks how sprite atlases become lists of named frames, from Sparrow XML, from packer text and
 * from a plain grid. The from... readers take text and a graphic, and give null when the
 * description as a whole is unusable; a single bad frame is skipped with a log line. The load...
 * functions find the files through the asset libraries and give an empty list where a reader would
 * give null. Much of what is promised lies in the log, so the tests capture the trace lines and
 * compare them with the frames.
 */
#include <unistd.h>
#include "framework/Frames.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "framework/Assets.h"
#include "framework/Trace.h"
#include "support/TestAssets.h"

namespace {

using fw::Frames;
using fw::Graphic;

// Collects trace lines for as long as it lives. The sink is global and holds this object's
// address, so a capture must not be copied or moved. The destructor clears the sink and does not
// put back an earlier one, so captures must follow one another and not nest.
struct TraceCapture {
  std::vector<std::string> lines;
  TraceCapture() {
    fw::setTraceSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~TraceCapture() { fw::setTraceSink({}); }
};

// The size matters: frames are checked against it, and the expected messages quote it as 128x64.
auto graphic() { return std::make_shared<Graphic>(128, 64); }

TEST(Sparrow, ReadsPlainTrimmedAndRotatedFrames) {
  const char* xml = R"(<?xml version="1.0" encoding="utf-8"?>
<TextureAtlas imagePath="bf.png">
  <SubTexture name="BF idle dance0000" x="0" y="0" width="10" height="20"/>
  <SubTexture name="BF idle dance0001" x="10" y="2" width="12" height="18" frameX="-3" frameY="-4" frameWidth="20" frameHeight="26"/>
  <SubTexture name="BF HEY!! &amp; &quot;co&quot;" x="30" y="0" width="8" height="16" rotated="true"/>
  <SubTexture name="turned trim" x="40" y="0" width="8" height="16" rotated="true" frameX="-1" frameY="-2" frameWidth="20" frameHeight="12"/>
</TextureAtlas>)";
  auto frames = Frames::fromSparrow(graphic(), xml, "images/bf.xml");
  ASSERT_TRUE(frames);
  ASSERT_EQ(frames->size(), 4u);

  // With no trim attributes the full size is the region's own size and the offset is zero.
  const auto& plain = frames->frames[0];
  EXPECT_EQ(plain.name, "BF idle dance0000");
  EXPECT_EQ(plain.source, fw::Rect(0, 0, 10, 20));
  EXPECT_EQ(plain.offset, fw::Point(0, 0));
  EXPECT_EQ(plain.sourceSize, fw::Point(10, 20));

  const auto& trimmed = frames->frames[1];
  EXPECT_EQ(trimmed.source, fw::Rect(10, 2, 12, 18));
  // frameX and frameY are written as negatives, so -3 and -4 turn into an offset of 3 and 4.
  EXPECT_EQ(trimmed.offset, fw::Point(3, 4));  // the region sits 3 right, 4 down in the full frame
  EXPECT_EQ(trimmed.sourceSize, fw::Point(20, 26));

  const auto& rotated = frames->frames[2];
  // The XML entities in the name are decoded, so lookups use the plain characters.
  EXPECT_EQ(rotated.name, "BF HEY!! & \"co\"");
  EXPECT_TRUE(rotated.rotated);
  EXPECT_EQ(rotated.sourceSize, fw::Point(16, 8));  // stored turned: upright it is 16 wide, 8 high
  EXPECT_FLOAT_EQ(rotated.displayWidth(), 16);

  const auto& turnedTrim = frames->frames[3];
  EXPECT_EQ(turnedTrim.sourceSize, fw::Point(20, 12));  // a trimmed frame's full size is as written
  EXPECT_EQ(turnedTrim.offset, fw::Point(1, 2));

  EXPECT_EQ(frames->indexOf("BF idle dance0001"), 1);
  EXPECT_EQ(frames->indexOf("nope"), -1);
  // The result holds positions in the list, in file order, not names.
  EXPECT_EQ(frames->indicesWithPrefix("BF idle"), (std::vector<int>{0, 1}));
}

// Each bad frame is skipped with its own line naming the file, the frame and why; the good ones stay.
TEST(Sparrow, SkipsEachBadFrameNamingTheFileAndTheFrame) {
  // The order is also the order of the expected log lines. "past the edge" ends at 120 + 9 = 129,
  // one over 128. "turned past" is measured as stored, 4 wide and 8 high, so it ends at 68 of 64
  // although its upright height of 4 would fit. "inf" has to be refused although number parsers
  // commonly accept it. The nameless frame is "#11" because counting starts at 1 and includes the
  // good frame put before the table.
  const struct {
    const char* entry;
    const char* named;  // the frame as the line names it, and the reason
    const char* reason;
  } bad[] = {
      {R"(<SubTexture name="no size" x="0" y="0"/>)", "\"no size\"", "missing or unreadable x, y, width or height"},
      {R"(<SubTexture name="words" x="a" y="0" width="4" height="4"/>)", "\"words\"", "unreadable"},
      {R"(<SubTexture name="inf" x="inf" y="0" width="4" height="4"/>)", "\"inf\"", "unreadable"},
      {R"(<SubTexture name="negative" x="0" y="0" width="-4" height="4"/>)", "\"negative\"", "negative size"},
      {R"(<SubTexture name="past the edge" x="120" y="0" width="9" height="4"/>)", "\"past the edge\"",
       "outside the 128x64 image"},
      {R"(<SubTexture name="above" x="0" y="-1" width="4" height="4"/>)", "\"above\"", "outside"},
      {R"(<SubTexture name="turned past" x="0" y="60" width="4" height="8" rotated="true"/>)", "\"turned past\"",
       "outside"},
      {R"(<SubTexture name="half trim" x="0" y="0" width="4" height="4" frameX="-1" frameY="-1"/>)", "\"half trim\"",
       "frameWidth"},
      {R"(<SubTexture name="bad trim" x="0" y="0" width="4" height="4" frameX="-1" frameY="q" frameWidth="9" frameHeight="9"/>)",
       "\"bad trim\"", "frameY"},
      {R"(<SubTexture x="0" y="0" width="4" height="4"/>)", "#11", "no name"},
  };
  // Good frames stand before and after the bad ones, to show that reading goes on past them.
  std::string xml = R"(<TextureAtlas><SubTexture name="ok0000" x="0" y="0" width="4" height="4"/>)";
  for (const auto& c : bad) xml += c.entry;
  xml += R"(<SubTexture name="edge0001" x="124" y="60" width="4" height="4"/></TextureAtlas>)";
  TraceCapture trace;
  auto frames = Frames::fromSparrow(graphic(), xml, "images/x.xml");
  ASSERT_TRUE(frames);
  ASSERT_EQ(frames->size(), 2u);
  EXPECT_EQ(frames->frames[1].name, "edge0001");  // touching the edge is inside
  // One line for each bad frame holds only while the table is no longer than MAX_FRAME_MESSAGES;
  // beyond that the rest are summed up in one line.
  ASSERT_EQ(trace.lines.size(), std::size(bad));
  for (std::size_t i = 0; i < std::size(bad); ++i) {
    const std::string& line = trace.lines[i];
    EXPECT_NE(line.find("images/x.xml: frame " + std::string(bad[i].named) + " skipped"), std::string::npos) << line;
    EXPECT_NE(line.find(bad[i].reason), std::string::npos) << line;
  }
}

TEST(Sparrow, AFrameOfAMissingImageKeepsItsRegion) {
  // The missing image is reported by the loader; its frames still drive the animations.
  auto frames =
      Frames::fromSparrow(std::make_shared<Graphic>(0, 0),
                          R"(<TextureAtlas><SubTexture name="a" x="900" y="0" width="4" height="4"/></TextureAtlas>)");
  // A 0x0 image gives no edge to check against, so x 900 is kept where the 128x64 graphic would
  // refuse it.
  ASSERT_TRUE(frames);
  EXPECT_EQ(frames->size(), 1u);
}

// An atlas of any size costs bounded time and memory: too long a description is refused, too many
// frames are cut at the limit, and a flood of bad frames gives a bounded number of lines.
TEST(AtlasLimits, OversizedDescriptionsAreRefusedAndFrameCountsCut) {
  {
    TraceCapture trace;
    // One byte over the limit. The content is blank and would fail as malformed too, so the "too
    // large" message shows that the length is checked first.
    const std::string huge(Frames::MAX_DESCRIPTION_BYTES + 1, ' ');
    EXPECT_EQ(Frames::fromSparrow(graphic(), huge, "images/huge.xml"), nullptr);
    EXPECT_EQ(Frames::fromSpriteSheetPacker(graphic(), huge, "images/huge.txt"), nullptr);
    ASSERT_EQ(trace.lines.size(), 2u);
    EXPECT_NE(trace.lines[0].find("too large: images/huge.xml"), std::string::npos) << trace.lines[0];
    EXPECT_NE(trace.lines[1].find("too large: images/huge.txt"), std::string::npos) << trace.lines[1];
  }
  // The same atlas in both formats, each entry made by line(i); the reader's frames and log lines.
  struct Parsed {
    std::size_t frames = 0;
    std::vector<std::string> lines;
  };
  // Builds one list of entries in both formats, so that the limits are checked on both readers
  // with the same input. Names go into the XML as they are, so line(i) must not return one with
  // quotes, & or <.
  auto both = [](std::size_t entries, auto line) {
    std::string xml = "<TextureAtlas>", packer;
    for (std::size_t i = 0; i < entries; ++i) {
      const auto [name, x, y, w, h] = line(i);
      xml += "<SubTexture name=\"" + name + "\" x=\"" + x + "\" y=\"" + y + "\" width=\"" + w + "\" height=\"" + h +
             "\"/>";
      packer += name + " = " + x + " " + y + " " + w + " " + h + "\n";
    }
    std::vector<Parsed> out;
    for (const bool sparrow : {true, false}) {
      // A new capture for each format keeps the two readers' lines apart.
      TraceCapture trace;
      auto frames = sparrow ? Frames::fromSparrow(graphic(), xml + "</TextureAtlas>", "atlas.xml")
                            : Frames::fromSpriteSheetPacker(graphic(), packer, "atlas.txt");
      // A null result counts as 0 frames, so a refused atlas fails the caller's comparison and is
      // not dereferenced.
      out.push_back({frames ? frames->size() : 0, trace.lines});
    }
    return out;
  };
  using Entry = std::array<std::string, 5>;
  // Ten entries over the limit are dropped with one line between them, not one apiece, and the
  // frames before the limit are kept.
  for (const Parsed& p : both(Frames::MAX_FRAMES + 10, [](std::size_t i) {
         return Entry{"f" + std::to_string(i), "0", "0", "1", "1"};
       })) {
    EXPECT_EQ(p.frames, Frames::MAX_FRAMES);
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_NE(p.lines[0].find("more than " + std::to_string(Frames::MAX_FRAMES) + " frames"), std::string::npos);
  }
  // A thousand entries with a negative width come before one good entry, which must still be read
  // after the messages have run out.
  for (const Parsed& p : both(1001, [](std::size_t i) {
         return i < 1000 ? Entry{"b", "0", "0", "-1", "1"} : Entry{"good", "0", "0", "1", "1"};
       })) {
    EXPECT_EQ(p.frames, 1u);
    // The extra line is the closing summary; it counts just the frames that got no line of their
    // own, 1000 less MAX_FRAME_MESSAGES.
    ASSERT_EQ(p.lines.size(), static_cast<std::size_t>(Frames::MAX_FRAME_MESSAGES) + 1);
    EXPECT_NE(p.lines.back().find(std::to_string(1000 - Frames::MAX_FRAME_MESSAGES) + " more bad frames skipped"),
              std::string::npos)
        << p.lines.back();
  }
}

TEST(Sparrow, MalformedXmlGivesNullAndOneLineNamingTheFile) {
  // Four ways to fail: no text, a tag cut off, well-formed XML with the wrong root, and no XML at
  // all. All give null, unlike an atlas with some bad frames.
  for (const char* xml : {"", "<TextureAtlas><SubTexture", "<Other/>", "not xml at all"}) {
    TraceCapture trace;
    EXPECT_EQ(Frames::fromSparrow(graphic(), xml, "images/broken.xml"), nullptr) << xml;
    ASSERT_EQ(trace.lines.size(), 1u) << xml;
    EXPECT_NE(trace.lines[0].find("images/broken.xml"), std::string::npos);
  }
}

TEST(Packer, ReadsNameEqualsRegionLines) {
  // The text mixes what the reader must accept: a space inside a name, a Windows line end, an
  // empty line, spaces round an entry and no spaces round the equals sign. The line without an
  // equals sign is skipped and does not spoil the rest.
  auto frames = Frames::fromSpriteSheetPacker(
      graphic(), "idle spirit_01 = 0 0 10 20\r\n\n  up_02=10 0 5 6  \nbroken line\n", "images/spirit.txt");
  ASSERT_TRUE(frames);
  ASSERT_EQ(frames->size(), 2u);
  EXPECT_EQ(frames->frames[0].name, "idle spirit_01");
  EXPECT_EQ(frames->frames[0].source, fw::Rect(0, 0, 10, 20));
  EXPECT_EQ(frames->frames[1].name, "up_02");
  EXPECT_EQ(frames->frames[1].sourceSize, fw::Point(5, 6));
}

TEST(Packer, NamesEachBadLineAndRefusesAFileWithoutOne) {
  {
    TraceCapture trace;
    // "far" ends at 126 + 4 = 130, past the width of 128. One good line is enough for a result.
    auto frames = Frames::fromSpriteSheetPacker(graphic(), "ok = 0 0 4 4\nfar = 126 0 4 4\nneg = 0 0 4 -1\n", "p.txt");
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->size(), 1u);
    ASSERT_EQ(trace.lines.size(), 2u);
    EXPECT_NE(trace.lines[0].find("p.txt: frame \"far\" on line 2 skipped"), std::string::npos) << trace.lines[0];
    EXPECT_NE(trace.lines[0].find("outside the 128x64 image"), std::string::npos) << trace.lines[0];
    EXPECT_NE(trace.lines[1].find("frame \"neg\" on line 3 skipped (negative size)"), std::string::npos);
  }
  // The block above has ended its own capture by now; if it were still alive, its destructor would
  // clear this sink.
  TraceCapture trace;
  EXPECT_EQ(Frames::fromSpriteSheetPacker(graphic(), "a = 1 2 3\nb = 1 2 3 4 5\n\nc = x 1 2 3\nno equals\n", "p.txt"),
            nullptr);
  const std::vector<std::string> expected = {"frame \"a\" on line 1", "frame \"b\" on line 2", "frame \"c\" on line 4",
                                             "frame #4 on line 5", "malformed packer atlas: p.txt"};
  ASSERT_EQ(trace.lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NE(trace.lines[i].find(expected[i]), std::string::npos) << trace.lines[i];
}

TEST(Grid, CutsRowMajorCellsAndDropsPartialOnes) {
  auto frames = Frames::fromGrid(std::make_shared<Graphic>(350, 160), 150, 150);
  // 350 / 150 leaves two whole columns and 160 / 150 one whole row; the 50 and 10 pixels left over
  // give no frame.
  ASSERT_EQ(frames->size(), 2u);  // 2 whole columns, 1 whole row
  EXPECT_EQ(frames->frames[1].source, fw::Rect(150, 0, 150, 150));
  // An empty image gives an empty list, not null.
  EXPECT_EQ(Frames::fromGrid(std::make_shared<Graphic>(0, 0), 10, 10)->size(), 0u);
  // A cell size of 0 gives a single frame and must not lead to a division by zero.
  EXPECT_EQ(Frames::fromGrid(std::make_shared<Graphic>(30, 20), 0, 0)->size(), 1u);
}

TEST(AtlasLoader, MissingDescriptionGivesEmptyFramesAndOneLine) {
  TraceCapture trace;
  auto frames = Frames::loadSparrow("assets/images/none.png", "assets/images/none.xml");
  // The caller gets a list with a graphic even though nothing was found, so a sprite can use the
  // result without a null check.
  ASSERT_TRUE(frames);
  EXPECT_TRUE(frames->empty());
  ASSERT_TRUE(frames->graphic);
  bool named = false;
  // Other lines may be logged as well, for instance about the image, so one that names the
  // description is enough.
  for (const auto& line : trace.lines) named = named || line.find("assets/images/none.xml") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST(AtlasLoader, SpritesOfOneAtlasShareOneParsedFrameList) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder; the
  // removal below clears what an earlier run with the same id may have left.
  const fs::path root = fs::temp_directory_path() / ("brev-frames-test-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "manifest");
  fs::create_directories(root / "assets/images");
  {
    // Both streams close at the end of this block, which flushes the files before the library is
    // loaded from them. No image is written: the frame is kept without one.
    std::ofstream xml(root / "assets/images/pair.xml");
    xml << R"(<TextureAtlas><SubTexture name="a0000" x="0" y="0" width="2" height="2"/></TextureAtlas>)";
    std::ofstream manifest(root / "manifest/default.json");
    manifest << R"({"name":"default","root":"assets/","assets":[{"path":"images/pair.xml","type":"TEXT"}]})";
  }
  const fs::path oldBase = fw::Assets::basePath();
  // A copy, because the map itself is changed below and has to be put back afterwards.
  const auto oldPaths = fw::Assets::libraryPaths();
  // Puts the global asset state back on any way out, including the skip and a failed ASSERT. It is
  // declared before the trace and the frame lists, so it is destroyed after them. Assets are
  // unloaded first, while the test's paths are still set.
  struct Restore {
    fs::path base, root;
    std::map<std::string, std::string> paths;
    ~Restore() {
      fw::Assets::unloadAll();
      fw::Assets::libraryPaths() = paths;
      fw::Assets::setBasePath(base);
      std::error_code ec;
      // The error code form does not throw when the folder cannot be removed, which matters in a
      // destructor.
      fs::remove_all(root, ec);
    }
  } restore{oldBase, root, oldPaths};
  fw::Assets::setBasePath(root);
  fw::Assets::libraryPaths()["default"] = (root / "manifest/default.json").string();
  if (!fw::Assets::loadLibrary("default")) GTEST_SKIP() << "the asset libraries use another manifest layout";
  TraceCapture trace;
  auto first = Frames::loadSparrow("assets/images/pair.png", "assets/images/pair.xml");
  auto second = Frames::loadSparrow("assets/images/pair.png", "assets/images/pair.xml");
  ASSERT_EQ(first->size(), 1u);
  // Compares the pointers: both loads must return the same list, not two equal ones.
  EXPECT_EQ(first, second);
  first.reset();
  second.reset();  // nothing holds it: the next load parses afresh
  EXPECT_EQ(Frames::loadSparrow("assets/images/pair.png", "assets/images/pair.xml")->size(), 1u);
}

}  // namespace

namespace {

TEST(AtlasLoader, AnOversizedFileIsRefusedBeforeItIsRead) {
  testsupport::TestAssets assets;
  // The folder and manifest are left to the helper here; the assets have to be added before load()
  // is called.
  assets.add("default", "images/huge.xml", "TEXT", std::string(Frames::MAX_DESCRIPTION_BYTES + 1, ' '))
      .add("default", "images/huge.txt", "TEXT", std::string(Frames::MAX_DESCRIPTION_BYTES + 1, ' '));
  assets.load();
  TraceCapture trace;
  // For the same oversized text fromSparrow() gives null, but the loader turns that into an empty
  // list, so it can be dereferenced here.
  EXPECT_TRUE(Frames::loadSparrow("assets/images/huge.png", "assets/images/huge.xml")->empty());
  EXPECT_TRUE(Frames::loadPacker("assets/images/huge.png", "assets/images/huge.txt")->empty());
  int named = 0;
  // The text searched for stops at the dot, so it matches both the .xml and the .txt line and
  // passes over lines about the images.
  for (const auto& line : trace.lines)
    named += line.find("atlas too large: assets/images/huge.") != std::string::npos ? 1 : 0;
  EXPECT_EQ(named, 2);
}

}  // namespace
