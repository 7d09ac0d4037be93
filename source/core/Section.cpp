/*
 * Reduces a section record's loosely typed length and tempo flag to a plain int and bool through
 * Song's typed reads, so a missing or mistyped key gives 0 or false instead of an error.
 */
#include "core/Section.h"

#include <climits>
#include <cmath>

#include "core/Song.h"

int Section::COPYCAT = 0;

Section::Section(int lengthInSteps) : lengthInSteps(lengthInSteps) {}

int Section::lengthInStepsOf(const fw::Value& section) {
  const auto length = Song::number(section, "lengthInSteps");
  // NaN would slip past both range checks below, and casting it to int is undefined; infinities
  // also end here as 0.
  if (!length || !std::isfinite(*length)) return 0;
  // Out-of-range lengths are held at the ends of int rather than overflowing.
  if (*length >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (*length <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(*length);
}

bool Section::changesTempo(const fw::Value& section) { return Song::boolean(section, "changeBPM").value_or(false); }

fw::Value Section::toRecord() const {
  return fw::Value{{"sectionNotes", sectionNotes},
                   {"lengthInSteps", lengthInSteps},
                   {"typeOfSection", typeOfSection},
                   {"mustHitSection", mustHitSection}};
}
