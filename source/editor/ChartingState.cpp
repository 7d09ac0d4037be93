// The chart editor's set-up and teardown, and its chart edits, which work on the data through ChartEdits and
// then redraw. The tabs, the grid with playback and the files live in ChartingStatePanels, ChartingStateGrid
// and ChartingStateFiles.
#include "editor/ChartingState.h"

#include <algorithm>
#include <cmath>

#include "characters/Boyfriend.h"
#include "characters/Character.h"
#include "core/Conductor.h"
#include "characters/HealthIcon.h"
#include "gameplay/PlayStateShared.h"
#include "framework/G.h"
#include "framework/Trace.h"
#include "framework/ui/TabMenu.h"

namespace {

// The chart used when none is loaded. Its validScore is false, whereas parseJSONshit sets it to
// true on charts it reads.
fw::Value defaultChart() {
  fw::Value s = fw::Value::object();
  s["song"] = "Test";
  s["notes"] = fw::Value::array();
  s["bpm"] = 150;
  s["needsVoices"] = true;
  s["player1"] = "bf";
  s["player2"] = "dad";
  s["gfVersion"] = "gf";
  s["noteStyle"] = "normal";
  s["stage"] = "stage";
  s["speed"] = 1;
  s["validScore"] = false;
  return s;
}

}  // namespace

// edits_ is bound to the shared chart object itself, not to a copy, so each edit is at once
// visible to other code that reads PlayStateShared::SONG.
ChartingState::ChartingState() : edits_(PlayStateShared::SONG) {}
ChartingState::~ChartingState() = default;

fw::Value& ChartingState::song() const { return edits_.chart(); }
fw::Value* ChartingState::section(int index) const { return edits_.section(index); }
int ChartingState::sectionCount() const { return edits_.sectionCount(); }
int ChartingState::drawLength(const fw::Value& sec) { return ChartEdits::drawLength(sec); }
fw::Value* ChartingState::selectedNote() const { return edits_.selectedNote(); }

// ---- set-up ----

void ChartingState::create() {
  // Assigning a new value into the same object keeps the reference held by edits_ valid.
  if (PlayStateShared::SONG.is_null() || !PlayStateShared::SONG.is_object()) PlayStateShared::SONG = defaultChart();
  // A missing or mistyped list would leave addSection below nothing to append to.
  if (!song()["notes"].is_array()) song()["notes"] = fw::Value::array();
  // A chart shorter than the last one shown opens at its last section.
  curSection = std::clamp(lastSection, 0, std::max(0, sectionCount() - 1));

  // Eight lanes by sixteen steps of 40 pixels: 320 wide and 640 high.
  gridBG = std::make_shared<fw::GridOverlay>(GRID_SIZE, GRID_SIZE, GRID_SIZE * 8, GRID_SIZE * 16);
  add(gridBG);

  snapBG = std::make_shared<fw::Sprite>(60, 10);
  snapBG->makeGraphic(120, 100, fw::color::BLACK);
  snapBG->scrollFactor.set(0, 0);
  snapBG->setAlpha(0.3f);
  snapText = std::make_shared<fw::Text>(
      60, 10, 0,
      "Snap: 1/" + std::to_string(snap) + " (Press Control to unsnap the cursor)\nAdd Notes: 1-8 (or click)\n", 14);
  snapText->scrollFactor.set(0, 0);

  gridBlackLine = std::make_shared<fw::Sprite>(gridBG->x + gridBG->width / 2);
  gridBlackLine->makeGraphic(2, static_cast<int>(gridBG->height), fw::color::BLACK);
  add(gridBlackLine);

  curRenderedNotes = std::make_shared<fw::Group<GridNote>>();
  curRenderedSustains = std::make_shared<fw::Group<fw::Sprite>>();

  fw::G::mouse.visible = true;
  fw::G::save.bind("bopple", "gorblefinch42");

  // Set ahead of the grid and song calls below, since tempoFallback returns it whenever the chart
  // has no usable bpm.
  tempBpm = Song::validTempo(song()).value_or(150);
  // In a chart without sections this creates the one that curSection 0 refers to.
  addSection();
  edits_.markSaved();  // the section every opening appends is no edit: it must not overwrite the autosave
  updateGrid();
  loadSong(Song::string(song(), "song").value_or(""));
  Conductor::changeBPM(tempBpm);
  Conductor::mapBPMChanges(song());

  leftIcon = std::make_shared<HealthIcon>(Song::string(song(), "player1").value_or("bf"));
  rightIcon = std::make_shared<HealthIcon>(Song::string(song(), "player2").value_or("dad"));
  for (auto& icon : {leftIcon, rightIcon}) {
    icon->scrollFactor.set(1, 1);
    icon->setGraphicSize(0, 45);
    icon->updateHitbox();
    add(icon);
  }
  leftIcon->setPosition(0, -100);
  rightIcon->setPosition(gridBG->width / 2, -100);

  bpmTxt = std::make_shared<fw::Text>(1000, 50, 0, "", 16);
  bpmTxt->scrollFactor.set(0, 0);
  add(bpmTxt);

  strumLine = std::make_shared<fw::Sprite>(0, 50);
  strumLine->makeGraphic(fw::G::width / 2, 4);
  add(strumLine);

  dummyArrow = std::make_shared<fw::Sprite>();
  dummyArrow->makeGraphic(GRID_SIZE, GRID_SIZE);
  add(dummyArrow);

  UI_box = std::make_shared<fw::ui::TabMenu>(
      std::vector<fw::ui::TabDef>{
          {"Song", "Song Data"}, {"Section", "Section Data"}, {"Note", "Note Data"}, {"Assets", "Assets"}},
      true);
  UI_box->setPosition(static_cast<float>(fw::G::width) / 2, 20);
  UI_box->resize(300, 400);
  add(UI_box);

  player1 = std::make_shared<Boyfriend>(0, 0, "bf");
  player2 = std::make_shared<Character>(0, 0, "dad");

  addSongUI();
  addSectionUI();
  addNoteUI();

  add(curRenderedNotes);
  add(curRenderedSustains);
  add(snapBG);
  add(snapText);

  MusicBeatState::create();
}

void ChartingState::destroy() {
  // Must come before the base class teardown, while the screen is still whole. As create() clears
  // the flag after its own addSection, merely opening and leaving the editor writes nothing here.
  if (dirty()) autosaveSong();
  // The music hangs on the global sound object and can outlast this screen, so its callback is
  // cleared lest it call into a destroyed state.
  if (fw::G::sound.music) fw::G::sound.music->onComplete = nullptr;
  MusicBeatState::destroy();
}

// ---- editing ----

void ChartingState::addNote(const fw::Ref<GridNote>& n) {
  // Without this check the grid and note tab would be refreshed although edits_ has nothing to add
  // to.
  if (!section(curSection)) return;
  if (n) {
    edits_.addNote(curSection, n->strumTime, n->lane, n->sustainLength);
  } else {
    // The cursor's height gives a time within the section, so the section's start is added to get
    // the song time that entries store.
    const double time = getStrumTime(dummyArrow->y) + sectionStartTime();
    // With 40-pixel cells, a mouse x of 130 falls in lane 3.
    const int lane = static_cast<int>(std::floor(fw::G::mouse.x() / GRID_SIZE));
    edits_.addNote(curSection, time, lane, 0);
  }
  updateGrid();
  updateNoteUI();
}

void ChartingState::deleteNote(const fw::Ref<GridNote>& note) {
  lastNote = note;
  // Uses the full lane 0 to 7 carried by GridNote. The direction alone is lane mod 4, so lanes 2
  // and 6 would be confused. note must not be null.
  edits_.deleteNote(curSection, note->strumTime, note->lane);
  updateGrid();
}

void ChartingState::selectNote(const fw::Ref<GridNote>& note) {
  edits_.selectNote(curSection, note->strumTime, note->lane);
  updateGrid();
  updateNoteUI();
}

void ChartingState::changeNoteSustain(double value) {
  // The stepper takes its value from the entry, not from the requested change, so it shows 0 when
  // the sustain was held there. With nothing selected it is left alone.
  if (const fw::Value* sel = edits_.changeSustain(value)) stepperSusLength->setValue(ChartEdits::sustainOf(*sel));
  updateGrid();
}

// Unlike the edits around it, this does not redraw; the caller has to call updateGrid, as create()
// does.
void ChartingState::addSection(int lengthInSteps) { edits_.addSection(lengthInSteps); }

fw::Value ChartingState::newSection(int lengthInSteps, bool mustHitSection, bool altAnim) const {
  return edits_.newSection(lengthInSteps, mustHitSection, altAnim);
}

void ChartingState::copySection(int sectionNum) {
  // The offset is worked out with Conductor's current step length, and the grid is redrawn only if
  // both sections existed.
  if (edits_.copySection(curSection, sectionNum, Conductor::stepCrochet)) updateGrid();
}

void ChartingState::clearSection() {
  edits_.clearSection(curSection);
  updateGrid();
}

void ChartingState::clearSong() {
  edits_.clearSong();
  updateGrid();
}

void ChartingState::resetChart() {
  edits_.clearNotes();
  resetSection(true);
}

void ChartingState::swapSection() {
  if (edits_.swapSection(curSection)) updateGrid();
}

void ChartingState::shiftNotes(int measure, int step, int ms) {
  // tempoFallback lets the shift work on a chart whose own bpm is unusable.
  edits_.shiftNotes(measure, step, ms, tempoFallback());
  if (curSection >= sectionCount()) curSection = std::max(0, sectionCount() - 1);
  // Any section may now hold other notes and the selection is gone, so both tabs are refreshed
  // along with the grid.
  updateGrid();
  updateSectionUI();
  updateNoteUI();
}

double ChartingState::sectionStartTime() const { return edits_.sectionStartTime(curSection, tempoFallback()); }
double ChartingState::stepStartTime(int step) const { return edits_.stepStartTime(step); }
fw::Value ChartingState::getNotes() const { return edits_.getNotes(); }
