// The chart editor on a headless game with the content pack: grid clicks, keys, sections, tabs, autosave,
// saving and loading.
#include "editor/ChartingState.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/Conductor.h"
#include "core/Paths.h"
#include "framework/G.h"
#include "framework/Mods.h"
#include "framework/Notice.h"
#include "gameplay/PlayState.h"
#include "support/ContentPack.h"
#include "support/EditorCharts.h"
#include "support/HeadlessGame.h"
#include "support/TempDir.h"
#include "platform/Files.h"

namespace {

using platform::EventType;

using testsupport::note;
using testsupport::sectionWith;

// A chart at 150 BPM (100 ms steps, 1600 ms sections) with the given sections.
fw::Value chartWith(std::vector<fw::Value> sections) {
  fw::Value c = fw::Value::object();
  c["song"] = "Test";
  c["notes"] = fw::Value::array();
  for (auto& s : sections) c["notes"].push_back(std::move(s));
  c["bpm"] = 150;
  c["needsVoices"] = true;
  c["speed"] = 1;
  c["player1"] = "bf";
  c["player2"] = "dad";
  c["gfVersion"] = "gf";
  c["noteStyle"] = "normal";
  c["stage"] = "stage";
  c["validScore"] = true;
  return c;
}

// Fixture that runs a real editor inside a headless game. The chart under edit is the static
// PlayState::SONG, so tests read the results there, and TearDown has to put back the statics that
// open() and the tests change.
class ChartingStateTest : public testsupport::ContentTest {
 protected:
  std::unique_ptr<testsupport::HeadlessGame> hg;
  // Shared ownership keeps the editor object alive after the game has switched away from it, so a
  // test can still compare it with its successor.
  std::shared_ptr<ChartingState> ed;

  // The statics are set before the game exists because the editor picks up its chart and section
  // while opening. The steps let the game switch to the new state. A failing ASSERT here returns
  // from open() only, not from the test that called it.
  void open(fw::Value chart, int lastSection = 0) {
    ChartingState::lastSection = lastSection;
    Paths::setCurrentLevel("week1");  // as the play screen leaves it: the note atlas is in the shared library
    PlayState::SONG = std::move(chart);
    hg = std::make_unique<testsupport::HeadlessGame>([this] { return ed = std::make_shared<ChartingState>(); });
    hg->steps(3);
    ASSERT_TRUE(ed);
  }
  // Switching to an empty state comes first, so the editor is left while its game still runs,
  // since leaving writes the autosave. Only then is the game destroyed and the shared state reset.
  // Some tests reset hg or call this method themselves, so a null hg must be accepted.
  void TearDown() override {
    if (hg) {
      fw::G::switchState(std::make_shared<fw::State>());
      hg->steps(1);
    }
    hg.reset();
    PlayStateShared::reset();
    Paths::currentLevel.reset();
    ChartingState::lastSection = 0;
    // Tests replace this with lambdas that capture their local variables by reference, which must
    // not be called after the test has ended.
    ChartingState::saveDialog = platform::saveFileDialog;
    fw::Notice::clear();
  }
  // Returns a live reference into the shared chart. Call it again after an edit instead of keeping
  // the result, since an edit may replace the array.
  fw::Value& notesOf(int sec) { return PlayState::SONG["notes"][sec]["sectionNotes"]; }

  // Takes screen coordinates and just queues the event; the editor sees it in the next step.
  void mouse(EventType type, float sx, float sy) {
    platform::Event e;
    e.type = type;
    e.x = sx;
    e.y = sy;
    hg->game->pushEvent(e);
  }
  // A click at a world point of the grid: move there (the dummy arrow follows), then press and release.
  void clickWorld(float wx, float wy) {
    // World minus scroll gives the screen position. The scroll is copied once, so press and
    // release land on the same screen point even if the camera moves between the frames.
    const fw::Point scroll = fw::G::camera->scroll;
    mouse(EventType::MouseMove, wx - scroll.x, wy - scroll.y);
    hg->steps(1);
    mouse(EventType::MouseDown, wx - scroll.x, wy - scroll.y);
    hg->steps(1);
    mouse(EventType::MouseUp, wx - scroll.x, wy - scroll.y);
    hg->steps(1);
  }
  // For the UI, whose place is given in screen coordinates, so no scroll is subtracted. Move and
  // press arrive in the same frame.
  void clickScreen(float sx, float sy) {
    mouse(EventType::MouseMove, sx, sy);
    mouse(EventType::MouseDown, sx, sy);
    hg->steps(1);
    mouse(EventType::MouseUp, sx, sy);
    hg->steps(1);
  }
  // The text is queued behind the key press and before the step, so a focused field gets both in
  // one frame, as with real typing. Without text, only the key events are sent.
  void tap(fw::Key key, const std::string& text = "") {
    hg->key(EventType::KeyDown, key);
    if (!text.empty()) {
      platform::Event e;
      e.type = EventType::TextInput;
      e.text = text;
      hg->game->pushEvent(e);
    }
    hg->steps(1);
    hg->key(EventType::KeyUp, key);
    hg->steps(1);
  }
  // The held key goes down before the tap and comes up after it, so the editor sees it pressed for
  // the whole tap.
  void chord(fw::Key held, fw::Key key) {
    hg->key(EventType::KeyDown, held);
    tap(key);
    hg->key(EventType::KeyUp, held);
    hg->steps(1);
  }
  std::string storedAutosave() {
    // A second Save object starts empty, so what it holds after bind comes from storage and not
    // from the memory of the editor's own save. A missing or non-text entry gives "", which
    // Value::parse then rejects in the calling test.
    fw::Save other;
    other.bind("bopple", "gorblefinch42");
    return other.data.contains("autosave") && other.data["autosave"].is_string()
               ? other.data["autosave"].get<std::string>()
               : "";
  }
};

}  // namespace

TEST_F(ChartingStateTest, WithNoChartItOpensTheTestChartWithOneEmptySection) {
  open(nullptr);
  const fw::Value& s = PlayState::SONG;
  EXPECT_EQ(s["song"], "Test");
  EXPECT_EQ(s["bpm"], 150);
  // An empty section is appended on opening: here none becomes one, while a chart opened with one
  // section has two.
  ASSERT_EQ(s["notes"].size(), 1u);
  EXPECT_EQ(s["notes"][0]["lengthInSteps"], 16);
  EXPECT_TRUE(s["notes"][0]["sectionNotes"].empty());
  // 16 steps of 40 pixels each.
  EXPECT_EQ(ed->gridBG->height, 640);
  // A beat at 150 BPM lasts 60000 / 150 = 400 ms, and a step is a quarter of it.
  EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 100);
}

TEST_F(ChartingStateTest, AClickAddsANoteAtTheCellsTimeAndLaneAndAClickOnItRemovesIt) {
  open(chartWith({sectionWith(fw::Value::array())}));
  // Cells are 40 pixels wide and high. x 205 falls in column 5 and y 125 in row 3, and row 3 at
  // 100 ms a step is 300 ms.
  clickWorld(5 * 40 + 5, 3 * 40 + 5);
  ASSERT_EQ(notesOf(0).size(), 1u);
  EXPECT_EQ(notesOf(0)[0], note(300, 5, 0));
  EXPECT_EQ(ed->curRenderedNotes->length(), 1);
  // Another pixel of the same cell, at 220, 140: a click finds the note by its cell, not by the
  // exact point of the first click.
  clickWorld(5 * 40 + 20, 3 * 40 + 20);
  EXPECT_TRUE(notesOf(0).empty());
}

TEST_F(ChartingStateTest, TheGridsEdgesAreOutside) {
  open(chartWith({sectionWith(fw::Value::array())}));
  clickWorld(0, 100);    // exactly on the grid's x
  clickWorld(100, 0);    // exactly on its y
  // Eight lanes of 40 pixels end at x 320. That edge is outside as well, otherwise the click would
  // make a note in a ninth lane.
  clickWorld(320, 100);  // its right edge
  EXPECT_TRUE(notesOf(0).empty());
}

TEST_F(ChartingStateTest, SameTimeNotesInOtherLanesStayAndUndoRestoresTheExactEntry) {
  open(chartWith({sectionWith(fw::Value::array({note(300, 1, 0), note(300, 5, 250)}))}));
  // Both notes are at 300 ms, so the removal has to match the lane as well as the time.
  clickWorld(5 * 40 + 10, 3 * 40 + 10);
  ASSERT_EQ(notesOf(0).size(), 1u);
  EXPECT_EQ(notesOf(0)[0], note(300, 1, 0));
  chord(fw::Key::CONTROL, fw::Key::Z);
  ASSERT_EQ(notesOf(0).size(), 2u);
  // The sustain of 250 must come back too. Adding a new note by its time and lane alone would
  // bring back a sustain of 0.
  EXPECT_EQ(notesOf(0)[1], note(300, 5, 250));
}

TEST_F(ChartingStateTest, ControlClickSelectsAndEAndQChangeTheSustainNeverBelowZero) {
  open(chartWith({sectionWith(fw::Value::array({note(300, 2, 0)}))}));
  // With CONTROL held, a click on a note selects it instead of removing it. The key is released
  // before E and Q so that they arrive as plain keys.
  hg->key(EventType::KeyDown, fw::Key::CONTROL);
  clickWorld(2 * 40 + 10, 3 * 40 + 10);
  hg->key(EventType::KeyUp, fw::Key::CONTROL);
  hg->steps(1);
  ASSERT_EQ(notesOf(0).size(), 1u);
  tap(fw::Key::E);
  tap(fw::Key::E);
  EXPECT_EQ(notesOf(0)[0][2], 200);
  // Each press is one step of 100 ms: 200 goes to 100, then 0, and the third press leaves it at 0.
  for (int i = 0; i < 3; ++i) tap(fw::Key::Q);
  EXPECT_EQ(notesOf(0)[0][2], 0);
}

TEST_F(ChartingStateTest, TypingInTheSongNameActsOnNoEditorKey) {
  open(chartWith({sectionWith(fw::Value::array({note(0, 0, 0)}))}));
  clickScreen(640 + 15, 20 + 24 + 15);  // the song-name field of the Song tab
  ASSERT_TRUE(ed->typingShit->hasFocus());
  // Outside a text field these keys act on the editor: W moves the music, E lengthens a sustain
  // and TWO places a note. The typed texts are added to the existing name "Test".
  const std::pair<fw::Key, const char*> keys[] = {{fw::Key::W, "W"}, {fw::Key::E, "e"},     {fw::Key::E, "e"},
                                                  {fw::Key::K, "k"}, {fw::Key::SPACE, " "}, {fw::Key::TWO, "2"}};
  for (auto [k, t] : keys) tap(k, t);
  // With the field focused, ENTER just ends the typing. Without focus it would hand the chart to
  // the play screen.
  tap(fw::Key::ENTER);
  EXPECT_FALSE(ed->typingShit->hasFocus());
  EXPECT_EQ(PlayState::SONG["song"], "TestWeek 2");
  EXPECT_EQ(notesOf(0), fw::Value::array({note(0, 0, 0)}));
  EXPECT_EQ(ed->curSection, 0);
  EXPECT_FALSE(fw::G::sound.music && fw::G::sound.music->playing());
  EXPECT_EQ(fw::G::state, ed);  // ENTER did not leave
}

TEST_F(ChartingStateTest, DigitKeysAddAtTheSongPositionOrDeleteUnderTheStrumLine) {
  open(chartWith({sectionWith(fw::Value::array())}));
  // The digit is one above the lane, so SIX means lane 5 and TWO means lane 1.
  tap(fw::Key::SIX);
  ASSERT_EQ(notesOf(0).size(), 1u);
  EXPECT_EQ(notesOf(0)[0][1], 5);
  tap(fw::Key::TWO);  // another lane: added beside it
  EXPECT_EQ(notesOf(0).size(), 2u);
  // The music has not moved since the first press, so this press meets the note at the same time
  // and removes it.
  tap(fw::Key::SIX);  // the key of lane 5 under the strum line: that note goes, nothing is added
  ASSERT_EQ(notesOf(0).size(), 1u);
  EXPECT_EQ(notesOf(0)[0][1], 1);
}

TEST_F(ChartingStateTest, ChangesAreAutosavedWithinHalfASecondAndOnLeaving) {
  open(chartWith({sectionWith(fw::Value::array({note(300, 1, 0), note(600, 2, 0)}))}));
  clickWorld(1 * 40 + 10, 3 * 40 + 10);
  // A step is 1/120 of a second, so this is the half second within which the change must be
  // stored.
  hg->steps(60);
  fw::Value saved = fw::Value::parse(storedAutosave());
  EXPECT_EQ(saved["song"]["notes"][0]["sectionNotes"], fw::Value::array({note(600, 2, 0)}));

  // Lane 2 becomes 6. The editor is left after a single frame, long before the half second is
  // over, so the save must come from leaving.
  ed->swapSection();
  fw::G::switchState(std::make_shared<fw::State>());
  hg->steps(1);
  saved = fw::Value::parse(storedAutosave());
  EXPECT_EQ(saved["song"]["notes"][0]["sectionNotes"], fw::Value::array({note(600, 6, 0)}));
}

TEST_F(ChartingStateTest, CopyClearAndSwapWorkOnTheShownSection) {
  open(
      chartWith({sectionWith(fw::Value::array({note(100, 0, 0), note(200, 6, 50)})), sectionWith(fw::Value::array())}));
  ed->copySection(1);  // section 0 shown: copied into section 1, one section later
  EXPECT_EQ(notesOf(1), fw::Value::array({note(1700, 0, 0), note(1800, 6, 50)}));
  // Source and target are the same section here. Its two notes are appended once, giving four; the
  // copies must not be copied again while the list grows.
  ed->copySection(0);
  EXPECT_EQ(notesOf(0).size(), 4u);
  ed->copySection(40);  // no section 40: nothing
  ed->copySection(-5);
  // Neither call has both a source and a target section, so the notes stay as they were.
  EXPECT_EQ(notesOf(0).size(), 4u);

  // Lanes 0 to 3 and 4 to 7 trade places, so 6 becomes 2, and a second swap restores it.
  ed->swapSection();
  EXPECT_EQ(notesOf(0)[1], note(200, 2, 50));
  ed->swapSection();
  EXPECT_EQ(notesOf(0)[1], note(200, 6, 50));
  ed->clearSection();
  EXPECT_TRUE(notesOf(0).empty());
  EXPECT_EQ(notesOf(1).size(), 2u);
}

// Lanes no grid column has, however large, are drawn nowhere and left as they are (no int overflow).
TEST_F(ChartingStateTest, LanesOutsideTheGridAreLeftAlone) {
  open(chartWith({sectionWith(fw::Value::array(
      {note(0, 1), fw::Value::array({100, 1e300, 0}), fw::Value::array({200, -1e300, 0}), note(300, 9)}))}));
  // Lane 1 is the one lane here within the eight columns. The range has to be tested on the
  // double, because converting 1e300 to int is undefined behaviour in C++.
  EXPECT_EQ(ed->curRenderedNotes->length(), 1);
  ed->swapSection();
  EXPECT_EQ(notesOf(0)[0], note(0, 5));
  EXPECT_EQ(notesOf(0)[1][1], 1e300);
  EXPECT_EQ(notesOf(0)[2][1], -1e300);
  EXPECT_EQ(notesOf(0)[3], note(300, 9));
}

TEST_F(ChartingStateTest, SectionKeysMoveWithinTheChart) {
  open(chartWith({sectionWith(fw::Value::array()), sectionWith(fw::Value::array())}));
  // Three sections with the one appended on opening.
  tap(fw::Key::RIGHT);
  EXPECT_EQ(ed->curSection, 1);
  tap(fw::Key::LEFT);
  // The second press finds section 0 already shown and must not go to -1.
  tap(fw::Key::LEFT);
  EXPECT_EQ(ed->curSection, 0);
  tap(fw::Key::TAB);
  EXPECT_EQ(ed->UI_box->selectedTab(), 1);
  hg->key(EventType::KeyDown, fw::Key::SHIFT);
  // SHIFT reverses the direction: from tab 1 to 0, and from 0 round to 2.
  tap(fw::Key::TAB);
  tap(fw::Key::TAB);
  hg->key(EventType::KeyUp, fw::Key::SHIFT);
  hg->steps(1);
  EXPECT_EQ(ed->UI_box->selectedTab(), 2);  // Song back to Note, never Assets
}

TEST_F(ChartingStateTest, MustHitAndTempoChangesGoThroughTheSectionTab) {
  open(chartWith({sectionWith(fw::Value::array()), sectionWith(fw::Value::array())}));
  ed->changeSection(1);
  // Setting the widget and telling the editor are two acts here. The test calls getEvent by hand
  // with the widget as sender, as the UI would after a click, and the handler then takes the new
  // value.
  ed->check_mustHitSection->setChecked(false);
  ed->getEvent("click_check_box", *ed->check_mustHitSection);
  EXPECT_EQ(PlayState::SONG["notes"][1]["mustHitSection"], false);
  ed->check_changeBPM->setChecked(true);
  ed->getEvent("click_check_box", *ed->check_changeBPM);
  ed->stepperSectionBPM->setValue(0.5);  // the minimum is 1: a 0 tempo would stop the clock
  ed->getEvent("change_numeric_stepper", *ed->stepperSectionBPM);
  EXPECT_EQ(PlayState::SONG["notes"][1]["bpm"], 1);
  ed->stepperSectionBPM->setValue(300);
  ed->getEvent("change_numeric_stepper", *ed->stepperSectionBPM);
  // The shown section now has its own tempo switched on: 60000 / 300 / 4 = 50 ms a step.
  EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 50);

  // A length of 2 is raised to 4, and both the stepper and the chart must show the raised value,
  // or the tab and the data would disagree.
  ed->stepperLength->setValue(2);
  ed->getEvent("change_numeric_stepper", *ed->stepperLength);
  EXPECT_EQ(ed->stepperLength->value(), 4);
  EXPECT_EQ(PlayState::SONG["notes"][1]["lengthInSteps"], 4);

  // The fraction is dropped, not rounded: 150.7 gives 150 and not 151.
  ed->stepperBPM->setValue(150.7);
  ed->getEvent("change_numeric_stepper", *ed->stepperBPM);
  hg->steps(1);
  EXPECT_EQ(PlayState::SONG["bpm"], 150);
}

TEST_F(ChartingStateTest, ABadSectionTempoIsIgnoredForStartTimes) {
  // Both sections ask for a tempo change but have no usable tempo, one being 0 and the other
  // lacking the key.
  fw::Value bad = sectionWith(fw::Value::array());
  bad["changeBPM"] = true;
  bad["bpm"] = 0;
  fw::Value missing = sectionWith(fw::Value::array());
  missing["changeBPM"] = true;
  missing.erase("bpm");
  open(chartWith({bad, missing, sectionWith(fw::Value::array())}));
  ed->changeSection(2);
  // Two sections of 1600 ms at the chart's 150 BPM, as if neither had asked for a change.
  EXPECT_DOUBLE_EQ(ed->sectionStartTime(), 3200);
  EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 100);
  EXPECT_EQ(PlayState::SONG["notes"][0]["bpm"], 0);  // kept in the chart as it was
}

TEST_F(ChartingStateTest, OddSectionLengthsAndALateLastSectionStayFinite) {
  // Lengths at both extremes. 0 would be a divisor of zero wherever a position is scaled by the
  // section length, and 1e9 steps would make a grid of 4e10 pixels.
  fw::Value zero = sectionWith(fw::Value::array(), 0);
  fw::Value huge = sectionWith(fw::Value::array());
  huge["lengthInSteps"] = 1e9;
  open(chartWith({zero, huge, sectionWith(fw::Value::array())}), 15);
  EXPECT_EQ(ed->curSection, 2);  // the chart's last section, not 15
  hg->steps(2);
  for (int s : {0, 1}) {
    ed->changeSection(s);
    hg->steps(1);
    EXPECT_TRUE(std::isfinite(ed->strumLine->y));
    // The drawn grid is held to at most 999 steps of 40 pixels, whatever the chart says.
    EXPECT_LE(ed->gridBG->height, 40 * 999);
  }
  // The limits apply to what is drawn. The odd length stays in the chart, so opening and browsing
  // do not alter a file's data.
  EXPECT_EQ(PlayState::SONG["notes"][0]["lengthInSteps"], 0);
}

TEST_F(ChartingStateTest, ShiftingKeepsEachSectionsKeysAndPutsNotesInTheirSections) {
  // Its own length, tempo and altAnim differ from the defaults, so a shift that rebuilt the
  // sections from scratch would be noticed.
  fw::Value fast = sectionWith(fw::Value::array({note(1700, 1, 0)}), 32);
  fast["changeBPM"] = true;
  fast["bpm"] = 300;
  fast["altAnim"] = true;
  fw::Value first = sectionWith(fw::Value::array({note(100, 0, 0), note(400, 4, 0)}));
  first["custom"] = "kept";
  open(chartWith({first, fast, sectionWith(fw::Value::array())}));
  // The arguments are measures, steps and milliseconds, added together; here just 500 ms.
  ed->shiftNotes(0, 0, 500);
  const fw::Value& notes = PlayState::SONG["notes"];
  ASSERT_GE(notes.size(), 3u);
  EXPECT_EQ(notes[0]["custom"], "kept");
  EXPECT_EQ(notes[1]["bpm"], 300);
  EXPECT_EQ(notes[1]["lengthInSteps"], 32);
  EXPECT_EQ(notes[1]["altAnim"], true);
  EXPECT_EQ(notes[0]["sectionNotes"], fw::Value::array({note(600, 0, 0), note(900, 4, 0)}));
  // Section 1 starts at 1600 and runs 32 steps at 300 BPM (1600 ms): 2200 is in it.
  EXPECT_EQ(notes[1]["sectionNotes"], fw::Value::array({note(2200, 1, 0)}));

  // 600 - 1000 would be -400, and a note's time is held at 0. The chart is read afresh below
  // because the shift may have replaced the notes array.
  ed->shiftNotes(0, 0, -1000);
  EXPECT_EQ(PlayState::SONG["notes"][0]["sectionNotes"][0], note(0, 0, 0));
}

TEST_F(ChartingStateTest, ShiftingByAMeasureAddsASectionInFront) {
  open(chartWith({sectionWith(fw::Value::array({note(100, 0, 0)}))}));
  // The note goes from 100 to 1700 ms and so out of the first section, which ends at 1600.
  ed->shiftNotes(1, 0, 0);  // 150 BPM: one measure is 1600 ms
  const fw::Value& notes = PlayState::SONG["notes"];
  EXPECT_TRUE(notes[0]["sectionNotes"].empty());
  EXPECT_EQ(notes[1]["sectionNotes"], fw::Value::array({note(1700, 0, 0)}));
}

TEST_F(ChartingStateTest, SavingGoesThroughTheDialogAndReportsTheOutcome) {
  open(nullptr);
  std::string name, data;
  platform::SaveDialogResult result = platform::SaveDialogResult::Saved;
  // Stands in for the file dialog. It captures result by reference, so changing that variable
  // later picks the outcome of the next save. It fills err on success too, which shows that the
  // text is used for the failure notice alone.
  ChartingState::saveDialog = [&](const std::string& n, const std::string& d, std::string& err) {
    name = n;
    data = d;
    err = "disk full";
    return result;
  };
  ed->saveLevel();
  // The proposed name comes from the song name "Test" in lower case.
  EXPECT_EQ(name, "test.json");
  EXPECT_EQ(fw::Notice::current(), "Saved test.json");
  const fw::Value parsed = fw::Value::parse(data);
  EXPECT_EQ(parsed.size(), 1u);
  EXPECT_TRUE(parsed.contains("song"));
  EXPECT_NE(data.find("\"bpm\":150,"), std::string::npos);
  // Searching for the separators works because no text value in this chart contains a colon or
  // comma followed by a space.
  EXPECT_EQ(data.find(": "), std::string::npos);  // compact
  EXPECT_EQ(data.find(", "), std::string::npos);

  fw::Notice::clear();
  const fw::Value before = PlayState::SONG;
  result = platform::SaveDialogResult::Failed;
  ed->saveLevel();
  EXPECT_EQ(fw::Notice::current(), "Chart save failed: disk full");
  result = platform::SaveDialogResult::Cancelled;
  // Cleared first, so an empty notice afterwards shows that cancelling reports nothing, neither
  // success nor failure.
  fw::Notice::clear();
  ed->saveLevel();
  EXPECT_EQ(fw::Notice::current(), "");
  EXPECT_EQ(PlayState::SONG, before);
}

TEST(ChartingStateFiles, NumbersAreWrittenCompactlyAndNamesSafely) {
  fw::Value c = fw::Value::object();
  // A whole number loses its ".0" in the output, while 0.1 and 1234.5678 must come out without
  // extra digits.
  c["bpm"] = 150.0;
  c["speed"] = 0.1;
  c["t"] = 1234.5678;
  c["n"] = fw::Value::array({1, true, "a b"});
  EXPECT_EQ(ChartingState::chartJson(c), R"({"song":{"bpm":150,"speed":0.1,"t":1234.5678,"n":[1,true,"a b"]}})");
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"Dad Battle", "dad battle.json"},
               {"Test", "test.json"},
               {"../x", ".._x.json"},
               {"a/b", "a_b.json"},
               {"C:x", "c_x.json"},
               {"..", "__.json"}};
  // Names are lower-cased, and a slash or colon becomes an underscore, so the name cannot lead
  // into another folder. Spaces stay. Dots stay inside a longer name, but a name that is just ".."
  // becomes "__".
  for (const Case& k : cases) EXPECT_EQ(ChartingState::proposedFileName(k.in), k.out) << k.in;
}

TEST_F(ChartingStateTest, TheAutosaveLoadsBackIntoANewEditor) {
  open(chartWith({sectionWith(fw::Value::array())}));
  clickWorld(2 * 40 + 5, 5);
  // Waits for the autosave, because loadAutosave reads the stored text and not the chart in
  // memory.
  hg->steps(60);
  ed->loadAutosave();
  // Holding the old editor keeps its memory in use, so the new one cannot get the same address and
  // the pointer comparison below means something.
  auto old = ed;
  hg->steps(2);
  // The fixture's pointer still names the old editor and has to be set to the running state by
  // hand.
  ed = std::dynamic_pointer_cast<ChartingState>(fw::G::state);
  ASSERT_TRUE(ed);
  ASSERT_NE(ed, old);
  const fw::Value& s = PlayState::SONG;
  EXPECT_EQ(s["validScore"], true);
  ASSERT_EQ(s["notes"].size(), 3u);  // the saved two, and one more appended on opening
  EXPECT_EQ(s["notes"][0]["sectionNotes"].size(), 1u);
}

TEST_F(ChartingStateTest, AFailedReloadKeepsTheChartAndSaysSo) {
  open(chartWith({sectionWith(fw::Value::array({note(0, 0, 0)}))}));
  // Three ways to fail follow: no autosave, an autosave that is not JSON, and a song without a
  // chart file.
  fw::G::save.data.erase("autosave");
  ed->loadAutosave();
  EXPECT_NE(fw::Notice::current(), "");
  fw::G::save.data["autosave"] = "not json";
  ed->loadAutosave();
  ed->loadJson("no such song");
  // The notice names the song as it is used in the path, with dashes for spaces.
  EXPECT_NE(fw::Notice::current().find("no-such-song"), std::string::npos);
  auto old = ed;
  // As many steps as a successful reload gets in the other tests, so a switch wrongly requested
  // would have happened by now.
  hg->steps(2);
  EXPECT_EQ(fw::G::state, old);
  EXPECT_EQ(PlayState::SONG["notes"][0]["sectionNotes"], fw::Value::array({note(0, 0, 0)}));
}

TEST_F(ChartingStateTest, ReloadJsonReadsTheSongsChartFile) {
  open(chartWith({sectionWith(fw::Value::array())}));
  // Depends on the content pack that is installed, so a pack without this chart skips the test
  // instead of failing it.
  if (!fw::Assets::exists(Paths::getPath("data/tutorial/tutorial.json", fw::AssetType::TEXT, std::nullopt),
                          fw::AssetType::TEXT))
    GTEST_SKIP() << "no tutorial chart in the pack";
  PlayState::SONG["song"] = "Tutorial";
  ed->loadJson("tutorial");
  auto old = ed;
  hg->steps(2);
  ed = std::dynamic_pointer_cast<ChartingState>(fw::G::state);
  ASSERT_TRUE(ed);
  ASSERT_NE(ed, old);
  EXPECT_EQ(PlayState::SONG["song"], "Tutorial");
  // The opened chart had two sections, so a larger count shows that the notes came from the file.
  EXPECT_GT(PlayState::SONG["notes"].size(), 2u);
}

TEST_F(ChartingStateTest, PlaybackRunsOnIntoANewSectionWithoutMovingTheMusic) {
  open(chartWith({sectionWith(fw::Value::array())}));
  ASSERT_TRUE(fw::G::sound.music && fw::G::sound.music->loaded()) << "the Test song's instrumental";
  ASSERT_EQ(PlayState::SONG["notes"].size(), 2u);
  // Two sections of 16 steps at 100 ms end at 3200 ms, so 3250 is already in a third one that does
  // not exist yet.
  fw::G::sound.music->setTime(3250);  // step 32, beat 8: past both sections
  hg->steps(1);
  // The editor moves on by one section per frame, so it takes two frames to catch up, and the
  // second one has to append a section.
  EXPECT_EQ(ed->curSection, 1);
  hg->steps(1);
  EXPECT_EQ(ed->curSection, 2);
  EXPECT_EQ(PlayState::SONG["notes"].size(), 3u);  // an empty section appended
  // Changing section by hand may move the music to the section's start; following the playback
  // must not, or the song would jump back.
  EXPECT_NEAR(fw::G::sound.music->time(), 3250, 20);
}

TEST_F(ChartingStateTest, HoldingWMovesBackSevenHundredMsASecond) {
  open(chartWith({sectionWith(fw::Value::array())}));
  ASSERT_TRUE(fw::G::sound.music && fw::G::sound.music->loaded());
  fw::G::sound.music->setTime(1500);
  hg->key(EventType::KeyDown, fw::Key::W);
  // 120 steps make one second: 1500 - 700 = 800 ms. The tolerance of 10 leaves room for about one
  // frame, which is nearly 6 ms.
  hg->steps(120);
  hg->key(EventType::KeyUp, fw::Key::W);
  hg->steps(1);
  EXPECT_NEAR(fw::G::sound.music->time(), 800, 10);
  EXPECT_FALSE(fw::G::sound.music->playing());
  hg->key(EventType::KeyDown, fw::Key::W);
  // One and a half seconds would go back 1050 ms, more than the 800 left.
  hg->steps(180);  // past the start: held at 0
  hg->key(EventType::KeyUp, fw::Key::W);
  hg->steps(2);
  EXPECT_GE(fw::G::sound.music->time(), 0);
}

TEST_F(ChartingStateTest, EnterKeepsTheEditorForAChartThePlayScreenCannotPlay) {
  // One song has no audio in the pack, and the other has a name that would lead out of the songs'
  // folder.
  for (const char* song : {"No Audio Song", "../../x"}) {
    fw::Value chart = chartWith({sectionWith(fw::Value::array())});
    chart["song"] = song;
    open(chart);
    hg->key(EventType::KeyDown, fw::Key::ENTER);
    hg->steps(2);
    hg->key(EventType::KeyUp, fw::Key::ENTER);
    // No switch may even be requested: the editor stays and gives the reason in a notice.
    EXPECT_FALSE(fw::G::requestedState) << song;
    EXPECT_EQ(fw::G::state, ed) << song;
    EXPECT_FALSE(fw::Notice::current().empty()) << song;
    // The next pass builds a new game, so this one is destroyed first. TearDown then finds no game
    // and just resets the statics.
    hg.reset();
  }
}

TEST_F(ChartingStateTest, EnterHandsTheEditedChartToPlayAndRemembersTheSection) {
  std::vector<fw::Value> sections(6, sectionWith(fw::Value::array()));
  open(chartWith(sections));
  for (int i = 0; i < 5; ++i) tap(fw::Key::RIGHT);
  // Six sections plus the one appended on opening, so index 5 is the last one of the test's own.
  ASSERT_EQ(ed->curSection, 5);
  clickWorld(10, 10);
  hg->key(EventType::KeyDown, fw::Key::ENTER);
  // A frame of zero length: the key is handled and the request is made, but time does not move.
  hg->game->step(0);  // the editor's frame only; the switch itself is not run here
  EXPECT_EQ(ChartingState::lastSection, 5);
  EXPECT_EQ(PlayState::SONG["notes"][5]["sectionNotes"].size(), 1u);
  EXPECT_TRUE(std::dynamic_pointer_cast<PlayState>(fw::G::requestedState));
  EXPECT_FALSE(ed->dirty());  // the autosave holds the last edit
  // Withdrawn so that no later frame opens the play screen.
  fw::G::requestedState = nullptr;
}

// The Assets tab's lists, replaced by a mod: gone from the disk after being indexed (the index still lists
// it, as when a file of the pack is deleted), empty, or one blank line. The editor opens, offers the chart's
// own value, and a chart is still chosen and saved.
TEST_F(ChartingStateTest, MissingEmptyOrBlankListsOfferTheChartsValueAndTheChartStillSaves) {
  struct Case {
    const char* name;
    std::optional<std::string> content;  // nullopt: removed after indexing
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"missing", std::nullopt, "unreadable"}, {"empty", "", "empty"}, {"blank line", "\n", "empty"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir{"brev-editor-lists"};
    // A list to be removed later is written with "x" first, because it has to exist when the mods
    // are indexed.
    for (const char* list : {"stageList", "characterList"})
      dir.write(std::string("mods/m/data/") + list + ".txt", c.content.value_or("x"));
    // Indexing has to come before the removal below, or the list would be unknown instead of
    // listed and unreadable.
    fw::Mods::init(dir.path() / "mods", {"m"});
    if (!c.content)
      for (const char* list : {"stageList", "characterList"})
        std::filesystem::remove(dir.path() / "mods/m/data" / (std::string(list) + ".txt"));
    fw::Value chart = chartWith({sectionWith(fw::Value::array({note(0, 1)}))});
    // Both values differ from those chartWith gives, so a fallback to a fixed default would show
    // up in the menus and in the saved file.
    chart["stage"] = "limo";
    chart["player2"] = "mom";
    open(std::move(chart));
    const std::string notice = fw::Notice::current();
    // The notice names the list with its reason. A list with just a blank line counts as empty,
    // since it offers no entry.
    EXPECT_NE(notice.find("data/stageList.txt (" + std::string(c.reason) + ")"), std::string::npos) << notice;
    EXPECT_NE(notice.find("data/characterList.txt (" + std::string(c.reason) + ")"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("gfVersionList"), std::string::npos) << notice;  // the others read as usual
    EXPECT_GT(ed->gfVersionDropDown->rows.size(), 1u);
    // One entry each, the chart's own value, which choosing keeps.
    for (auto& [menu, field, value] : std::vector<std::tuple<fw::Ref<fw::ui::DropDownMenu>, const char*, const char*>>{
             {ed->stageDropDown, "stage", "limo"},
             {ed->player1DropDown, "player1", "bf"},
             {ed->player2DropDown, "player2", "mom"}}) {
      // An ASSERT, because choose(0) below needs that row to exist.
      ASSERT_EQ(menu->rows.size(), 1u) << field;
      EXPECT_EQ(menu->selectedLabel(), value);
      menu->choose(0);
      EXPECT_EQ(PlayState::SONG[field], value);
    }
    hg->steps(2);
    const auto file = dir.path() / "saved" / "test.json";
    // Writes a real file, so the checks below read what reached the disk and not the string handed
    // over.
    ChartingState::saveDialog = [&](const std::string&, const std::string& data, std::string& chosen) {
      chosen = file.string();
      return platform::fs::writeAtomic(file, data, false, chosen) ? platform::SaveDialogResult::Saved
                                                                  : platform::SaveDialogResult::Failed;
    };
    // The folder is made here, before saveLevel calls the lambda, because the write needs it to
    // exist.
    std::filesystem::create_directories(file.parent_path());
    ed->saveLevel();
    const auto text = platform::fs::readFile(file);
    ASSERT_TRUE(text);
    const fw::Value saved = fw::Value::parse(*text);
    EXPECT_EQ(saved["song"]["stage"], "limo");
    EXPECT_EQ(saved["song"]["player2"], "mom");
    EXPECT_EQ(saved["song"]["notes"][0]["sectionNotes"][0][1], 1);
    fw::Mods::clear();
    // Called by hand so that the next case starts from reset statics and without the old game. The
    // framework calls it once more after the loop, which the null check on hg allows for.
    TearDown();
  }
}
