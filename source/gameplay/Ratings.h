#pragma once
// Judgement of a hit's time error, the letter rank and the HUD's score line.
#include <optional>
#include <string>

class Ratings {
 public:
  // The judgement counters a rank is made from.
  struct Counts {
    int misses = 0, shits = 0, bads = 0, goods = 0;
  };
  // What the score line shows; read from the play screen, the save slot and the song clock by the caller.
  struct LineInput {
    int score = 0, scoreDef = 0, nps = 0, maxNPS = 0;
    double accuracy = 0;
    Counts counts;
    int safeFrames = 10;
    bool npsDisplay = false;
    bool botplay = false;
  };

  // "sick", "good", "bad", "shit", or "miss" beyond the window; every bound belongs to the better rating.
  static std::string ratingForError(double noteDiff, double timeScale);
  static std::string letterRank(double accuracy, const Counts& counts, bool botplay);
  static std::string rankingLine(const LineInput& input);

  // The same, reading the song clock, the save slot and the play screen's counters as they stand.
  // noteDiff is the size of the error; a custom safe zone replaces the clock's timescale by zone / 166.
  static std::string CalculateRating(double noteDiff, std::optional<double> customSafeZone = std::nullopt);
  static std::string GenerateLetterRank(double accuracy);
  static std::string CalculateRanking(int score, int scoreDef, int nps, int maxNPS, double accuracy);
};
