#pragma once
// The chart editor's edits on the chart data alone (sections, notes, sustains, the selection and whether
// anything changed since the last save), kept apart from the screen so they can be driven without one.
#include <optional>
#include <utility>

#include "framework/Value.h"

class ChartEdits {
 public:
  // The chart stays owned by the caller; the edits work on it in place.
  explicit ChartEdits(fw::Value& chart) : chart_(chart) {}

  fw::Value& chart() const { return chart_; }
  fw::Value* section(int index) const;
  int sectionCount() const;
  // lengthInSteps as drawn: below 1 or not a number counts as 16, above 999 as 999.
  static int drawLength(const fw::Value& section);
  // A section tempo change that the clock can use: changeBPM true and a usable bpm (Song::validTempo).
  static std::optional<double> sectionTempo(const fw::Value& section);
  // A note entry's lane (its second number, cut towards zero) when it is one of the grid's 0 to 7, else -1.
  static int laneOf(const fw::Value& entry);
  // A note entry's sustain: its third value when a number, else 0.
  static double sustainOf(const fw::Value& entry);

  // The selected note entry in the chart, or null.
  fw::Value* selectedNote() const;
  bool dirty() const { return dirty_; }
  void markDirty() { dirty_ = true; }
  void markSaved() { dirty_ = false; }

  // Notes. Adding selects the new entry; deleting removes every entry at that time and lane.
  void addNote(int section, double time, int lane, fw::Value sustain = 0);
  void deleteNote(int section, double time, int lane);
  void selectNote(int section, double time, int lane);
  // Moves the selected note's sustain by delta, not below 0; returns the selected entry, or null.
  fw::Value* changeSustain(double delta);
  // Sets the selected note's sustain, giving the entry a third value if it lacks one.
  void setSustain(double value);

  // Sections.
  void addSection(int lengthInSteps = 16);
  fw::Value newSection(int lengthInSteps = 16, bool mustHitSection = false, bool altAnim = true) const;
  // Sets a key of the section; false (and no change) when there is no such section.
  bool setSectionValue(int index, const char* key, fw::Value value);
  // Copies the notes of sectionNum sections back into max(current, sectionNum), moved by that many sections
  // of the target's length; false when either section is missing.
  bool copySection(int current, int sectionNum, double stepCrochet);
  void clearSection(int index);
  // Gives every section an empty note list.
  void clearSong();
  // Empties every non-empty note list.
  void clearNotes();
  // Swaps the two players' lanes in the section; false when it has no note list.
  bool swapSection(int index);
  // Moves every note by the measures, steps and ms at the chart's tempo (else fallbackBpm), adding sections
  // in front or at the end as needed; sections keep their own keys.
  void shiftNotes(int measure, int step, int ms, double fallbackBpm);
  // Start of the section index in ms, from the chart's tempo (else fallbackBpm) and the tempo changes before it.
  double sectionStartTime(int index, double fallbackBpm) const;
  double stepStartTime(int step) const;
  // The note lists of all sections, an empty list for a section without one.
  fw::Value getNotes() const;

 private:
  fw::Value& chart_;
  std::optional<std::pair<int, int>> selected_;  // (section, entry) of the selected note
  bool dirty_ = false;
};
