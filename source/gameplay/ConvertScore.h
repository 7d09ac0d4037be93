#pragma once
#include <string>

class ConvertScore {
 public:
  // Points of a time error at the fixed 166 ms window: "sick" 350, "good" 200, "bad" 0, "shit" -300,
  // anything else 0 (in bot play every hit rates "good").
  static int convertScore(double noteDiff);
  static int pointsFor(const std::string& rating);
};
