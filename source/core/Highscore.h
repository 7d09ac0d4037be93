#pragma once
// Best scores per song and difficulty and per story week, kept in the save field "songScores".
#include <string>

#include "framework/Value.h"

class Highscore {
 public:
  // Score key → best score; after load, a copy of the save field that every setScore writes back.
  static fw::Value songScores;

  // song + "-easy" (0), "" (1 and any other), "-hard" (2).
  static std::string formatSong(const std::string& song, int diff);
  // A display name in score-key form: spaces to "-" with the case kept, then "Dad-Battle" → "Dadbattle"
  // and "Philly-Nice" → "Philly".
  static std::string scoreKeyName(const std::string& song);

  // Offers a score: kept only when higher than the stored one, and never while bot play is on.
  static void saveScore(const std::string& song, int score = 0, int diff = 0);
  static void saveWeekScore(int week = 1, int score = 0, int diff = 0);
  // Stores unconditionally and flushes the slot.
  static void setScore(const std::string& key, int score);
  // The best score; one not stored yet is stored as 0 first (and flushed).
  static int getScore(const std::string& song, int diff);
  static int getWeekScore(int week, int diff);
  // Takes the map from the save slot when it holds one.
  static void load();
};
