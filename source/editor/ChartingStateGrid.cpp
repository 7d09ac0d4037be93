// The chart editor per frame: the grid view of the current section, the keys and mouse on it, and playback.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "characters/Boyfriend.h"
#include "characters/Character.h"
#include "characters/HealthIcon.h"
#include "core/Conductor.h"
#include "core/LoadingState.h"
#include "core/Paths.h"
#include "core/Section.h"
#include "editor/ChartingState.h"
#include "framework/Assets.h"
#include "framework/G.h"
#include "framework/Notice.h"
#include "framework/Trace.h"
#include "gameplay/PlayStateShared.h"
#include "gameplay/PlayableChart.h"
#include "gameplay/ScreenExits.h"

namespace {

// Maps a1 to a2 and b1 to b2 along a straight line without clamping, so inputs outside the range
// land outside the result. remap(8, 0, 16, 0, 640) gives 320. a1 and b1 must differ.
double remap(double v, double a1, double b1, double a2, double b2) { return a2 + (v - a1) * (b2 - a2) / (b1 - a1); }

// A floating-point remainder that keeps the dividend's sign; a divisor of 0 gives the dividend.
double fmodKeep(double a, double b) { return b == 0 || !std::isfinite(b) ? a : std::fmod(a, b); }

bool isKey(fw::Key k, bool just = true) { return just ? fw::G::keys.justPressed(k) : fw::G::keys.pressed(k); }

}  // namespace

// ---- per frame ----

double ChartingState::instTime() const {
  // With no music loaded the time reads 0 and setInstTime does nothing, so callers need no check
  // of their own.
  return fw::G::sound.music ? static_cast<double>(fw::G::sound.music->time()) : 0.0;
}
void ChartingState::setInstTime(double ms) {
  if (fw::G::sound.music) fw::G::sound.music->setTime(static_cast<float>(ms));
}
bool ChartingState::instPlaying() const { return fw::G::sound.music && fw::G::sound.music->playing(); }
void ChartingState::pauseTracks() {
  if (fw::G::sound.music) fw::G::sound.music->pause();
  if (vocals) vocals->pause();
}

// Runs one frame in a fixed order: the step and song position are taken from the music first,
// because the note keys, the strum line and the section change below all use them. Mouse and
// command keys follow, then the labels and the autosave check.
void ChartingState::update(float elapsed) {
  updateHeads();
  snapText->setText("Snap: 1/" + std::to_string(snap) + " (" +
                    (doSnapShit ? "Control to disable" : "Snap Disabled, Control to renable") +
                    ")\nAdd Notes: 1-8 (or click)\n");
  curStep = recalculateSteps();
  // Keys typed into a text field are the field's: no editor key acts meanwhile; the mouse still does.
  const bool typing = fw::ui::InputText::focused() != nullptr;
  if (!typing && isKey(fw::Key::CONTROL)) doSnapShit = !doSnapShit;
  Conductor::songPosition = instTime();
  // The name field is polled here. Writing only on a difference keeps an untouched field from
  // marking the chart as edited on every frame.
  if (typingShit && Song::string(song(), "song").value_or("") != typingShit->text()) {
    song()["song"] = typingShit->text();
    markDirty();
  }

  if (!typing) {
    static constexpr fw::Key digits[] = {fw::Key::ONE,  fw::Key::TWO, fw::Key::THREE, fw::Key::FOUR,
                                         fw::Key::FIVE, fw::Key::SIX, fw::Key::SEVEN, fw::Key::EIGHT};
    bool pressed[8];
    bool any = false;
    for (int i = 0; i < 8; ++i) any |= pressed[i] = isKey(digits[i]);
    // A digit key works as a toggle at the strum line. If a note in a pressed lane touches the
    // line, it is deleted; otherwise each pressed lane gets a new note at the current song
    // position. One deletion cancels all adding for that frame: pressing 1 and 3 together with a
    // note only in lane 0 removes that note and adds none.
    if (any) {
      bool deleted = false;
      // Matches are collected first and deleted afterwards, so the group is not changed while
      // forEach is walking it.
      std::vector<fw::Ref<GridNote>> hits;
      curRenderedNotes->forEach([&](const fw::Ref<GridNote>& n) {
        const bool overlaps = n->x < strumLine->x + strumLine->width && n->x + n->width > strumLine->x &&
                              n->y < strumLine->y + strumLine->height && n->y + n->height > strumLine->y;
        if (overlaps && pressed[n->lane]) hits.push_back(n);
      });
      for (auto& n : hits) {
        deleteNote(n);
        FW_TRACE("deelte note");
        deleted = true;
      }
      if (!deleted)
        for (int lane = 0; lane < 8; ++lane)
          if (pressed[lane]) addNote(std::make_shared<GridNote>(Conductor::songPosition, lane));
    }
  }

  const fw::Value* shown = section(curSection);
  const int len = shown ? drawLength(*shown) : 16;
  // The remainder brings the line back to the top when the position runs past the section. With
  // 125 ms steps and 16 of them, a position 2500 ms after the section start is drawn at 500 ms, a
  // quarter of the way down.
  strumLine->y = static_cast<float>(
      getYfromStrum(fmodKeep(Conductor::songPosition - sectionStartTime(), Conductor::stepCrochet * len)));

  if (playClaps) {
    curRenderedNotes->forEach([&](const fw::Ref<GridNote>& n) {
      if (!instPlaying()) return;
      const bool overlaps = n->x < strumLine->x + strumLine->width && n->x + n->width > strumLine->x &&
                            n->y < strumLine->y + strumLine->height && n->y + n->height > strumLine->y;
      // A note stays under the line for several frames, so claps remembers the sprites already
      // sounded and each gives one snap per pass. Pausing or scrolling empties the list so that
      // they can sound again.
      if (overlaps && std::find(claps.begin(), claps.end(), n) == claps.end()) {
        claps.push_back(n);
        fw::G::sound.play(Paths::sound("SNAP"));
      }
    });
  }

  // The view follows the playing music: section 2 hands over to section 3 once curStep reaches 48
  // on a beat divisible by 4.
  if (curBeat % 4 == 0 && curStep >= 16 * (curSection + 1)) {
    FW_TRACE(curStep);
    FW_TRACE(len * (curSection + 1));
    FW_TRACE("DUMBSHIT");
    // The next section has to exist first, since changeSection ignores an index without one.
    // Passing false leaves the music running, where the default would pause it and seek.
    if (!section(curSection + 1)) addSection();
    changeSection(curSection + 1, false);
  }

  const float mx = fw::G::mouse.x(), my = fw::G::mouse.y();
  // Looked up again because the block above may have moved curSection or added a section, so the
  // earlier pointer may no longer fit.
  const fw::Value* cur = section(curSection);
  const int curLen = cur ? drawLength(*cur) : 16;
  const bool inGrid = mx > gridBG->x && mx < gridBG->x + gridBG->width && my > gridBG->y &&
                      my < gridBG->y + static_cast<float>(GRID_SIZE * curLen);
  if (fw::G::mouse.justPressed() && !fw::ui::Widget::captured) {
    std::vector<fw::Ref<GridNote>> under;
    curRenderedNotes->forEach([&](const fw::Ref<GridNote>& n) {
      // The left and top edges count and the right and bottom ones do not, so a click on the
      // border of two touching notes hits just one of them.
      if (mx >= n->x && mx < n->x + n->width && my >= n->y && my < n->y + n->height) under.push_back(n);
    });
    if (!under.empty()) {
      // A click on existing notes acts on all of them, selecting with Control held and deleting
      // without. A new note is added only when nothing lies under the pointer.
      for (auto& n : under) {
        if (fw::G::keys.pressed(fw::Key::CONTROL))
          selectNote(n);
        else
          deleteNote(n);
      }
    } else if (inGrid) {
      addNote();
    }
  }
  if (inGrid) {
    // Rounds down to the cell's corner: with cells of 40, a pointer at x 95 puts the marker at 80.
    // Holding Shift frees the vertical position for placement between rows.
    dummyArrow->x = std::floor(mx / GRID_SIZE) * GRID_SIZE;
    dummyArrow->y = fw::G::keys.pressed(fw::Key::SHIFT) ? my : std::floor(my / GRID_SIZE) * GRID_SIZE;
  }

  if (!typing) handleKeys(elapsed);

  // A chart without a bpm yields NaN, which is unequal to everything, so the field is filled in
  // here. Once both values agree, this block stays quiet. The song tempo stepper relies on it to
  // get its value into the chart.
  if (tempBpm != Song::number(song(), "bpm").value_or(NAN)) {
    song()["bpm"] = tempBpm;
    markDirty();
  }
  // Rounds to two decimals: 83456 ms is 83.456 s and shows as 83.46.
  auto round2 = [](double v) { return std::floor(v * 100 + 0.5) / 100; };
  auto fmt = [](double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return std::string(buf);
  };
  bpmTxt->setText(fmt(round2(Conductor::songPosition / 1000)) + " / " +
                  fmt(round2((fw::G::sound.music ? fw::G::sound.music->length() : 0) / 1000)) +
                  "\nSection: " + std::to_string(curSection) + "\nCurStep: " + std::to_string(curStep));

  MusicBeatState::update(elapsed);

  // The timer also runs while nothing has changed, so the first edit after a long quiet spell may
  // be saved at once instead of a full interval later.
  sinceAutosave_ += elapsed;
  if (dirty() && sinceAutosave_ >= AUTOSAVE_INTERVAL) autosaveSong();
}

// Called by update() only while no text field has the focus, so letters typed into a field never
// trigger these commands. Enter returns at once, before any other key can act on a screen that may
// be closing.
void ChartingState::handleKeys(float elapsed) {
  auto& keys = fw::G::keys;
  if (isKey(fw::Key::ENTER)) {
    leaveToPlay();
    return;
  }
  if (isKey(fw::Key::E)) changeNoteSustain(Conductor::stepCrochet);
  if (isKey(fw::Key::Q)) changeNoteSustain(-Conductor::stepCrochet);
  if (isKey(fw::Key::TAB)) {
    // Steps through tab indexes 0 to 2 and wraps at both ends: forward from 2 gives 0, and back
    // from 0 gives 2.
    int tab = UI_box->selectedTab();
    if (keys.pressed(fw::Key::SHIFT)) {
      if (--tab < 0) tab = 2;
    } else if (++tab >= 3) {
      tab = 0;
    }
    UI_box->setSelectedTab(tab);
  }

  if (keys.pressed(fw::Key::CONTROL) && isKey(fw::Key::Z) && lastNote) {
    // Undo of the last deletion: the sprite is gone from the grid, so put its exact entry back.
    if (curRenderedNotes->contains(lastNote.get())) {
      FW_TRACE("delete note");
      deleteNote(lastNote);
    } else {
      FW_TRACE("add note");
      addNote(lastNote);
    }
  }
  // Control is kept for combinations such as Control+Z, so section moves need it released. Shift
  // moves four sections at a time; if the target does not exist, changeSection leaves the view
  // where it is.
  if (!keys.pressed(fw::Key::CONTROL)) {
    const int step = keys.pressed(fw::Key::SHIFT) ? 4 : 1;
    if (isKey(fw::Key::RIGHT) || isKey(fw::Key::D)) changeSection(curSection + step);
    if (isKey(fw::Key::LEFT) || isKey(fw::Key::A)) changeSection(curSection - step);
  }
  if (isKey(fw::Key::SPACE)) togglePlayback();
  if (isKey(fw::Key::R)) resetSection(keys.pressed(fw::Key::SHIFT));
  // Scrolling or a step count below the start is pulled back to the beginning of the song.
  if (instTime() < 0 || curStep < 0) setInstTime(0);

  const int wheel = fw::G::mouse.wheel;
  if (wheel != 0) {
    pauseTracks();
    claps.clear();
    const double stepMs = Conductor::stepCrochet;
    // A positive wheel value moves back in time. With snapping on, the move starts from the whole
    // step: at step 10 with 125 ms steps and snap 1, one notch goes from 1250 to 1125 ms. With
    // snapping off it starts from the exact time and moves 0.4 of a step, here 50 ms.
    const double target = doSnapShit ? curStep * stepMs - wheel * stepMs / snap : instTime() - wheel * stepMs * 0.4;
    FW_TRACE(stepMs / snap);
    FW_TRACE(curStep * stepMs, " + ", stepMs / snap, " -> ", target);
    setInstTime(target);
    // The vocals take the time read back from the music, not the target, so both tracks stay
    // together even if the music settled elsewhere.
    if (vocals) vocals->setTime(static_cast<float>(instTime()));
  }

  if (!keys.pressed(fw::Key::SHIFT)) {
    if (keys.pressed(fw::Key::W) || keys.pressed(fw::Key::S)) {
      pauseTracks();
      claps.clear();
      // Held keys scroll at 700 ms of song per second whatever the frame rate: a 16 ms frame moves
      // 11.2 ms. With Shift, each press jumps two steps instead.
      const double move = 700.0 * elapsed;
      setInstTime(instTime() + (keys.pressed(fw::Key::W) ? -move : move));
      if (vocals) vocals->setTime(static_cast<float>(instTime()));
    }
  } else if (isKey(fw::Key::W) || isKey(fw::Key::S)) {
    pauseTracks();
    const double move = 2 * Conductor::stepCrochet;
    setInstTime(instTime() + (isKey(fw::Key::W) ? -move : move));
    if (vocals) vocals->setTime(static_cast<float>(instTime()));
  }
}

// ---- grid ----

double ChartingState::getYfromStrum(double strumTime) const {
  // Takes a time counted from the section start, not from the song start. The grid's full height
  // stands for 16 steps, so with 125 ms steps 1000 ms lies halfway down. getStrumTime is the exact
  // inverse, and both need gridBG to exist.
  return remap(strumTime, 0, 16 * Conductor::stepCrochet, gridBG->y, gridBG->y + gridBG->height);
}

double ChartingState::getStrumTime(double yPos) const {
  return remap(yPos, gridBG->y, gridBG->y + gridBG->height, 0, 16 * Conductor::stepCrochet);
}

// updateGrid runs on every redraw, so the indexes already reported are kept to stop the same line
// from filling the trace.
void ChartingState::logBadTempoOnce(int index) {
  if (std::find(loggedBadTempo_.begin(), loggedBadTempo_.end(), index) != loggedBadTempo_.end()) return;
  loggedBadTempo_.push_back(index);
  FW_TRACE("Section ", index, " changes to a tempo outside 1 to 5000 BPM; it is ignored");
}

// Redraws the section from the chart data, replacing every note sprite, so pointers to old sprites
// no longer match what is on the grid. It also sets the Conductor's tempo for the shown section,
// which the positions of notes and strum line depend on.
void ChartingState::updateGrid() {
  const fw::Value* sec = section(curSection);
  const int len = sec ? drawLength(*sec) : 16;
  remove(gridBG);
  // The new background must be in place before any note is positioned, because getYfromStrum reads
  // its top and height.
  gridBG = std::make_shared<fw::GridOverlay>(GRID_SIZE, GRID_SIZE, GRID_SIZE * 8, GRID_SIZE * len);
  add(gridBG);
  remove(gridBlackLine);
  gridBlackLine = std::make_shared<fw::Sprite>(gridBG->x + gridBG->width / 2);
  gridBlackLine->makeGraphic(2, static_cast<int>(gridBG->height), fw::color::BLACK);
  add(gridBlackLine);

  while (curRenderedNotes->length() > 0) curRenderedNotes->remove(curRenderedNotes->members[0], true);
  while (curRenderedSustains->length() > 0) curRenderedSustains->remove(curRenderedSustains->members[0], true);

  double tempo = Song::validTempo(song()).value_or(tempBpm > 0 ? tempBpm : 150);
  // The shown section's own tempo wins; otherwise the last valid change before it applies. With a
  // song at 100, a change to 150 in section 2 and an unusable one in section 5, section 6 is drawn
  // at 150.
  if (sec && ChartEdits::sectionTempo(*sec)) {
    tempo = *ChartEdits::sectionTempo(*sec);
  } else {
    for (int i = 0; i < curSection; ++i) {
      const fw::Value* s = section(i);
      if (!s || !Section::changesTempo(*s)) continue;
      if (auto t = ChartEdits::sectionTempo(*s))
        tempo = *t;
      else
        logBadTempoOnce(i);
    }
  }
  // Set before the early return, so the Conductor has a tempo even when there is no section to
  // draw.
  Conductor::changeBPM(tempo);
  if (!sec) return;

  const fw::Value* sel = selectedNote();
  const fw::Value* list = Song::array(*sec, "sectionNotes");
  if (!list) return;
  const double start = sectionStartTime();
  for (const fw::Value& entry : *list) {
    // Malformed entries are skipped for display only and stay in the chart.
    if (!entry.is_array() || entry.size() < 2 || !entry[0].is_number()) continue;
    const int lane = ChartEdits::laneOf(entry);
    if (lane < 0) continue;
    const double time = entry[0].get<double>();
    const double sustain = ChartEdits::sustainOf(entry);
    auto note = std::make_shared<GridNote>(time, lane);
    note->sustainLength = sustain;
    note->setGraphicSize(GRID_SIZE, GRID_SIZE);
    note->updateHitbox();
    note->x = std::floor(static_cast<float>(lane * GRID_SIZE));
    // Times past the section's end wrap back into it. A note timed before the start keeps its
    // negative remainder and is drawn above the grid's top edge.
    note->y = static_cast<float>(std::floor(getYfromStrum(fmodKeep(time - start, Conductor::stepCrochet * len))));
    // The rebuild made new sprites, so lastNote is pointed at the one standing for the selected
    // note's time.
    if (sel && (*sel)[0].is_number() && (*sel)[0].get<double>() == time) lastNote = note;
    curRenderedNotes->add(note);
    if (sustain > 0) {
      auto bar = std::make_shared<fw::Sprite>(note->x + GRID_SIZE / 2.0f, note->y + GRID_SIZE);
      // The bar takes the hold's share of the section: 500 ms of 2000 on a grid 640 high gives
      // 160. The clamp keeps a very short hold visible and a huge one within reach of the integer
      // cast.
      const double h = std::floor(remap(sustain, 0, Conductor::stepCrochet * len, 0, gridBG->height));
      bar->makeGraphic(8, static_cast<int>(std::clamp(h, 1.0, 65536.0)));
      curRenderedSustains->add(bar);
    }
  }
}

void ChartingState::updateHeads() {
  const std::string p1 = Song::string(song(), "player1").value_or("bf");
  const std::string p2 = Song::string(song(), "player2").value_or("dad");
  // Until the Section tab is built there is no checkbox, and player 1 is taken as the target, on
  // the left.
  const bool mustHit = check_mustHitSection ? check_mustHitSection->checked() : true;
  if (leftIcon) leftIcon->animation.play(mustHit ? p1 : p2);
  if (rightIcon) rightIcon->animation.play(mustHit ? p2 : p1);
}

// Goes back to the start of the current section, or of the whole song. The vocals, song position
// and step are all refreshed after the last seek so that they agree with the music.
void ChartingState::resetSection(bool songBeginning) {
  updateGrid();
  pauseTracks();
  setInstTime(sectionStartTime());
  if (songBeginning) {
    setInstTime(0);
    curSection = 0;
  }
  if (vocals) vocals->setTime(static_cast<float>(instTime()));
  Conductor::songPosition = instTime();
  updateCurStep();
  // Drawn again because curSection may have just become 0.
  updateGrid();
  updateSectionUI();
}

void ChartingState::changeSection(int sec, bool updateMusic) {
  FW_TRACE("changing section", sec);
  // This check lets callers pass an index without testing it first, as the arrow keys do.
  if (!section(sec)) {
    FW_TRACE("bro wtf I AM NULL");
    return;
  }
  FW_TRACE("naw im not null");
  curSection = sec;
  updateGrid();
  if (updateMusic) {
    pauseTracks();
    setInstTime(sectionStartTime());
    if (vocals) vocals->setTime(static_cast<float>(instTime()));
    Conductor::songPosition = instTime();
    updateCurStep();
  }
  updateGrid();
  updateSectionUI();
}

// Takes the last tempo change before the current time and adds the whole steps since then. With a
// change at 4000 ms on step 32 and 100 ms steps, 4550 ms gives 32 + 5 = 37. The map must be in
// time order, since the last match wins.
int ChartingState::recalculateSteps() {
  BpmChangeEvent last{0, 0, 0};
  const double time = instTime();
  for (const BpmChangeEvent& e : Conductor::bpmChangeMap)
    if (time > e.songTime) last = e;
  // A step length of zero or infinity would make the division meaningless, so curStep keeps its
  // former value.
  if (Conductor::stepCrochet > 0 && std::isfinite(Conductor::stepCrochet))
    curStep = last.stepTime + static_cast<int>(std::floor((time - last.songTime) / Conductor::stepCrochet));
  updateBeat();
  return curStep;
}

// ---- playback ----

void ChartingState::loadSong(const std::string& daSong) {
  if (fw::G::sound.music) fw::G::sound.music->stop();
  const std::string inst = Paths::inst(daSong), voices = Paths::voices(daSong);
  if (!fw::Assets::exists(inst, fw::AssetType::MUSIC) && !fw::Assets::exists(inst, fw::AssetType::SOUND))
    fw::Notice::show("No instrumental for \"" + daSong + "\": playing silence");
  // A chart that does not say whether it needs voices counts as needing them. Missing files lead
  // to a notice, and loading carries on.
  if (Song::boolean(song(), "needsVoices").value_or(true) && !fw::Assets::exists(voices, fw::AssetType::SOUND) &&
      !fw::Assets::exists(voices, fw::AssetType::MUSIC))
    fw::Notice::show("No voices for \"" + daSong + "\": playing silence");
  fw::G::sound.playMusic(inst, 0.6f);
  if (vocals) {
    // The old vocals leave the sound list before they are destroyed, so the list does not keep a
    // dead track.
    fw::G::sound.list.remove(vocals, true);
    vocals->destroy();
  }
  vocals = fw::G::sound.load(voices);
  // playMusic starts the track at once; pausing here leaves the new song waiting at its start.
  pauseTracks();
  if (fw::G::sound.music) {
    // At the end of the song both tracks are paused and rewound. The callback holds a pointer to
    // this editor, which is why leaveToPlay clears it.
    fw::G::sound.music->onComplete = [this] {
      if (vocals) {
        vocals->pause();
        vocals->setTime(0);
      }
      fw::G::sound.music->pause();
      fw::G::sound.music->setTime(0);
      changeSection();
    };
  }
}

void ChartingState::togglePlayback() {
  if (instPlaying()) {
    pauseTracks();
    claps.clear();
    return;
  }
  if (vocals) vocals->play();
  if (fw::G::sound.music) fw::G::sound.music->play();
}

void ChartingState::beatHit() {
  FW_TRACE("beat");
  MusicBeatState::beatHit();
  // The idle animation is held back while the current name starts with "sing", so a beat does not
  // cut a sung note short.
  if (player2 && player2->curAnimName().rfind("sing", 0) != 0) player2->playAnim("idle");
  if (player1) player1->dance();
}

void ChartingState::leaveToPlay() {
  // A chart the play screen cannot play keeps the editor open, with the notice saying why.
  if (!PlayableChart::check(song())) return;
  lastSection = curSection;
  if (dirty()) autosaveSong();
  if (fw::G::sound.music) {
    // Cleared before stop(), so the end-of-song handler cannot run while the editor is being left.
    fw::G::sound.music->onComplete = nullptr;
    fw::G::sound.music->stop();
  }
  if (vocals) vocals->stop();
  ScreenExits::enterPlay();
}
