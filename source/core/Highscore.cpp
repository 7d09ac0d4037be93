/*
 * Keeps the best scores in an in-memory map and mirrors that map into the save slot. saveScore and
 * saveWeekScore build a key from name and difficulty, post the score online, then let offer decide
 * whether it beats the stored one. Each write ends in setScore, which replaces the whole save
 * field with the map. load must therefore run before any score is written, or the scores already
 * saved are overwritten.
 */
#include "core/Highscore.h"

#include <climits>
#include <cmath>

#include "core/NGio.h"
#include "framework/G.h"
#include "framework/Trace.h"

fw::Value Highscore::songScores = fw::Value::object();

namespace {

// A "botplay" field that is missing or not a boolean counts as off.
bool botPlayOn() {
  const fw::Value& data = fw::G::save.data;
  const auto it = data.find("botplay");
  return it != data.end() && it->is_boolean() && it->get<bool>();
}

// A stored score as a number; anything else in the map reads as 0.
int storedScore(const fw::Value& value) {
  if (!value.is_number()) return 0;
  const double score = value.get<double>();
  if (!std::isfinite(score)) return 0;
  // Clamped first because casting an out-of-range double to int is undefined. Fractions are cut:
  // 12.9 reads as 12.
  if (score >= INT_MAX) return INT_MAX;
  if (score <= INT_MIN) return INT_MIN;
  return static_cast<int>(score);
}

void offer(const std::string& key, int score) {
  // A key seen for the first time is stored whatever its score, even 0 or less. An equal score
  // writes nothing, which spares a flush.
  if (Highscore::songScores.contains(key)) {
    if (storedScore(Highscore::songScores[key]) < score) Highscore::setScore(key, score);
  } else {
    Highscore::setScore(key, score);
  }
}

}  // namespace

std::string Highscore::formatSong(const std::string& song, int diff) {
  if (diff == 0) return song + "-easy";
  if (diff == 2) return song + "-hard";
  return song;
}

std::string Highscore::scoreKeyName(const std::string& song) {
  std::string key = song;
  for (char& c : key)
    if (c == ' ') c = '-';
  if (key == "Dad-Battle") return "Dadbattle";
  if (key == "Philly-Nice") return "Philly";
  return key;
}

void Highscore::saveScore(const std::string& song, int score, int diff) {
  const std::string key = formatSong(song, diff);
  if (botPlayOn()) {
    FW_TRACE("BotPlay detected. Score saving is disabled.");
    return;
  }
  // Posted before the comparison, so a score below the local best is sent too. The name goes out
  // without the difficulty suffix.
  NGio::postScore(score, song);
  offer(key, score);
}

void Highscore::saveWeekScore(int week, int score, int diff) {
  const std::string key = formatSong("week" + std::to_string(week), diff);
  if (botPlayOn()) {
    FW_TRACE("BotPlay detected. Score saving is disabled.");
    return;
  }
  NGio::postScore(score, "Week " + std::to_string(week));
  offer(key, score);
}

void Highscore::setScore(const std::string& key, int score) {
  songScores[key] = score;
  fw::G::save.data["songScores"] = songScores;
  fw::G::save.flush();
}

int Highscore::getScore(const std::string& song, int diff) {
  const std::string key = formatSong(song, diff);
  if (!songScores.contains(key)) setScore(key, 0);
  return storedScore(songScores[key]);
}

// Week scores share the map with songs under keys such as "week3-hard", so a song named "week3"
// would collide with them.
int Highscore::getWeekScore(int week, int diff) { return getScore("week" + std::to_string(week), diff); }

void Highscore::load() {
  const fw::Value& data = fw::G::save.data;
  const auto it = data.find("songScores");
  // With no saved field the map stays as it is, not emptied.
  if (it == data.end() || it->is_null()) return;
  if (!it->is_object()) {
    FW_TRACE("Save field songScores is not a map; starting with no best scores");
    songScores = fw::Value::object();
    return;
  }
  songScores = *it;
  // A best score that is no number reads as none, so the next score of that song replaces it.
  for (auto entry = songScores.begin(); entry != songScores.end();) {
    if (entry->is_number() && std::isfinite(entry->get<double>())) {
      ++entry;
      continue;
    }
    FW_TRACE("Best score ", entry.key(), " holds ", entry->dump(), ", which is no number; it reads as 0");
    // erase returns the next entry, so the loop must not advance again. Only the map changes here;
    // the save field keeps the bad entry until the next setScore.
    entry = songScores.erase(entry);
  }
}
