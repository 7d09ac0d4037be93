/*
 * Changes a chart record in place and keeps track of the selected note and of unsaved changes.
 * Edits reach a section through section(), which gives null for a bad index or a non-object entry,
 * and they set the dirty flag once they have changed the data. The selection is a pair of indexes,
 * not a pointer, so edits that remove entries must correct or drop it. shiftNotes goes furthest:
 * it rebuilds the whole section list and sorts every usable note into it by time.
 */
#include "editor/ChartEdits.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Section.h"
#include "core/Song.h"
#include "framework/Trace.h"

namespace {

double num(const fw::Value& v, double fallback = 0) { return v.is_number() ? v.get<double>() : fallback; }

}  // namespace

// The chart is held by reference, which is why a const method can return a mutable pointer. Adding
// sections can move the array's storage, so don't keep the pointer across addSection or
// shiftNotes.
fw::Value* ChartEdits::section(int index) const {
  fw::Value& notes = chart_["notes"];
  if (!notes.is_array() || index < 0 || index >= static_cast<int>(notes.size())) return nullptr;
  fw::Value& s = notes[index];
  return s.is_object() ? &s : nullptr;
}

int ChartEdits::sectionCount() const {
  const fw::Value& notes = chart_["notes"];
  return notes.is_array() ? static_cast<int>(notes.size()) : 0;
}

int ChartEdits::drawLength(const fw::Value& sec) {
  const double len = Song::number(sec, "lengthInSteps").value_or(NAN);
  // Negated so that NAN, used above for a missing length, also gives 16. A length of 0.5 gives 16,
  // 24.7 gives 24 and 1200 gives 999.
  if (!(len >= 1)) return 16;
  if (len > 999) return 999;
  return static_cast<int>(len);
}

std::optional<double> ChartEdits::sectionTempo(const fw::Value& sec) {
  if (!Section::changesTempo(sec)) return std::nullopt;
  return Song::validTempo(sec);
}

// Checked as a double first: a chart may hold any number there.
int ChartEdits::laneOf(const fw::Value& entry) {
  if (!entry.is_array() || entry.size() < 2 || !entry[1].is_number()) return -1;
  const double lane = entry[1].get<double>();
  // The lower bound is -1 exclusive because the cast cuts towards zero: -0.5 becomes lane 0 and
  // 7.9 lane 7, while -1 and 8 are refused.
  return lane > -1 && lane < 8 ? static_cast<int>(lane) : -1;
}

double ChartEdits::sustainOf(const fw::Value& entry) { return entry.size() > 2 ? num(entry[2]) : 0; }

fw::Value* ChartEdits::selectedNote() const {
  if (!selected_) return nullptr;
  fw::Value* sec = section(selected_->first);
  if (!sec || !(*sec)["sectionNotes"].is_array()) return nullptr;
  fw::Value& list = (*sec)["sectionNotes"];
  // The stored pair can outlast the entry it named, so both indexes are tested against the chart
  // as it stands at each call.
  if (selected_->second < 0 || selected_->second >= static_cast<int>(list.size())) return nullptr;
  fw::Value& e = list[selected_->second];
  return e.is_array() ? &e : nullptr;
}

// ---- notes ----

void ChartEdits::addNote(int index, double time, int lane, fw::Value sustain) {
  fw::Value* sec = section(index);
  if (!sec) return;
  fw::Value& list = (*sec)["sectionNotes"];
  if (!list.is_array()) list = fw::Value::array();
  list.push_back(fw::Value::array({time, lane, std::move(sustain)}));
  selected_ = std::make_pair(index, static_cast<int>(list.size()) - 1);
  markDirty();
}

void ChartEdits::deleteNote(int index, double time, int lane) {
  fw::Value* sec = section(index);
  if (!sec || !(*sec)["sectionNotes"].is_array()) return;
  fw::Value& list = (*sec)["sectionNotes"];
  // Runs from the end so that erasing an entry does not shift those still to be visited;
  // duplicates at the same time and lane all go.
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
    const fw::Value& e = list[i];
    if (!e.is_array() || e.size() < 2 || !e[0].is_number()) continue;
    // Times are compared exactly, so callers must pass the value stored in the entry, not a
    // rounded one.
    if (e[0].get<double>() != time || laneOf(e) != lane) continue;
    list.erase(list.begin() + i);
    markDirty();
    // Keeps the selection on the same note. With entry 5 selected, erasing 7 changes nothing,
    // erasing 5 clears the selection, and erasing 3 moves it to 4.
    if (selected_ && selected_->first == index) {
      if (selected_->second == i)
        selected_.reset();
      else if (selected_->second > i)
        --selected_->second;
    }
  }
}

void ChartEdits::selectNote(int index, double time, int lane) {
  const fw::Value* sec = section(index);
  const fw::Value* list = sec ? Song::array(*sec, "sectionNotes") : nullptr;
  if (!list) return;
  // There is no early exit, so among duplicates the last one is selected. Without a match the
  // earlier selection stays.
  for (int i = 0; i < static_cast<int>(list->size()); ++i) {
    const fw::Value& e = (*list)[i];
    if (e.is_array() && e.size() >= 2 && e[0].is_number() && e[0].get<double>() == time && laneOf(e) == lane)
      selected_ = std::make_pair(index, i);
  }
}

fw::Value* ChartEdits::changeSustain(double delta) {
  fw::Value* sel = selectedNote();
  // An entry without a numeric third value is left alone and not marked dirty, yet still returned.
  // A sustain of 50 changed by -80 ends at 0.
  if (sel && sel->size() > 2 && (*sel)[2].is_number()) {
    (*sel)[2] = std::max((*sel)[2].get<double>() + delta, 0.0);
    markDirty();
  }
  return sel;
}

void ChartEdits::setSustain(double value) {
  fw::Value* sel = selectedNote();
  if (!sel) return;
  while (sel->size() < 3) sel->push_back(0);
  (*sel)[2] = value;
  markDirty();
}

// ---- sections ----

void ChartEdits::addSection(int lengthInSteps) {
  // Appended sections have mustHitSection true and altAnim false, the reverse of newSection's
  // defaults, which shiftNotes uses for its filler sections.
  chart_["notes"].push_back(newSection(lengthInSteps, true, false));
  markDirty();
}

fw::Value ChartEdits::newSection(int lengthInSteps, bool mustHitSection, bool altAnim) const {
  fw::Value sec = fw::Value::object();
  sec["lengthInSteps"] = lengthInSteps;
  // Copies the chart's tempo, but with changeBPM false it has no effect on timing until that flag
  // is set.
  sec["bpm"] = chart_["bpm"];
  sec["changeBPM"] = false;
  sec["mustHitSection"] = mustHitSection;
  sec["sectionNotes"] = fw::Value::array();
  sec["typeOfSection"] = 0;
  sec["altAnim"] = altAnim;
  return sec;
}

bool ChartEdits::setSectionValue(int index, const char* key, fw::Value value) {
  fw::Value* sec = section(index);
  if (!sec) return false;
  (*sec)[key] = std::move(value);
  markDirty();
  return true;
}

bool ChartEdits::copySection(int current, int sectionNum, double stepCrochet) {
  // Taking the maximum keeps the source index from going below 0: from section 5 with 2 back, 3 is
  // copied to 5; from section 1 with 2 back, 0 is copied to 2. A negative sectionNum copies from a
  // later section, with a negative offset.
  const int target = std::max(current, sectionNum);
  const int source = target - sectionNum;
  fw::Value* to = section(target);
  fw::Value* from = section(source);
  if (!to || !from) {
    FW_TRACE("No section to copy from ", source, " to ", target, "; nothing copied");
    return false;
  }
  const double offset = stepCrochet * (drawLength(*to) * sectionNum);
  // Taken as a copy because with sectionNum 0 source and target are the same list, and appending
  // to a list while walking it would invalidate the loop.
  const fw::Value notes = (*from)["sectionNotes"].is_array() ? (*from)["sectionNotes"] : fw::Value::array();
  fw::Value& dest = (*to)["sectionNotes"];
  if (!dest.is_array()) dest = fw::Value::array();
  for (const fw::Value& e : notes) {
    if (!e.is_array() || e.size() < 2 || !e[0].is_number()) continue;
    dest.push_back(fw::Value::array({e[0].get<double>() + offset, e[1], e.size() > 2 ? e[2] : fw::Value(0)}));
  }
  markDirty();
  return true;
}

void ChartEdits::clearSection(int index) {
  if (fw::Value* sec = section(index)) (*sec)["sectionNotes"] = fw::Value::array();
  if (selected_ && selected_->first == index) selected_.reset();
  markDirty();
}

void ChartEdits::clearSong() {
  for (int i = 0; i < sectionCount(); ++i)
    if (fw::Value* sec = section(i)) (*sec)["sectionNotes"] = fw::Value::array();
  selected_.reset();
  markDirty();
}

void ChartEdits::clearNotes() {
  for (int i = 0; i < sectionCount(); ++i) {
    fw::Value* sec = section(i);
    if (sec && (*sec)["sectionNotes"].is_array() && !(*sec)["sectionNotes"].empty())
      (*sec)["sectionNotes"] = fw::Value::array();
  }
  selected_.reset();
  markDirty();
}

bool ChartEdits::swapSection(int index) {
  fw::Value* sec = section(index);
  if (!sec || !(*sec)["sectionNotes"].is_array()) return false;
  // Lane 1 becomes 5 and lane 6 becomes 2. Entries outside the grid stay as they are, and the
  // order is unchanged, so a selection still names the same note.
  for (fw::Value& e : (*sec)["sectionNotes"])
    if (const int lane = laneOf(e); lane >= 0) e[1] = (lane + 4) % 8;
  markDirty();
  return true;
}

void ChartEdits::shiftNotes(int measure, int step, int ms, double fallbackBpm) {
  const double bpm = Song::validTempo(chart_).value_or(fallbackBpm);
  const double beat = 60000 / bpm;
  // At 150 bpm a beat is 400 ms, so 1 measure and 2 steps give (4 + 0.5) * 400 = 1800 ms. That
  // holds one whole four-beat section of 1600 ms, so added is 1.
  const double shift = (measure * 4 + step / 4.0) * beat + ms;
  const int added = static_cast<int>(std::trunc(shift / beat / 4));
  FW_TRACE(shift, " ", added);

  fw::Value& old = chart_["notes"];
  const int count = sectionCount();
  // Start times of the old sections from each one's own tempo and length, to find where notes lie.
  std::vector<double> starts;
  double t = 0, tempo = bpm;
  for (int i = 0; i < count; ++i) {
    starts.push_back(t);
    // A tempo change holds for the sections after it too, until the next one.
    if (auto st = sectionTempo(old[i])) tempo = *st;
    t += drawLength(old[i]) * (60000 / tempo / 4);
  }
  fw::Value fresh = fw::Value::array();
  // Only a forward shift inserts sections in front; a backward one moves the notes within the
  // existing list.
  if (shift > 0)
    for (int i = 0; i < added; ++i) fresh.push_back(newSection());
  // Each section keeps its own keys; its notes are gathered anew below.
  for (int i = 0; i < count; ++i) {
    // A malformed entry is replaced rather than skipped, so old section i always lands at front +
    // i.
    fw::Value copy = old[i].is_object() ? old[i] : newSection();
    copy["sectionNotes"] = fw::Value::array();
    fresh.push_back(std::move(copy));
  }
  // New starts of the list: the inserted sections at the base tempo, then the old ones moved by the shift.
  std::vector<double> newStarts;
  const int front = static_cast<int>(fresh.size()) - count;
  for (int i = 0; i < front; ++i) newStarts.push_back(i * 4 * beat);
  for (int i = 0; i < count; ++i) newStarts.push_back(starts[i] + front * 4 * beat);
  double endTime = count > 0 ? t + front * 4 * beat : front * 4 * beat;
  for (int i = 0; i < count; ++i) {
    const fw::Value* list = old[i].is_object() ? Song::array(old[i], "sectionNotes") : nullptr;
    if (!list) continue;
    // Each entry is copied, since it is changed and moved away below while the old list must stay
    // intact.
    for (fw::Value entry : *list) {
      if (!entry.is_array() || entry.empty() || !entry[0].is_number()) continue;
      // Notes pushed before the start of the song are held at 0, not dropped.
      const double nt = std::max(entry[0].get<double>() + shift, 0.0);
      entry[0] = nt;
      // With 1600 ms sections, an end at 3200 and a note at 5000, sections are added at 3200 and
      // 4800 and the end becomes 6400. newStarts and fresh must grow together, because target
      // indexes both.
      while (nt >= endTime) {  // past the end: add default sections
        newStarts.push_back(endTime);
        fresh.push_back(newSection());
        endTime += 4 * beat;
      }
      int target = 0;
      // Picks the last section starting at or before the note, so a note exactly on a boundary
      // belongs to the later section.
      for (int k = 0; k < static_cast<int>(newStarts.size()); ++k)
        if (newStarts[k] <= nt) target = k;
      fresh[target]["sectionNotes"].push_back(std::move(entry));
    }
  }
  // Replaced only now, because the list pointers in the loop above lead into the old array.
  old = std::move(fresh);
  selected_.reset();
  markDirty();
}

double ChartEdits::sectionStartTime(int index, double fallbackBpm) const {
  double tempo = Song::validTempo(chart_).value_or(fallbackBpm);
  double pos = 0;
  // Each earlier section counts as four beats at the tempo in force. At 150 bpm with a change to
  // 120 in section 1, section 3 starts at 1600 + 2000 + 2000 = 5600 ms.
  for (int i = 0; i < index; ++i) {
    const fw::Value* sec = section(i);
    if (sec && Section::changesTempo(*sec)) {
      if (auto t = sectionTempo(*sec)) tempo = *t;
    }
    pos += 4 * (60000 / tempo);
  }
  return pos;
}

double ChartEdits::stepStartTime(int step) const { return num(chart_["bpm"]) / (step / 4.0) / 60; }

fw::Value ChartEdits::getNotes() const {
  fw::Value out = fw::Value::array();
  for (int i = 0; i < sectionCount(); ++i) {
    const fw::Value* sec = section(i);
    // Something is pushed for every section, even a malformed one, so position i in the result
    // matches section i.
    out.push_back(sec && (*sec)["sectionNotes"].is_array() ? (*sec)["sectionNotes"] : fw::Value::array());
  }
  return out;
}
