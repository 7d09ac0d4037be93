#pragma once
// The one song clock of the process: tempo, beat and step lengths, song position, the hit window and
// the tempo changes of the current chart. Statics only.
#include <string_view>
#include <vector>

#include "core/Song.h"
#include "framework/Reflect.h"

struct BpmChangeEvent {
  int stepTime = 0;     // the step at which the tempo starts
  double songTime = 0;  // ms
  double bpm = 0;
  bool operator==(const BpmChangeEvent&) const = default;
};

class Conductor {
 public:
  static double bpm;
  static double crochet;      // ms per beat
  static double stepCrochet;  // ms per step (a sixteenth)
  static double songPosition;
  static double lastSongPos;
  static double offset;
  static int safeFrames;
  static double safeZoneOffset;  // ms: the hit window
  static double timeScale;       // safeZoneOffset / 166
  static std::vector<BpmChangeEvent> bpmChangeMap;

  static void changeBPM(double newBpm);
  static void mapBPMChanges(const SongData& song);
  // The hit window from the save field "frames".
  static void recalculateTimings();
  // The same from a given frames value; one that is not a number of at least 1 counts as the default 10.
  static void recalculateTimings(const fw::Value& frames);

  // By-name access to the statics, for scripts: fields().getProperty("bpm").
  static fw::Reflectable& fields();
  // Calls an operation by name with dynamic arguments. False when there is no such operation or the
  // arguments do not fit it (nothing is changed then).
  static bool callByName(std::string_view name, const std::vector<fw::Value>& args);
};
