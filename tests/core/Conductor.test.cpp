/*
 * Checks the tempo arithmetic kept in Conductor's static members. Two helpers build small song
 * charts, which mapBPMChanges() turns into a list of tempo changes, each with its step and its
 * time in milliseconds. Other tests cover beat lengths, the hit window and access to the statics
 * by name. Values written by one test remain for the next, so some tests set plain values again
 * before they end.
 */
#include "core/Conductor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/G.h"
#include "support/TraceCapture.h"

namespace {

// The tempo and the changeBPM flag are set independently, since a tempo without the flag must not
// count as a change.
fw::Value section(int length, std::optional<fw::Value> bpm = std::nullopt, bool change = false) {
  fw::Value s = {{"sectionNotes", fw::Value::array()}, {"lengthInSteps", length}, {"mustHitSection", true}};
  if (change) s["changeBPM"] = true;
  if (bpm) s["bpm"] = *bpm;
  return s;
}

fw::Value chart(double bpm, std::vector<fw::Value> sections) {
  fw::Value notes = fw::Value::array();
  for (auto& s : sections) notes.push_back(std::move(s));
  return {{"song", "Test"}, {"bpm", bpm}, {"notes", notes}};
}

}  // namespace

TEST(Conductor, ChangeBpmSetsBeatAndStepLengths) {
  Conductor::changeBPM(120);
  EXPECT_DOUBLE_EQ(Conductor::bpm, 120);
  EXPECT_DOUBLE_EQ(Conductor::crochet, 500);
  // A beat lasts 60000 / 120 = 500 ms, and a step is a quarter of that.
  EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 125);
  Conductor::changeBPM(100);
  EXPECT_DOUBLE_EQ(Conductor::crochet, 600);
  EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 150);
}

TEST(Conductor, TempoMapHoldsOnlyChanges) {
  struct Case {
    const char* name;
    fw::Value song;
    std::vector<BpmChangeEvent> map;
  };
  // Time adds up section by section at the tempo in force. At 150 a step lasts 100 ms, so a change
  // in the third section falls on step 32 at 3200 ms. In the there-and-back case the second
  // section runs at 120, where a step lasts 125 ms, and adds 16 * 125 = 2000 ms.
  const Case cases[] = {
      {"third section to 100",
       chart(150, {section(16), section(16), section(16, 100, true), section(16)}),
       {{32, 3200, 100}}},
      {"change to the tempo in force", chart(150, {section(16), section(16, 150, true)}), {}},
      {"there and back",
       chart(150, {section(16), section(16, 120, true), section(16, 150, true)}),
       {{16, 1600, 120}, {32, 1600 + 2000, 150}}},
      {"bpm without changeBPM", chart(150, {section(16, 90, false), section(16)}), {}},
      {"a 32-step section moves the next change", chart(100, {section(32), section(16, 200, true)}), {{32, 4800, 200}}},
      {"missing lengthInSteps counts 0", chart(100, {fw::Value::object(), section(16, 200, true)}), {{0, 0, 200}}},
  };
  for (const Case& c : cases) {
    Conductor::mapBPMChanges(c.song);
    EXPECT_EQ(Conductor::bpmChangeMap, c.map) << c.name;
  }
}

// A flagged section with a missing, non-numeric, non-positive or extreme tempo is skipped and the
// old tempo runs on. The three sections before the good change thus all count at 150: 48 steps *
// 100 ms = 4800 ms.
TEST(Conductor, TempoMapIgnoresChangesWithoutAUsableTempo) {
  testsupport::TraceCapture trace;
  const fw::Value bad[] = {fw::Value(),
                           fw::Value(0),
                           fw::Value(-120),
                           fw::Value("120"),
                           fw::Value(std::numeric_limits<double>::infinity()),
                           fw::Value(1e-300),
                           fw::Value(1e300)};
  for (const fw::Value& bpm : bad) {
    fw::Value song = chart(150, {section(16), section(16, 150, true), section(16), section(16, 100, true)});
    if (bpm.is_null())
      song["notes"][1].erase("bpm");
    else
      song["notes"][1]["bpm"] = bpm;
    Conductor::mapBPMChanges(song);
    ASSERT_EQ(Conductor::bpmChangeMap.size(), 1u) << bpm.dump();
    EXPECT_EQ(Conductor::bpmChangeMap[0], (BpmChangeEvent{48, 4800, 100})) << bpm.dump();
    EXPECT_TRUE(std::isfinite(Conductor::bpmChangeMap[0].songTime));
  }
  EXPECT_TRUE(trace.contains("Ignored tempo changes without a valid bpm in sections 1"));
  EXPECT_TRUE(trace.contains("new BPM map BUDDY [{stepTime: 48, songTime: 4800, bpm: 100}]"));
}

TEST(Conductor, TempoMapOfAChartWithoutTempoOrSectionsIsEmpty) {
  // A stale entry is planted first, so an empty map afterwards shows that mapBPMChanges() drops
  // earlier results.
  Conductor::bpmChangeMap = {{1, 2, 3}};
  Conductor::mapBPMChanges(chart(0, {section(16, 100, true)}));
  EXPECT_TRUE(Conductor::bpmChangeMap.empty());
  fw::Value notNotes = {{"bpm", 120}, {"notes", "nope"}};
  Conductor::mapBPMChanges(notNotes);
  EXPECT_TRUE(Conductor::bpmChangeMap.empty());
}

TEST(Conductor, SafeFramesGiveTheHitWindow) {
  struct Case {
    fw::Value frames;
    int safeFrames;
    double window;
  };
  // The window is the frame count at 60 frames a second, cut to whole milliseconds: 5 * 1000 / 60
  // = 83.3 gives 83. The count itself is cut first, so 10.9 becomes 10, while 0.5 becomes 0 and
  // takes the default.
  const Case cases[] = {
      {5, 5, 83},
      {8, 8, 133},
      {10, 10, 166},
      {12, 12, 200},
      {20, 20, 333},
      {25, 25, 416},
      {10.9, 10, 166},
      // Values that would give an empty or negative window count as the default.
      {0, 10, 166},
      {-3, 10, 166},
      {0.5, 10, 166},
      {"x", 10, 166},
      {fw::Value(), 10, 166},
  };
  for (const Case& c : cases) {
    Conductor::recalculateTimings(c.frames);
    EXPECT_EQ(Conductor::safeFrames, c.safeFrames) << c.frames.dump();
    EXPECT_DOUBLE_EQ(Conductor::safeZoneOffset, c.window) << c.frames.dump();
    EXPECT_DOUBLE_EQ(Conductor::timeScale, c.window / 166) << c.frames.dump();
  }
  Conductor::recalculateTimings(10);
  EXPECT_EQ(Conductor::timeScale, 1.0);
}

// Without an argument the count comes from the save slot, and a slot without the field gives the
// default of 10 frames.
TEST(Conductor, RecalculateTimingsReadsTheSaveSlot) {
  fw::G::save.data = fw::Value::object();
  fw::G::save.data["frames"] = 5;
  Conductor::recalculateTimings();
  EXPECT_DOUBLE_EQ(Conductor::safeZoneOffset, 83);
  fw::G::save.data.erase("frames");
  Conductor::recalculateTimings();
  EXPECT_DOUBLE_EQ(Conductor::safeZoneOffset, 166);
}

TEST(Conductor, StaticsReadAndWriteByName) {
  auto& fields = Conductor::fields();
  Conductor::changeBPM(150);
  EXPECT_EQ(fields.getProperty("stepCrochet"), fw::Value(100.0));
  EXPECT_TRUE(fields.setProperty("songPosition", 1234.5));
  EXPECT_DOUBLE_EQ(Conductor::songPosition, 1234.5);
  EXPECT_FALSE(fields.setProperty("safeFrames", "many"));
  EXPECT_TRUE(fields.setProperty("bpmChangeMap", fw::Value::parse(R"([{"stepTime":4,"songTime":10,"bpm":90}])")));
  EXPECT_EQ(Conductor::bpmChangeMap, (std::vector<BpmChangeEvent>{{4, 10, 90}}));
  // An entry lacking songTime and bpm makes the whole assignment fail, and the one-entry map set
  // above stays.
  EXPECT_FALSE(fields.setProperty("bpmChangeMap", fw::Value::parse(R"([{"stepTime":4}])")));
  EXPECT_EQ(Conductor::bpmChangeMap.size(), 1u);
  bool found = true;
  fields.getProperty("nope", &found);
  EXPECT_FALSE(found);
  EXPECT_TRUE(Conductor::callByName("changeBPM", {fw::Value(120)}));
  EXPECT_DOUBLE_EQ(Conductor::crochet, 500);
  EXPECT_FALSE(Conductor::callByName("changeBPM", {fw::Value("fast")}));
  EXPECT_DOUBLE_EQ(Conductor::crochet, 500);
  // Statics outlive the test, so the odd position and map must not leak into whichever test runs
  // next.
  Conductor::songPosition = 0;
  Conductor::bpmChangeMap.clear();
  Conductor::changeBPM(100);
}
