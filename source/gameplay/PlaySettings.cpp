#include "gameplay/PlaySettings.h"

#include "core/Song.h"
#include "framework/G.h"
#include "gameplay/PlayStateShared.h"
#include "gameplay/Replay.h"

namespace {
const fw::Value NULL_VALUE;

bool replayPlayback() { return PlayStateShared::loadRep && PlayStateShared::rep; }
}  // namespace

const fw::Value& PlaySettings::field(std::string_view name) {
  const fw::Value& data = fw::G::save.data;
  if (!data.is_object()) return NULL_VALUE;
  auto it = data.find(name);
  return it == data.end() ? NULL_VALUE : *it;
}

bool PlaySettings::flag(std::string_view name) {
  const fw::Value& v = field(name);
  return v.is_boolean() && v.get<bool>();
}

std::optional<double> PlaySettings::number(std::string_view name) {
  const fw::Value& v = field(name);
  if (!v.is_number()) return std::nullopt;
  return v.get<double>();
}

bool PlaySettings::botplay() { return replayPlayback() || flag("botplay"); }

bool PlaySettings::downscroll() {
  if (replayPlayback()) return PlayStateShared::rep->replay.isDownscroll;
  return flag("downscroll");
}

std::optional<double> PlaySettings::scrollSpeed() {
  if (replayPlayback()) return PlayStateShared::rep->replay.noteSpeed;
  return number("scrollSpeed");
}

double PlaySettings::noteSpeed() {
  // A missing field would leave the notes standing still; it means the chart's speed as 1 does.
  std::optional<double> saved = scrollSpeed();
  if (saved && *saved != 1) return *saved;
  // A chart speed out of range would stop the notes, run them backwards or past every number.
  return Song::validSpeed(PlayStateShared::SONG).value_or(1);
}
