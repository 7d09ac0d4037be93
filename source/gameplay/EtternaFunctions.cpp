/*
 * Computes a timing accuracy curve and simple counts over the current chart. wife3() picks a piece
 * of the curve by the size of the error and uses erf() for the falling part. The chart counts
 * share one walk over the sections that skips malformed data, and staticProperties() publishes the
 * same coefficient variables that erf() reads.
 */
#include "gameplay/EtternaFunctions.h"

#include <cmath>

#include "core/Song.h"
#include "framework/Trace.h"
#include "gameplay/PlayStateShared.h"
#include "gameplay/StaticFields.h"

// The approximation holds for x of 0 or more, so it runs on the absolute value and the sign is put
// back after, as erf is odd.
double EtternaFunctions::erf(double x) {
  const double sign = x < 0 ? -1.0 : 1.0;
  const double y = std::fabs(x);
  const double t = 1.0 / (1.0 + p * y);
  const double poly = ((((a5 * t + a4) * t + a3) * t + a2) * t + a1) * t;
  return sign * (1.0 - poly * std::exp(-y * y));
}

// At ts 1 the bounds are 5, 65 and 180 ms. An error of 122.5 lies halfway between 65 and 180, so
// it scores 57.5 * -5.5 / 115 = -2.75.
double EtternaFunctions::wife3(double maxms, double ts) {
  constexpr double maxPoints = 1.0;
  constexpr double missWeight = -5.5;
  const double ridic = 5.0 * ts;
  const double scale075 = std::pow(ts, 0.75);
  const double zero = 65.0 * scale075;
  const double dev = 22.7 * scale075;
  const double maxBooWeight = 180.0 * ts;

  if (maxms <= ridic) return maxPoints;
  // The argument shrinks to 0 as the error nears the zero point, so this piece meets the linear
  // one at about 0 points.
  if (maxms <= zero) return maxPoints * erf((zero - maxms) / dev);
  if (maxms <= maxBooWeight) return (maxms - zero) * missWeight / (maxBooWeight - zero);
  return missWeight;
}

namespace {

// Calls fn with each note entry of every section of the current chart.
template <typename Fn>
void forEachChartNote(Fn fn, bool traceSections) {
  const fw::Value* sections = Song::array(PlayStateShared::SONG, "notes");
  if (!sections) return;
  for (const fw::Value& section : *sections) {
    if (traceSections) FW_TRACE(section.dump());
    // A section that isn't an object is passed over, and the walk goes on with the next.
    const fw::Value* entries = section.is_object() ? Song::array(section, "sectionNotes") : nullptr;
    if (!entries) continue;
    for (const fw::Value& entry : *entries) fn(entry);
  }
}

// NaN marks an entry without a numeric second element. It fails both < 1 and > 0, so neither count
// includes it.
double laneOf(const fw::Value& entry) {
  return entry.is_array() && entry.size() > 1 && entry[1].is_number() ? entry[1].get<double>() : NAN;
}

}  // namespace

int EtternaFunctions::getNotes() {
  int notes = 0;
  forEachChartNote([&](const fw::Value& entry) { notes += laneOf(entry) < 1; }, false);
  return notes;
}

int EtternaFunctions::getHolds() {
  int holds = 0;
  forEachChartNote(
      [&](const fw::Value& entry) {
        FW_TRACE(entry.dump());
        holds += laneOf(entry) > 0;
      },
      true);
  return holds;
}

int EtternaFunctions::getMapMaxScore() { return getNotes() * 350; }

const fw::PropertyTable& EtternaFunctions::staticProperties() {
  // Built on the first call and then shared, so the returned reference stays valid.
  static const fw::PropertyTable table = [] {
    fw::PropertyTable t;
    gameplay::addStatic(t, "p", &EtternaFunctions::p);
    gameplay::addStatic(t, "a1", &EtternaFunctions::a1);
    gameplay::addStatic(t, "a2", &EtternaFunctions::a2);
    gameplay::addStatic(t, "a3", &EtternaFunctions::a3);
    gameplay::addStatic(t, "a4", &EtternaFunctions::a4);
    gameplay::addStatic(t, "a5", &EtternaFunctions::a5);
    return t;
  }();
  return table;
}
