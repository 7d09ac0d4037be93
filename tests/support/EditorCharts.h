#pragma once
// Chart pieces for the chart editor's tests: note entries and sections at 150 BPM.
#include <utility>

#include "framework/Value.h"

namespace testsupport {

inline fw::Value note(double t, int lane, double sus = 0) { return fw::Value::array({t, lane, sus}); }

inline fw::Value sectionWith(fw::Value notes, int length = 16) {
  fw::Value s = fw::Value::object();
  s["lengthInSteps"] = length;
  s["bpm"] = 150;
  s["changeBPM"] = false;
  s["mustHitSection"] = true;
  s["sectionNotes"] = std::move(notes);
  s["typeOfSection"] = 0;
  s["altAnim"] = false;
  return s;
}

}  // namespace testsupport
