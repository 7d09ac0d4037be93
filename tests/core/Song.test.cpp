/*
 * Feeds chart text through the static functions of Song and checks what comes out as a record or
 * as an fw::AssetError. Text passes from an asset file through trimming and parsing to a SongData,
 * whose fields are then read by type. Trimming belongs to the load from a file: parseJSONshit
 * refuses trailing text, while loadFromJson accepts a file with junk after the last brace.
 * Failures are compared by both the error's reason and the asset id it carries, and the tests
 * share the CHART text.
 */
#include "core/Song.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/Assets.h"
#include "support/TestAssets.h"

using ::testing::HasSubstr;

namespace {

// The adjacent raw literals join into one JSON text. It holds keys at three levels that a fixed
// schema would lose (futureKey, editorColour, generatedBy) and a false validScore, so a test can
// see which ones survive parsing.
const std::string CHART =
    R"({"song":{"song":"Tutorial","notes":[{"sectionNotes":[[1000,5,0]],"lengthInSteps":16,"mustHitSection":false,)"
    R"("futureKey":{"x":1}}],"bpm":100,"needsVoices":true,"speed":1,"player1":"bf","player2":"gf",)"
    R"("validScore":false,"editorColour":"teal"},"generatedBy":"someone"})";

// The reason of the chart error the call raises, or "" when it raises none.
template <typename F>
std::string errorReason(F&& call, std::string* id = nullptr) {
  try {
    // An exception of another type is not caught here and fails the test. When nothing is thrown,
    // id keeps its old value.
    call();
  } catch (const fw::AssetError& error) {
    if (id) *id = error.id;
    return error.reason;
  }
  return "";
}

}  // namespace

TEST(Song, TrimChartTextCutsWhatFollowsTheLastBrace) {
  const struct {
    // Held as std::string because one row contains NUL bytes: its explicit length of 10 covers the
    // 7 characters of the object and 3 NULs, which a plain C string would cut off.
    std::string text;
    std::string trimmed;
  } cases[] = {
      {"  {\"a\":1}  \r\n\t", "{\"a\":1}"},
      {"{\"a\":1}x", "{\"a\":1}"},
      {std::string("{\"a\":1}\0\0\0", 10), "{\"a\":1}"},
      {"{\"a\":{}} ]]junk", "{\"a\":{}}"},
      {"no brace at all", ""},
      {"", ""},
      {" \n ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Song::trimChartText(c.text), c.trimmed) << c.text;
}

TEST(Song, ParseKeepsUnknownKeysInOrderAndMarksTheScoreValid) {
  const SongData chart = Song::parseJSONshit(CHART);
  EXPECT_EQ(chart["song"], "Tutorial");
  EXPECT_EQ(chart["validScore"], true);
  EXPECT_EQ(chart["editorColour"], "teal");
  EXPECT_EQ(chart["notes"][0]["futureKey"], fw::Value({{"x", 1}}));
  EXPECT_FALSE(chart.contains("generatedBy"));  // top-level members besides "song" are not part of the chart
  // Written back, the record keeps the file's key order.
  EXPECT_EQ(chart.dump().substr(0, 24), R"({"song":"Tutorial","note)");
  const auto keys = [&] {
    std::vector<std::string> out;
    for (const auto& [key, value] : chart.items()) out.push_back(key);
    return out;
  }();
  // ElementsAre compares order as well as content, so a parser that sorted its keys would fail
  // here.
  EXPECT_THAT(keys, ::testing::ElementsAre("song", "notes", "bpm", "needsVoices", "speed", "player1", "player2",
                                           "validScore", "editorColour"));
}

TEST(Song, ParseRefusesWhatIsNotAChart) {
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {"", "not JSON"},
      {"{\"song\":", "not JSON"},
      {"{\"song\":{\"bpm\":100}} trailing", "not JSON"},
      {"[1,2,3]", "no \"song\" object"},
      {"{\"notsong\":{}}", "no \"song\" object"},
      {"{\"song\":\"Tutorial\"}", "no \"song\" object"},
      {"{\"song\":{\"song\":\"x\",\"notes\":[]}}", "no valid tempo"},
      {"{\"song\":{\"bpm\":0}}", "no valid tempo"},
      {"{\"song\":{\"bpm\":-5}}", "no valid tempo"},
      {"{\"song\":{\"bpm\":\"120\"}}", "no valid tempo"},
      // Finite but unusable: a beat of 6e301 ms, or of less than a microsecond.
      {"{\"song\":{\"bpm\":1e-300}}", "no valid tempo"},
      {"{\"song\":{\"bpm\":0.5}}", "no valid tempo"},
      {"{\"song\":{\"bpm\":5001}}", "no valid tempo"},
      {"{\"song\":{\"bpm\":1e300}}", "no valid tempo"},
      {std::string(100000, '[') + std::string(100000, ']'), "no \"song\" object"},
  };
  // The last row nests 100000 arrays. It is well-formed JSON, so the parser has to survive the
  // depth and then refuse it for having no song object.
  for (const auto& c : cases) {
    std::string id;
    EXPECT_EQ(errorReason([&] { Song::parseJSONshit(c.text, "assets/data/x/x.json"); }, &id), c.reason)
        << c.text.substr(0, 40);
    EXPECT_EQ(id, "assets/data/x/x.json");
  }
}

TEST(Song, TypedReadsTreatWrongTypesAsMissing) {
  // Four fields hold a near miss: a number in quotes, 1 for a boolean and an object for an array
  // must read as absent, not be converted.
  const fw::Value record = fw::Value::parse(R"({"bpm":"150","speed":2.5,"needsVoices":1,"notes":{},"stage":"spooky"})");
  EXPECT_FALSE(Song::number(record, "bpm"));
  EXPECT_EQ(Song::number(record, "speed"), 2.5);
  EXPECT_FALSE(Song::boolean(record, "needsVoices"));
  EXPECT_EQ(Song::array(record, "notes"), nullptr);
  EXPECT_EQ(Song::string(record, "stage"), "spooky");
  EXPECT_FALSE(Song::string(record, "missing"));
  // A record that is not an object at all also reads as having no such field.
  EXPECT_FALSE(Song::number(fw::Value::array(), "bpm"));
}

TEST(Song, DeclarationDefaults) {
  const Song song("Test", fw::Value::array(), 150);
  const fw::Value record = song.toRecord()["song"];
  EXPECT_EQ(record["needsVoices"], true);
  EXPECT_EQ(record["speed"], 1.0);
  EXPECT_EQ(record["player1"], "bf");
  EXPECT_EQ(record["player2"], "dad");
  EXPECT_EQ(record["gfVersion"], "gf");
  EXPECT_EQ(record["noteStyle"], "normal");
  EXPECT_EQ(record["stage"], "stage");
}

TEST(Song, LoadFromJsonReadsTheFolderNamedByTheSong) {
  testsupport::TestAssets assets;
  // The explicit length of 6 keeps the two NULs, the x and the literal's own terminator, so the
  // file ends in junk that must be trimmed before parsing.
  assets.add("default", "data/dadbattle/dadbattle-hard.json", "TEXT", CHART + std::string("\r\n\0\0x", 6))
      .add("default", "data/tutorial/tutorial.json", "TEXT", CHART)
      .add("default", "data/broken/broken.json", "TEXT", "{\"song\": {\"bpm\": 100,")
      .load();
  const SongData chart = Song::loadFromJson("Dadbattle-hard", std::string("Dad Battle"));
  // The file for dadbattle holds the Tutorial text, which shows that the name inside a chart is
  // not checked against its folder.
  EXPECT_EQ(chart["song"], "Tutorial");
  EXPECT_EQ(chart["validScore"], true);
  // Without a folder the chart name is the folder.
  EXPECT_EQ(Song::loadFromJson("tutorial")["bpm"], 100);

  // Names go into the path as given, without resolving dots: ".." with no folder serves as folder
  // and file name, giving "../" and then "..." before "json".
  const struct {
    const char* name;
    std::optional<std::string> folder;
    const char* id;
    const char* reason;
  } failures[] = {
      {"dadbattle", std::string("Dad Battle"), "assets/data/dadbattle/dadbattle.json", "not found"},
      {"broken", std::string("broken"), "assets/data/broken/broken.json", "not JSON"},
      {"x", std::string("../../etc"), "assets/data/../../etc/x.json", "not found"},
      {"..", std::nullopt, "assets/data/../...json", "not found"},
      {"a/b", std::string("tutorial"), "assets/data/tutorial/a/b.json", "not found"},
  };
  for (const auto& f : failures) {
    std::string id;
    EXPECT_EQ(errorReason([&] { Song::loadFromJson(f.name, f.folder); }, &id), f.reason) << f.name;
    EXPECT_EQ(id, f.id);
  }
}
