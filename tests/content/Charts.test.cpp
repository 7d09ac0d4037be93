// Every chart of the pack parses, fits its tempo map and its audio, and names things that exist.
#include <cmath>
#include <set>

#include "content/PackFiles.h"

namespace {

// One song's expected chart header: name is compared with the chart's own title, while folder
// builds the paths of its charts and audio.
struct SongRow {
  const char* name;
  const char* folder;
  const char* p1;
  const char* p2;
  const char* gf;
  const char* stage;
  const char* style;
};
// The charts are checked against this table, and the character and stage lists must match exactly
// what it uses, so a new song, character or stage needs a change here too.
const SongRow SONGS[] = {
    {"Tutorial", "tutorial", "bf", "gf", "gf", "stage", "normal"},
    {"Nothing Rocks", "nothing-rocks", "bf", "tovrin", "gf", "cloudsville", "normal"},
    {"Godlike", "godlike", "bf", "tovrin", "gf", "cloudsville", "normal"},
    {"Tension", "tension", "bf", "tovrin", "gf", "cloudsville", "normal"},
    {"Bopeebo", "bopeebo", "bf", "dad", "gf", "stage", "normal"},
    {"Fresh", "fresh", "bf", "dad", "gf", "stage", "normal"},
    {"Dad Battle", "dadbattle", "bf", "dad", "gf", "stage", "normal"},
    {"Spookeez", "spookeez", "bf", "spooky", "gf", "halloween", "normal"},
    {"South", "south", "bf", "spooky", "gf", "halloween", "normal"},
    {"Monster", "monster", "bf", "monster", "gf", "halloween", "normal"},
    {"Pico", "pico", "bf", "pico", "gf", "philly", "normal"},
    {"Philly Nice", "philly", "bf", "pico", "gf", "philly", "normal"},
    {"Blammed", "blammed", "bf", "pico", "gf", "philly", "normal"},
    {"Satin Panties", "satin-panties", "bf-car", "mom-car", "gf-car", "limo", "normal"},
    {"High", "high", "bf-car", "mom-car", "gf-car", "limo", "normal"},
    {"Milf", "milf", "bf-car", "mom", "gf-car", "limo", "normal"},
    {"Cocoa", "cocoa", "bf-christmas", "parents-christmas", "gf-christmas", "mall", "normal"},
    {"Eggnog", "eggnog", "bf-christmas", "parents-christmas", "gf-christmas", "mall", "normal"},
    {"Winter Horrorland", "winter-horrorland", "bf-christmas", "monster-christmas", "gf-christmas", "mallEvil",
     "normal"},
    {"Senpai", "senpai", "bf-pixel", "senpai", "gf-pixel", "school", "pixel"},
    {"Roses", "roses", "bf-pixel", "senpai-angry", "gf-pixel", "school", "pixel"},
    {"Thorns", "thorns", "bf-pixel", "spirit", "gf-pixel", "schoolEvil", "pixel"},
};
// The index is also the difficulty: the speed check and the final note counts rely on the order
// easy, normal, hard, with the normal chart's file name carrying no suffix.
const char* SUFFIX[3] = {"-easy", "", "-hard"};

struct ChartStats {
  std::size_t notes = 0;
  double maxSustainSteps = 0;
  bool tempoChange = false;
};

class ContentChart : public ::testing::TestWithParam<SongRow> {};

// Walks each chart's sections in order, keeping the running start time in milliseconds and the
// tempo in force, and checks notes against the window their section gets from them.
TEST_P(ContentChart, ParsesAndFitsItsTempoMapAndAudio) {
  REQUIRE_PACK(game);
  const SongRow& row = GetParam();
  const auto songs = game / "assets" / "songs" / row.folder;
  auto inst = packtest::oggInfo(songs / "Inst.ogg");
  auto voices = packtest::oggInfo(songs / "Voices.ogg");
  ASSERT_TRUE(inst.has_value());
  ASSERT_TRUE(voices.has_value());
  EXPECT_NEAR(inst->seconds, voices->seconds, 1e-3);
  EXPECT_EQ(inst->rate, 44100);
  EXPECT_EQ(inst->channels, 2);
  EXPECT_EQ(voices->rate, 44100);
  EXPECT_EQ(voices->channels, 2);

  ChartStats stats[3];
  for (int d = 0; d < 3; ++d) {
    SCOPED_TRACE(std::string(row.folder) + SUFFIX[d]);
    auto file =
        packtest::readJson(game / "assets" / "data" / row.folder / (std::string(row.folder) + SUFFIX[d] + ".json"));
    ASSERT_TRUE(file.has_value());
    ASSERT_TRUE(file->contains("song"));
    const auto& s = (*file)["song"];
    EXPECT_EQ(s["song"], row.name);
    EXPECT_EQ(s["player1"], row.p1);
    EXPECT_EQ(s["player2"], row.p2);
    EXPECT_EQ(s["gfVersion"], row.gf);
    EXPECT_EQ(s["stage"], row.stage);
    EXPECT_EQ(s["noteStyle"], row.style);
    EXPECT_EQ(s["needsVoices"], true);
    EXPECT_EQ(s["validScore"], true);
    // Gives 1.0, 1.2 and 1.4 from easy to hard.
    EXPECT_DOUBLE_EQ(s["speed"].get<double>(), 1.0 + 0.2 * d);
    ASSERT_TRUE(s["bpm"].is_number());
    ASSERT_TRUE(s["notes"].is_array());
    // first and last start beyond any real note time, so the first note replaces both. A chart
    // without notes is caught by the check that both sides sing.
    double bpm = s["bpm"], start = 0, first = 1e18, last = -1;
    bool sawOpponent = false, sawPlayer = false;
    for (const auto& sec : s["notes"]) {
      for (const char* k :
           {"sectionNotes", "lengthInSteps", "typeOfSection", "mustHitSection", "bpm", "changeBPM", "altAnim"})
        ASSERT_TRUE(sec.contains(k)) << k;
      EXPECT_EQ(sec["lengthInSteps"], 16);
      EXPECT_EQ(sec["typeOfSection"], 0);
      // The new tempo is taken before the section's length is worked out, so it already governs
      // this section and not just the next.
      if (sec["changeBPM"].get<bool>()) {
        bpm = sec["bpm"];
        stats[d].tempoChange = true;
      }
      EXPECT_DOUBLE_EQ(sec["bpm"].get<double>(), bpm) << "a section carries the tempo in force";
      // A beat is 60000 / bpm milliseconds and a step a quarter of it: at 150 BPM a beat lasts 400
      // ms, a step 100 ms and a section of 16 steps 1600 ms.
      const double stepMs = 60000.0 / bpm / 4, end = start + 16 * stepMs;
      const bool mustHit = sec["mustHitSection"];
      for (const auto& n : sec["sectionNotes"]) {
        ASSERT_TRUE(n.is_array());
        ASSERT_EQ(n.size(), 3u);
        // A note is stored as time, lane and sustain length, with both times in milliseconds.
        const double t = n[0], sus = n[2];
        // Lanes 0 to 3 belong to the side the section points at and 4 to 7 to the other. With
        // mustHitSection true lane 2 is the player's; with it false lane 2 is the opponent's and
        // lane 5 the player's.
        const int lane = n[1];
        EXPECT_GE(lane, 0);
        EXPECT_LE(lane, 7);
        // A note exactly on a boundary belongs to the later section. The small slack allows for
        // rounding, since start is a sum of many section lengths.
        EXPECT_GE(t, start - 1e-6);
        EXPECT_LT(t, end);
        EXPECT_GE(sus, 0);
        stats[d].maxSustainSteps = std::max(stats[d].maxSustainSteps, sus / stepMs);
        first = std::min(first, t);
        // A held note counts up to the end of its hold, so a long final hold can't run into the
        // closing two seconds.
        last = std::max(last, t + sus);
        ((lane < 4) == mustHit ? sawPlayer : sawOpponent) = true;
        ++stats[d].notes;
      }
      start = end;
    }
    EXPECT_TRUE(sawOpponent && sawPlayer) << "both sides sing";
    // Uses the song's opening tempo, because bpm holds the last section's tempo by now. At 100 BPM
    // the first note may come no earlier than 600 ms.
    EXPECT_GE(first, 60000.0 / s["bpm"].get<double>()) << "first note at least one beat in";
    EXPECT_LE(last, inst->seconds * 1000 - 2000) << "last note ends two seconds before the instrumental";
    // After the loop start is the end of the last section, and so the length of the chart.
    EXPECT_LE(start, inst->seconds * 1000) << "the instrumental lasts the chart";
  }
  // Strict comparisons: two difficulties with equally many notes fail.
  EXPECT_LT(stats[0].notes, stats[1].notes);
  EXPECT_LT(stats[1].notes, stats[2].notes);
}

// Folder names are unique in the table, so swapping dashes for underscores, which test names
// allow, is enough: "nothing-rocks" becomes "nothing_rocks".
INSTANTIATE_TEST_SUITE_P(AllSongs, ContentChart, ::testing::ValuesIn(SONGS), [](const auto& info) {
  std::string n = info.param.folder;
  for (auto& c : n)
    if (c == '-') c = '_';
  return n;
});

// The three features may come from different songs; it is enough that each turns up somewhere in
// the normal charts.
TEST(ContentCharts, ThePackHoldsATempoChangeLongHoldsAndAPixelSong) {
  REQUIRE_PACK(game);
  bool tempo = false, longHolds = false, pixel = false;
  for (const auto& row : SONGS) {
    auto file = packtest::readJson(game / "assets" / "data" / row.folder / (std::string(row.folder) + ".json"));
    ASSERT_TRUE(file.has_value()) << row.folder;
    const auto& s = (*file)["song"];
    if (s["noteStyle"] == "pixel") pixel = true;
    double bpm = s["bpm"];
    int holdsOf8 = 0;
    for (const auto& sec : s["notes"]) {
      // A section flagged as a change but repeating the opening tempo doesn't count as one.
      if (sec["changeBPM"].get<bool>() && sec["bpm"].get<double>() != s["bpm"].get<double>())
        tempo = true, bpm = sec["bpm"];
      // A long hold lasts at least eight steps at the current tempo: at 120 BPM a step is 125 ms,
      // so 1000 ms or more. The slack keeps a hold of exactly eight steps from being lost to
      // rounding.
      for (const auto& n : sec["sectionNotes"])
        if (n[2].get<double>() >= 8 * 60000.0 / bpm / 4 - 1e-6) ++holdsOf8;
    }
    // The count restarts with each song, so the four holds must be in a single chart.
    if (holdsOf8 >= 4) longHolds = true;
  }
  EXPECT_TRUE(tempo);
  EXPECT_TRUE(longHolds);
  EXPECT_TRUE(pixel);
}

TEST(ContentCharts, CharactersAndStagesOfEveryChartAreListed) {
  REQUIRE_PACK(game);
  // Splits a list file into a set of lines and keeps a last line that has no newline. A missing
  // file gives an empty set, which fails the checks below; a blank line becomes an empty entry and
  // breaks the equality checks.
  auto lines = [&](const char* f) {
    std::set<std::string> out;
    auto t = packtest::readFile(game / "assets" / "data" / f);
    std::string cur;
    for (char c : t.value_or("")) {
      if (c == '\n')
        out.insert(cur), cur.clear();
      else
        cur += c;
    }
    if (!cur.empty()) out.insert(cur);
    return out;
  };
  auto chars = lines("characterList.txt"), stages = lines("stageList.txt"), gfs = lines("gfVersionList.txt");
  std::set<std::string> usedChars, usedStages;
  for (const auto& row : SONGS) {
    EXPECT_TRUE(chars.count(row.p1) && chars.count(row.p2)) << row.folder;
    EXPECT_TRUE(gfs.count(row.gf)) << row.folder;
    EXPECT_TRUE(stages.count(row.stage)) << row.folder;
    // The girlfriend version goes in as well, so it must stand in the character list and not only
    // in its own.
    usedChars.insert({row.p1, row.p2, row.gf});
    usedStages.insert(row.stage);
  }
  EXPECT_EQ(usedStages, stages) << "every stage is reached by some song";
  // No row of the table names this character, so without this line the two-way comparison below
  // would report it as unused.
  usedChars.insert("bf-pixel-dead");  // the game-over of a pixel song
  EXPECT_EQ(usedChars, chars) << "every character is reached by some song";
}

TEST(ContentCharts, TheEditorsDefaultSongHasItsAudio) {
  REQUIRE_PACK(game);
  auto inst = packtest::oggInfo(game / "assets" / "songs" / "test" / "Inst.ogg");
  auto voices = packtest::oggInfo(game / "assets" / "songs" / "test" / "Voices.ogg");
  // Both must hold a value before they are dereferenced below.
  ASSERT_TRUE(inst && voices);
  // The bound works out to 12.8 seconds.
  EXPECT_GE(inst->seconds, 32 * 60.0 / 150);
  EXPECT_NEAR(inst->seconds, voices->seconds, 1e-3);
}

}  // namespace
