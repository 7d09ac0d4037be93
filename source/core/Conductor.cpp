/*
 * Keeps the process-wide song timing: tempo, beat and step lengths, the hit window and the tempo
 * changes of the mapped chart. changeBPM sets the current tempo and its lengths, mapBPMChanges
 * walks a chart and records where its tempo changes, and recalculateTimings derives the hit window
 * from the saved frame count. These work on the same statics but do not call each other, so
 * mapping a chart leaves the current bpm as it was. The lower part exposes the statics and three
 * operations by name, for callers that hold dynamic values.
 */
#include "core/Conductor.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "core/Section.h"
#include "framework/G.h"
#include "framework/Trace.h"

// The initialisers run from top to bottom and build on each other, so their order matters: 100 bpm
// gives 600 ms per beat and 150 ms per step. Further down, 10 frames give 166 ms and a timeScale
// of 1.
double Conductor::bpm = 100;
double Conductor::crochet = 60 / Conductor::bpm * 1000;
double Conductor::stepCrochet = Conductor::crochet / 4;
double Conductor::songPosition = 0;
double Conductor::lastSongPos = 0;
double Conductor::offset = 0;
int Conductor::safeFrames = 10;
double Conductor::safeZoneOffset = std::floor(Conductor::safeFrames / 60.0 * 1000);
double Conductor::timeScale = Conductor::safeZoneOffset / 166;
std::vector<BpmChangeEvent> Conductor::bpmChangeMap;

namespace {

constexpr int DEFAULT_SAFE_FRAMES = 10;

// Numbers as the log shows them: whole values without a fraction.
std::string numberText(double value) {
  // The shortest text that reads back as the same double fits in 32 characters, so the result's
  // error code is not looked at.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string mapText(const std::vector<BpmChangeEvent>& map) {
  std::string text = "[";
  for (std::size_t i = 0; i < map.size(); ++i) {
    if (i > 0) text += ",";
    text += "{stepTime: " + std::to_string(map[i].stepTime) + ", songTime: " + numberText(map[i].songTime) +
            ", bpm: " + numberText(map[i].bpm) + "}";
  }
  return text + "]";
}

}  // namespace

// The value is used unchecked, so it must be above 0 for usable lengths. 150 bpm gives 400 ms per
// beat and 100 ms per step.
void Conductor::changeBPM(double newBpm) {
  bpm = newBpm;
  crochet = 60 / bpm * 1000;
  stepCrochet = crochet / 4;
}

void Conductor::mapBPMChanges(const SongData& song) {
  // Clearing comes first, so a chart without a valid tempo ends with an empty map instead of the
  // previous chart's events.
  bpmChangeMap.clear();
  const auto startBpm = Song::validTempo(song);
  if (!startBpm) {
    // Nothing can be timed against a tempo of 0; the chart reader refuses such charts.
    FW_TRACE("Chart has no valid bpm; no tempo changes mapped");
    FW_TRACE("new BPM map BUDDY ", mapText(bpmChangeMap));
    return;
  }
  double curBpm = *startBpm;
  // Counted wider than the event's int field; the value is clamped only when an event is stored.
  long long totalSteps = 0;
  double totalPos = 0;
  std::string ignored;
  if (const fw::Value* notes = Song::array(song, "notes")) {
    for (std::size_t i = 0; i < notes->size(); ++i) {
      const fw::Value& section = (*notes)[i];
      if (Section::changesTempo(section)) {
        if (const auto sectionBpm = Song::validTempo(section)) {
          // A section that repeats the running tempo adds no event, and neither does the chart's
          // starting tempo.
          if (*sectionBpm != curBpm) {
            curBpm = *sectionBpm;
            // The event is stored before this section's length is added, so it marks the section's
            // start. With a 16-step section at 100 bpm followed by a change to 200, it holds step
            // 16, 2400 ms, 200 bpm.
            bpmChangeMap.push_back(
                {static_cast<int>(std::clamp<long long>(totalSteps, INT_MIN, INT_MAX)), totalPos, curBpm});
          }
        } else {
          // An invalid tempo keeps the previous one running; the section's index is collected for
          // a single log line after the loop.
          ignored += (ignored.empty() ? "" : ", ") + std::to_string(i);
        }
      }
      const int deltaSteps = Section::lengthInStepsOf(section);
      totalSteps += deltaSteps;
      // Uses the tempo already updated for this section: at 200 bpm a step lasts 75 ms, so 16
      // steps add 1200 ms.
      totalPos += 60 / curBpm * 1000 / 4 * deltaSteps;
    }
  }
  if (!ignored.empty()) FW_TRACE("Ignored tempo changes without a valid bpm in sections ", ignored);
  FW_TRACE("new BPM map BUDDY ", mapText(bpmChangeMap));
}

void Conductor::recalculateTimings() {
  const fw::Value& data = fw::G::save.data;
  const auto it = data.is_object() ? data.find("frames") : data.end();
  // A missing field is passed on as a null value, which the overload turns into the default.
  recalculateTimings(it == data.end() ? fw::Value() : *it);
}

void Conductor::recalculateTimings(const fw::Value& frames) {
  int value = DEFAULT_SAFE_FRAMES;
  // Below one frame the window would be empty or negative, so such values count as missing.
  if (frames.is_number()) {
    const double number = frames.get<double>();
    // Fractions are cut off, so 10.9 becomes 10. Huge values stop at INT_MAX, because converting a
    // double beyond the int range is undefined.
    if (std::isfinite(number) && number >= 1) value = number >= INT_MAX ? INT_MAX : static_cast<int>(number);
  }
  safeFrames = value;
  // Dividing by 60.0 keeps the fraction until the floor: 20 frames give 333 ms and a timeScale of
  // about 2.006.
  safeZoneOffset = std::floor(safeFrames / 60.0 * 1000);
  timeScale = safeZoneOffset / 166;
}

namespace {

class ConductorFields final : public fw::Reflectable {
 public:
  const fw::PropertyTable& properties() const override {
    // Built once, on first use. The static entries receive just the variables' addresses, so
    // writing bpm here does not recompute crochet and stepCrochet as changeBPM does.
    static const fw::PropertyTable table = [] {
      fw::PropertyTable t;
      t.staticField("bpm", &Conductor::bpm)
          .staticField("crochet", &Conductor::crochet)
          .staticField("stepCrochet", &Conductor::stepCrochet)
          .staticField("songPosition", &Conductor::songPosition)
          .staticField("lastSongPos", &Conductor::lastSongPos)
          .staticField("offset", &Conductor::offset)
          .staticField("safeFrames", &Conductor::safeFrames)
          .staticField("safeZoneOffset", &Conductor::safeZoneOffset)
          .staticField("timeScale", &Conductor::timeScale);
      t.computed<ConductorFields>(
          "bpmChangeMap",
          [](const ConductorFields&) {
            fw::Value list = fw::Value::array();
            for (const auto& e : Conductor::bpmChangeMap)
              list.push_back({{"stepTime", e.stepTime}, {"songTime", e.songTime}, {"bpm", e.bpm}});
            return list;
          },
          [](ConductorFields&, const fw::Value& v) {
            if (!v.is_array()) return false;
            // Entries are gathered in a local list and moved over at the end, so one bad entry
            // rejects the whole value and leaves the current map untouched.
            std::vector<BpmChangeEvent> map;
            for (const auto& entry : v) {
              BpmChangeEvent e;
              if (!entry.is_object() || !entry.contains("stepTime") || !entry.contains("songTime") ||
                  !entry.contains("bpm") || !fw::reflect::fromValue(entry["stepTime"], e.stepTime) ||
                  !fw::reflect::fromValue(entry["songTime"], e.songTime) ||
                  !fw::reflect::fromValue(entry["bpm"], e.bpm))
                return false;
              map.push_back(e);
            }
            Conductor::bpmChangeMap = std::move(map);
            return true;
          });
      return t;
    }();
    return table;
  }
};

}  // namespace

fw::Reflectable& Conductor::fields() {
  static ConductorFields instance;
  return instance;
}

// Argument count and type must match exactly: a tempo given as text is refused, and
// recalculateTimings is reachable only in its form without arguments.
bool Conductor::callByName(std::string_view name, const std::vector<fw::Value>& args) {
  if (name == "changeBPM" && args.size() == 1 && args[0].is_number()) {
    changeBPM(args[0].get<double>());
    return true;
  }
  if (name == "mapBPMChanges" && args.size() == 1 && args[0].is_object()) {
    mapBPMChanges(args[0]);
    return true;
  }
  if (name == "recalculateTimings" && args.empty()) {
    recalculateTimings();
    return true;
  }
  return false;
}
