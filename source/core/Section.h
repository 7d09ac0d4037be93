#pragma once
// One section of a chart: sixteen steps (by default) of notes [time ms, lane 0-7, sustain ms].
#include "framework/Value.h"

class Section {
 public:
  // The declaration of the record and its defaults.
  fw::Value sectionNotes = fw::Value::array();
  int lengthInSteps = 16;
  int typeOfSection = 0;
  bool mustHitSection = true;

  explicit Section(int lengthInSteps = 16);

  // Nothing reads it; kept because the record's declaration has it.
  static int COPYCAT;

  // Typed reads used by the tempo map and the play screen; wrong types count as missing.
  // lengthInSteps: the integer part, 0 when missing.
  static int lengthInStepsOf(const fw::Value& section);
  // True only when "changeBPM" holds true.
  static bool changesTempo(const fw::Value& section);

  fw::Value toRecord() const;
};
