/*
 * Runs the player's pose timing each frame: it counts how long a sing pose is held, returns a
 * finished miss to idle and moves a finished firstDeath into its loop, then lets Character::update
 * go on.
 */
#include "characters/Boyfriend.h"

namespace {

bool startsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }
bool endsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

Boyfriend::Boyfriend(float x, float y, const std::string& character) : Character(x, y, character, true) {}

void Boyfriend::update(float elapsed) {
  if (!debugMode) {
    // Read once, so both checks below judge the pose the frame began with, even after playAnim
    // changes it.
    const std::string name = curAnimName();
    if (startsWith(name, "sing"))
      holdTimer += elapsed;
    else
      holdTimer = 0;
    // Frame 10 of "idle" is where the pose has settled back, so a miss does not replay the whole bounce.
    if (endsWith(name, "miss") && animation.finished()) playAnim("idle", true, false, 10);
    if (name == "firstDeath" && animation.finished()) playAnim("deathLoop");
  }
  Character::update(elapsed);
}

const fw::PropertyTable& Boyfriend::propertyTable() {
  static const fw::PropertyTable table = [] {
    fw::PropertyTable t(&Character::propertyTable());
    t.field("stunned", &Boyfriend::stunned);
    return t;
  }();
  return table;
}
