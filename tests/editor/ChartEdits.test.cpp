// The chart edits on chart data alone, with no screen: notes, sustains, sections and section tempo changes.
#include "editor/ChartEdits.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/EditorCharts.h"

namespace {

using testsupport::note;
using testsupport::sectionWith;

// A chart at 150 BPM: 100 ms steps, 1600 ms sections of 16 steps.
constexpr double STEP = 100;

class ChartEditsTest : public ::testing::Test {
 protected:
  fw::Value chart = fw::Value::object();
  ChartEdits edits{chart};

  void SetUp() override {
    chart["bpm"] = 150;
    chart["notes"] = fw::Value::array();
  }
  void withSections(std::vector<fw::Value> sections) {
    for (auto& s : sections) chart["notes"].push_back(std::move(s));
  }
  fw::Value& notesOf(int sec) { return chart["notes"][sec]["sectionNotes"]; }
};

TEST_F(ChartEditsTest, AddNoteAppendsTheEntryAndSelectsIt) {
  withSections({sectionWith(fw::Value::array({note(0, 1)}))});
  edits.addNote(0, 400, 6, 200.0);
  EXPECT_EQ(notesOf(0), fw::Value::array({note(0, 1), note(400, 6, 200)}));
  ASSERT_NE(edits.selectedNote(), nullptr);
  EXPECT_EQ(*edits.selectedNote(), note(400, 6, 200));
  EXPECT_TRUE(edits.dirty());

  // A section with a broken note list gets a fresh one; a missing section is left alone.
  chart["notes"][0]["sectionNotes"] = "broken";
  edits.addNote(0, 100, 2);
  EXPECT_EQ(notesOf(0), fw::Value::array({note(100, 2)}));
  edits.markSaved();
  edits.addNote(5, 100, 2);
  EXPECT_EQ(edits.sectionCount(), 1);
  EXPECT_FALSE(edits.dirty());
}

TEST_F(ChartEditsTest, DeleteNoteRemovesEveryMatchAndKeepsTheSelectionOnItsNote) {
  withSections({sectionWith(fw::Value::array({note(0, 1), note(100, 2), note(0, 1), note(300, 3)}))});
  edits.selectNote(0, 300, 3);
  edits.deleteNote(0, 0, 1);
  EXPECT_EQ(notesOf(0), fw::Value::array({note(100, 2), note(300, 3)}));
  ASSERT_NE(edits.selectedNote(), nullptr);
  EXPECT_EQ(*edits.selectedNote(), note(300, 3));

  edits.deleteNote(0, 300, 3);
  EXPECT_EQ(edits.selectedNote(), nullptr);
  // Nothing at that time and lane: nothing changes, not even the flag.
  edits.markSaved();
  edits.deleteNote(0, 100, 5);
  EXPECT_EQ(notesOf(0), fw::Value::array({note(100, 2)}));
  EXPECT_FALSE(edits.dirty());
}

TEST_F(ChartEditsTest, SustainChangesApplyToTheSelectedNoteOnly) {
  withSections({sectionWith(fw::Value::array({note(0, 1, 200), fw::Value::array({100, 2})}))});
  EXPECT_EQ(edits.changeSustain(STEP), nullptr);  // nothing selected
  EXPECT_FALSE(edits.dirty());

  edits.selectNote(0, 0, 1);
  edits.changeSustain(STEP);
  EXPECT_EQ(notesOf(0)[0][2], 300.0);
  edits.changeSustain(-10 * STEP);  // never below 0
  EXPECT_EQ(notesOf(0)[0][2], 0.0);

  // A two-value entry: stepping leaves it as it is, setting gives it a sustain.
  edits.selectNote(0, 100, 2);
  edits.changeSustain(STEP);
  EXPECT_EQ(notesOf(0)[1].size(), 2u);
  edits.setSustain(250);
  EXPECT_EQ(notesOf(0)[1], note(100, 2, 250));
}

TEST_F(ChartEditsTest, CopySectionCopiesNotesForwardBySectionLengths) {
  withSections({sectionWith(fw::Value::array({note(0, 1, 50), fw::Value::array({400, 5}), "junk"})),
                sectionWith(fw::Value::array({note(1700, 0)})), sectionWith(fw::Value::array())});
  ASSERT_TRUE(edits.copySection(1, 1, STEP));
  EXPECT_EQ(notesOf(1), fw::Value::array({note(1700, 0), note(1600, 1, 50), note(2000, 5, 0)}));
  EXPECT_TRUE(edits.dirty());

  // Two sections back from section 2 (the target is never before sectionNum).
  ASSERT_TRUE(edits.copySection(0, 2, STEP));
  EXPECT_EQ(notesOf(2), fw::Value::array({note(3200, 1, 50), note(3600, 5, 0)}));

  // No source or no target: nothing is copied.
  edits.markSaved();
  const fw::Value before = chart;
  EXPECT_FALSE(edits.copySection(1, 4, STEP));
  EXPECT_FALSE(edits.copySection(5, 1, STEP));
  EXPECT_EQ(chart, before);
  EXPECT_FALSE(edits.dirty());
}

TEST_F(ChartEditsTest, ClearSectionEmptiesOnlyThatSection) {
  withSections({sectionWith(fw::Value::array({note(0, 1)})), sectionWith(fw::Value::array({note(1600, 2)}))});
  edits.selectNote(0, 0, 1);
  edits.clearSection(1);
  EXPECT_EQ(notesOf(0), fw::Value::array({note(0, 1)}));
  EXPECT_EQ(notesOf(1), fw::Value::array());
  EXPECT_NE(edits.selectedNote(), nullptr);  // a selection elsewhere stays

  edits.clearSection(0);
  EXPECT_EQ(edits.selectedNote(), nullptr);
  EXPECT_EQ(edits.getNotes(), fw::Value::array({fw::Value::array(), fw::Value::array()}));
}

TEST_F(ChartEditsTest, SectionTempoChangesMoveTheLaterSections) {
  struct Case {
    const char* name;
    fw::Value bpm;
    bool changeBPM;
    double startOfThird;  // ms
  };
  const Case cases[] = {
      {"doubled tempo", 300, true, 1600 + 800},    {"not switched on", 300, false, 1600 + 1600},
      {"zero tempo", 0, true, 1600 + 1600},        {"too fast", 6000, true, 1600 + 1600},
      {"not a number", "fast", true, 1600 + 1600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chart["notes"] = fw::Value::array(
        {sectionWith(fw::Value::array()), sectionWith(fw::Value::array()), sectionWith(fw::Value::array())});
    ASSERT_TRUE(edits.setSectionValue(1, "bpm", c.bpm));
    ASSERT_TRUE(edits.setSectionValue(1, "changeBPM", c.changeBPM));
    EXPECT_DOUBLE_EQ(edits.sectionStartTime(1, 150), 1600);
    EXPECT_DOUBLE_EQ(edits.sectionStartTime(2, 150), c.startOfThird);
  }
  edits.markSaved();
  EXPECT_FALSE(edits.setSectionValue(3, "bpm", 300));
  EXPECT_EQ(edits.sectionCount(), 3);
  EXPECT_FALSE(edits.dirty());

  // A chart without a usable tempo of its own counts from the fallback.
  chart["bpm"] = 0;
  EXPECT_DOUBLE_EQ(edits.sectionStartTime(1, 300), 800);
}

TEST_F(ChartEditsTest, AddSectionFollowsTheChartTempo) {
  edits.addSection(32);
  ASSERT_EQ(edits.sectionCount(), 1);
  const fw::Value& sec = chart["notes"][0];
  EXPECT_EQ(sec["lengthInSteps"], 32);
  EXPECT_EQ(sec["bpm"], 150);
  EXPECT_EQ(sec["mustHitSection"], true);
  EXPECT_EQ(sec["sectionNotes"], fw::Value::array());
  EXPECT_TRUE(edits.dirty());
}

TEST_F(ChartEditsTest, SwapSectionSwapsThePlayersLanes) {
  withSections({sectionWith(fw::Value::array({note(0, 0), note(100, 5), note(200, 9), note(300, 3.5)}))});
  ASSERT_TRUE(edits.swapSection(0));
  EXPECT_EQ(notesOf(0), fw::Value::array({note(0, 4), note(100, 1), note(200, 9), note(300, 7)}));
  EXPECT_FALSE(edits.swapSection(1));
}

TEST_F(ChartEditsTest, ShiftNotesMovesNotesAcrossSections) {
  withSections({sectionWith(fw::Value::array({note(0, 1), note(1500, 2)}))});
  chart["notes"][0]["mustHitSection"] = false;
  edits.selectNote(0, 0, 1);
  edits.shiftNotes(0, 1, 0, 150);  // one step: the second note passes the end
  ASSERT_EQ(edits.sectionCount(), 2);
  EXPECT_EQ(notesOf(0), fw::Value::array({note(100, 1)}));
  EXPECT_EQ(notesOf(1), fw::Value::array({note(1600, 2)}));
  EXPECT_EQ(chart["notes"][0]["mustHitSection"], false);  // the section keeps its own keys
  EXPECT_EQ(edits.selectedNote(), nullptr);

  edits.shiftNotes(1, 0, 0, 150);  // one measure: a section in front
  ASSERT_EQ(edits.sectionCount(), 3);
  EXPECT_EQ(notesOf(0), fw::Value::array());
  EXPECT_EQ(notesOf(1), fw::Value::array({note(1700, 1)}));
  EXPECT_EQ(notesOf(2), fw::Value::array({note(3200, 2)}));

  // A section's end comes from its own length: half a section ends at 800 ms.
  chart["notes"] = fw::Value::array({sectionWith(fw::Value::array({note(700, 1)}), 8)});
  edits.shiftNotes(0, 1, 0, 150);
  ASSERT_EQ(edits.sectionCount(), 2);
  EXPECT_EQ(notesOf(0), fw::Value::array());
  EXPECT_EQ(notesOf(1), fw::Value::array({note(800, 1)}));
}

}  // namespace
