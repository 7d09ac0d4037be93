/*
 * Gives overlays the same step and beat counting as the screens by borrowing MusicBeatState's
 * static helpers. update refreshes the step, derives the beat from it and raises beatHit itself
 * before the framework's update runs.
 */
#include "core/MusicBeatSubstate.h"

#include "core/MusicBeatState.h"
#include "core/PlayerSettings.h"

MusicBeatSubstate::MusicBeatSubstate() : fw::SubState() {}

Controls& MusicBeatSubstate::get_controls() const { return PlayerSettings::playerOneControls(); }

void MusicBeatSubstate::updateCurStep() { curStep = MusicBeatState::stepAt(curStep); }

void MusicBeatSubstate::stepHit() {
  if (curStep % 4 == 0) beatHit();
}

void MusicBeatSubstate::update(float elapsed) {
  const int oldStep = curStep;
  updateCurStep();
  // The beat is refreshed only here, so updateCurStep called alone leaves curBeat at its earlier
  // value.
  curBeat = MusicBeatState::beatOf(curStep);
  // Comparing with the old step keeps a beat from being raised again on every update while the
  // same step lasts.
  if (curStep != oldStep && curStep > 0 && curStep % 4 == 0) beatHit();
  fw::SubState::update(elapsed);
}

const fw::PropertyTable& MusicBeatSubstate::propertyTable() {
  static const fw::PropertyTable table = [] {
    fw::PropertyTable t(&fw::Basic::propertyTable());
    t.field("lastBeat", &MusicBeatSubstate::lastBeat);
    t.field("lastStep", &MusicBeatSubstate::lastStep);
    t.field("curStep", &MusicBeatSubstate::curStep);
    t.field("curBeat", &MusicBeatSubstate::curBeat);
    return t;
  }();
  return table;
}

bool MusicBeatSubstate::callByName(std::string_view name, const std::vector<fw::Value>& args) {
  if (name == "update" && args.size() == 1 && args[0].is_number()) {
    update(args[0].get<float>());
  } else if (name == "stepHit" && args.empty()) {
    stepHit();
  } else if (name == "beatHit" && args.empty()) {
    beatHit();
  } else if (name == "updateCurStep" && args.empty()) {
    updateCurStep();
  } else {
    return false;
  }
  return true;
}
