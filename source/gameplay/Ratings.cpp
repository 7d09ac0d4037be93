/*
 * Turns hit errors and judgement counters into rating names, a rank text and the HUD's score line.
 * ratingForError, letterRank and rankingLine work from their arguments alone, while
 * CalculateRating, GenerateLetterRank and CalculateRanking gather the live game state and pass it
 * to them.
 */
#include "gameplay/Ratings.h"

#include <cmath>

#include "core/Conductor.h"
#include "gameplay/HelperFunctions.h"
#include "gameplay/PlaySettings.h"
#include "gameplay/PlayStateShared.h"

// With a time scale of 1, an error of 100 is over 90 but not over 135 and gives "bad", while
// exactly 90 still gives "good". The tests must run from the widest bound down.
std::string Ratings::ratingForError(double noteDiff, double timeScale) {
  if (noteDiff > 166 * timeScale) return "miss";
  if (noteDiff > 135 * timeScale) return "shit";
  if (noteDiff > 90 * timeScale) return "bad";
  if (noteDiff > 45 * timeScale) return "good";
  return "sick";
}

namespace {

const char* clearMark(const Ratings::Counts& c) {
  if (c.misses == 0) {
    if (c.bads == 0 && c.shits == 0) return c.goods == 0 ? "(MFC)" : "(GFC)";
    return "(FC)";
  }
  return c.misses < 10 ? "(SDCB)" : "(Clear)";
}

struct Grade {
  double atLeast;
  const char* text;
};
// Sorted from the highest bound down because letterRank takes the first entry the accuracy
// reaches. 95 fails 96.5 but reaches 93, so with 3 misses the rank is "(SDCB) AA".
constexpr Grade GRADES[] = {
    {99.9935, " AAAAA"}, {99.98, " AAAA:"}, {99.97, " AAAA."}, {99.955, " AAAA"}, {99.9, " AAA:"},
    {99.8, " AAA."},     {99.7, " AAA"},    {99, " AA:"},      {96.5, " AA."},    {93, " AA"},
    {90, " A:"},         {85, " A."},       {80, " A"},        {70, " B"},        {60, " C"},
};

}  // namespace

std::string Ratings::letterRank(double accuracy, const Counts& counts, bool botplay) {
  if (accuracy == 0) return "N/A";
  if (botplay) return "BotPlay";
  std::string rank = clearMark(counts);
  // NaN fails every comparison below and would end as D, so the clear mark is returned alone.
  if (std::isnan(accuracy)) return rank;
  for (const Grade& grade : GRADES) {
    if (accuracy >= grade.atLeast) return rank + grade.text;
  }
  return rank + " D";
}

std::string Ratings::rankingLine(const LineInput& in) {
  std::string line;
  if (in.npsDisplay) {
    line += "NPS: " + std::to_string(in.nps) + " (Max " + std::to_string(in.maxNPS) + ")";
    if (!in.botplay) line += " | ";
  }
  // Botplay ends the line here, leaving just the NPS part, or an empty string when that display is
  // off.
  if (in.botplay) return line;
  line += "Score:" + std::to_string(in.score);
  if (in.safeFrames != 10) line += " (" + std::to_string(in.scoreDef) + ")";
  line += " | Combo Breaks:" + std::to_string(in.counts.misses);
  line += " | Accuracy:" + HelperFunctions::floatToString(HelperFunctions::truncateFloat(in.accuracy, 2)) + " %";
  line += " | " + letterRank(in.accuracy, in.counts, in.botplay);
  return line;
}

std::string Ratings::CalculateRating(double noteDiff, std::optional<double> customSafeZone) {
  // A custom zone of 83 gives a scale of 0.5, so the "sick" bound drops to 22.5 and an error of 30
  // rates "good".
  const double timeScale = customSafeZone ? *customSafeZone / 166 : Conductor::timeScale;
  if (PlaySettings::botplay()) return "good";
  return ratingForError(noteDiff, timeScale);
}

namespace {
Ratings::Counts currentCounts() {
  Ratings::Counts counts;
  counts.misses = PlayStateShared::misses;
  counts.shits = PlayStateShared::shits;
  counts.bads = PlayStateShared::bads;
  counts.goods = PlayStateShared::goods;
  return counts;
}
}  // namespace

std::string Ratings::GenerateLetterRank(double accuracy) {
  return letterRank(accuracy, currentCounts(), PlaySettings::botplay());
}

std::string Ratings::CalculateRanking(int score, int scoreDef, int nps, int maxNPS, double accuracy) {
  LineInput in;
  in.score = score;
  in.scoreDef = scoreDef;
  in.nps = nps;
  in.maxNPS = maxNPS;
  in.accuracy = accuracy;
  in.counts = currentCounts();
  in.safeFrames = Conductor::safeFrames;
  in.npsDisplay = PlaySettings::flag("npsDisplay");
  in.botplay = PlaySettings::botplay();
  return rankingLine(in);
}
