/*
 * Scores a timing error in two steps: Ratings names it, then pointsFor() looks up that name's
 * points.
 */
#include "gameplay/ConvertScore.h"

#include "gameplay/Ratings.h"

int ConvertScore::pointsFor(const std::string& rating) {
  if (rating == "sick") return 350;
  if (rating == "good") return 200;
  if (rating == "shit") return -300;
  return 0;
}

int ConvertScore::convertScore(double noteDiff) { return pointsFor(Ratings::CalculateRating(noteDiff, 166)); }
