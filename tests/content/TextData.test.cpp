// Text lists, dialogue scripts, the sample script and the offset files of the pack.
#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <set>

#include "content/PackFiles.h"
#include "support/PackLists.h"

namespace {

// Keeps empty pieces, which the callers rely on to notice blank lines and final newlines: "a\n"
// split at "\n" gives "a" and "". An empty text gives one empty piece, never an empty vector. The
// separator must not be empty, or pos would never move and the loop would not end.
std::vector<std::string> splitRaw(const std::string& s, const std::string& sep) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  for (;;) {
    auto k = s.find(sep, pos);
    out.push_back(s.substr(pos, k == std::string::npos ? std::string::npos : k - pos));
    if (k == std::string::npos) return out;
    pos = k + sep.size();
  }
}

// True for an empty string, so callers that need text check for that separately. The lambda takes
// unsigned char because isalpha is undefined for negative values, which bytes above 127 can be as
// plain char.
bool lettersAndSpaces(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c) || c == ' '; });
}

// Returns void because the ASSERT macros need it. A fatal failure leaves only this function, so
// the caller still goes on to check its other file.
void checkIntroText(const packtest::fs::path& file) {
  SCOPED_TRACE(file.string());
  auto text = packtest::readFile(file);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->find('\r'), std::string::npos);
  // Must come before back(), which is undefined on an empty string.
  ASSERT_FALSE(text->empty());
  EXPECT_NE(text->back(), '\n') << "a final newline makes an empty intro pair";
  auto lines = splitRaw(*text, "\n");
  EXPECT_GE(lines.size(), 8u);
  for (const auto& line : lines) {
    auto parts = splitRaw(line, "--");
    // Exactly one "--" per line: "a--b" gives two parts, while "a" gives one and "a--b--c" gives
    // three. It is fatal, so the first malformed line ends the check of this file.
    ASSERT_EQ(parts.size(), 2u) << line;
    for (const auto& p : parts) {
      EXPECT_FALSE(p.empty()) << line;
      EXPECT_TRUE(lettersAndSpaces(p)) << line;
      // Only letters count towards the 20; spaces are free.
      EXPECT_LE(std::count_if(p.begin(), p.end(), [](unsigned char c) { return std::isalpha(c); }), 20) << line;
    }
  }
}

// Reads a list with one entry per line. A missing file gives an empty vector with no failure of
// its own, so callers must compare the result or check its size.
std::vector<std::string> listLines(const packtest::fs::path& file) {
  auto text = packtest::readFile(file);
  if (!text) return {};
  EXPECT_EQ(text->find('\r'), std::string::npos) << file;
  auto lines = splitRaw(*text, "\n");
  // Drops the empty piece after one final newline, so "a\nb\n" gives a and b. A second newline at
  // the end leaves an empty entry, which is reported as a blank line.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  for (const auto& l : lines) EXPECT_FALSE(l.empty()) << "blank line in " << file;
  return lines;
}

TEST(ContentText, IntroTextsArePairsOfLettersWithoutAFinalNewline) {
  REQUIRE_PACK(game);
  checkIntroText(game / "assets" / "data" / "introText.txt");
  checkIntroText(game / "mods" / "introMod" / "data" / "introText.txt");
  // The two texts must differ, otherwise nobody could see whether the mod's text had replaced the
  // default one. Two unreadable files also fail here, as nullopt equals nullopt.
  EXPECT_NE(packtest::readFile(game / "assets" / "data" / "introText.txt"),
            packtest::readFile(game / "mods" / "introMod" / "data" / "introText.txt"));
}

TEST(ContentText, EditorListsHoldTheirIds) {
  REQUIRE_PACK(game);
  const auto data = game / "assets" / "data";
  // Vectors compare by length and order, so entries that are merely reordered fail too.
  EXPECT_EQ(listLines(data / "characterList.txt"), testsupport::packCharacters());
  EXPECT_EQ(listLines(data / "gfVersionList.txt"),
            (std::vector<std::string>{"gf", "gf-car", "gf-christmas", "gf-pixel"}));
  EXPECT_EQ(listLines(data / "stageList.txt"),
            (std::vector<std::string>{"stage", "cloudsville", "halloween", "limo", "mall", "mallEvil", "philly",
                                      "school", "schoolEvil"}));
  EXPECT_EQ(listLines(data / "noteStyleList.txt"), (std::vector<std::string>{"normal", "pixel"}));
}

TEST(ContentText, FreeplayListNamesEverySongWithIconAndWeek) {
  REQUIRE_PACK(game);
  auto lines = listLines(game / "assets" / "data" / "freeplaySonglist.txt");
  // Each line is name:icon:week. The order counts, and the number of lines is checked again where
  // the songs are loaded.
  const std::vector<std::string> expected = {"Tutorial:gf:0",
                                             "Nothing Rocks:tovrin:1",
                                             "Godlike:tovrin:1",
                                             "Tension:tovrin:1",
                                             "Bopeebo:dad:1",
                                             "Fresh:dad:1",
                                             "Dad Battle:dad:1",
                                             "Spookeez:spooky:2",
                                             "South:spooky:2",
                                             "Monster:monster:2",
                                             "Pico:pico:3",
                                             "Philly Nice:pico:3",
                                             "Blammed:pico:3",
                                             "Satin Panties:mom:4",
                                             "High:mom:4",
                                             "Milf:mom:4",
                                             "Cocoa:parents-christmas:5",
                                             "Eggnog:parents-christmas:5",
                                             "Winter Horrorland:monster-christmas:5",
                                             "Senpai:senpai:6",
                                             "Roses:senpai:6",
                                             "Thorns:spirit:6"};
  EXPECT_EQ(lines, expected);
  // Looks at the name only, the part before the first colon, since icons may hold hyphens.
  for (const auto& l : lines) EXPECT_TRUE(lettersAndSpaces(l.substr(0, l.find(':')))) << l;
}

TEST(ContentText, DialogueScriptsAlternateSpeakersStartingWithTheLeftPortrait) {
  REQUIRE_PACK(game);
  for (const char* folder : {"godlike", "nothing-rocks", "roses", "senpai", "tension", "thorns"}) {
    SCOPED_TRACE(folder);
    // The folder name occurs twice in the path, for example senpai/senpaiDialogue.txt.
    auto lines = listLines(game / "assets" / "data" / folder / (std::string(folder) + "Dialogue.txt"));
    // Also catches a missing file, for which listLines returns no lines.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_LE(lines.size(), 6u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string who = i % 2 == 0 ? ":dad:" : ":bf:";
      // Fatal, so that the substr below is only reached when the line is at least as long as the
      // prefix.
      ASSERT_EQ(lines[i].rfind(who, 0), 0u) << lines[i];
      const std::string text = lines[i].substr(who.size());
      EXPECT_FALSE(text.empty());
      // The limit covers the spoken text without its speaker prefix. It counts bytes, which equal
      // characters here because the next check allows only printable ASCII.
      EXPECT_LE(text.size(), 40u) << lines[i];
      EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 32 && c < 127; }));
    }
  }
}

TEST(ContentText, SampleScriptCompilesAndItsTopLevelOnlyDefinesFunctions) {
  REQUIRE_PACK(game);
  auto src = packtest::readFile(game / "assets" / "data" / "south" / "modchart.lua");
  ASSERT_TRUE(src.has_value());
  // A bare state: not even Lua's standard libraries are opened, so a top-level call to print would
  // fail as well.
  lua_State* L = luaL_newstate();
  // This only compiles the chunk. On an error the message lies on top of the stack, which is what
  // the failure output reads.
  ASSERT_EQ(luaL_loadbuffer(L, src->data(), src->size(), "@modchart.lua"), 0) << lua_tostring(L, -1);
  // With no host functions registered, running the chunk must not call any of them.
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
  for (const char* hook : {"start", "update", "beatHit", "stepHit", "playerOneSing", "playerTwoSing", "playerOneMiss",
                           "keyPressed", "playerOneTurn", "playerTwoTurn"}) {
    // An undefined global is pushed as nil, so a missing hook fails the check instead of raising
    // an error.
    lua_getglobal(L, hook);
    EXPECT_TRUE(lua_isfunction(L, -1)) << hook;
    lua_pop(L, 1);
  }
  lua_close(L);
  // The sprite it names lies where script sprites are read from.
  auto sign = packtest::pngSize(game / "assets" / "data" / "south" / "sign.png");
  ASSERT_TRUE(sign.has_value());
  EXPECT_EQ(sign->w, 256);
  EXPECT_EQ(sign->h, 128);
  // A plain text search over the source, so even a comment that mentions one of these names fails.
  for (const char* avoided : {"setRenderedNote", "setWindowPos", "resizeWindow", "setHealth"})
    EXPECT_EQ(src->find(avoided), std::string::npos) << avoided;
}

TEST(ContentText, EverySongFolderHoldsExactlyOneOffsetFile) {
  REQUIRE_PACK(game);
  for (const auto& e : packtest::fs::directory_iterator(game / "assets" / "data")) {
    if (!e.is_directory()) continue;
    // Any .json file marks the folder as a song's. Folders without one may hold any number of
    // offset files.
    bool hasChart = false;
    int offsets = 0;
    for (const auto& f : packtest::fs::directory_iterator(e.path())) {
      if (f.path().extension() == ".json") hasChart = true;
      if (f.path().extension() == ".offset") ++offsets;
    }
    if (hasChart) {
      EXPECT_EQ(offsets, 1) << e.path();
    }
  }
}

}  // namespace
