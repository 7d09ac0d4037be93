/*
 * Pins down the scoring rules with tables of inputs and expected results, with no play screen
 * running. A hit's timing error becomes a rating, accuracy and counts become a letter rank, and
 * the ranking line joins these with score and note rate into the HUD text. The line ends in the
 * same letter rank, so a changed rank threshold can fail both kinds of test.
 */
#include "gameplay/Ratings.h"

#include <gtest/gtest.h>

TEST(Ratings, WindowsBelongToTheBetterRating) {
  struct Case {
    double error, timeScale;
    const char* rating;
  };
  // Each limit is inclusive and grows with the time scale: the "sick" window of 45 becomes 45 *
  // 0.5 = 22.5, so an error of 22.6 is already "good".
  const Case cases[] = {
      // Safe frames 10.
      {0, 1, "sick"},
      {45, 1, "sick"},
      {45.01, 1, "good"},
      {90, 1, "good"},
      {90.5, 1, "bad"},
      {135, 1, "bad"},
      {135.1, 1, "shit"},
      {166, 1, "shit"},
      {166.01, 1, "miss"},
      // Safe frames 5 halve the windows: 22.5 sick, 45 good, 67.5 bad, 83 shit.
      {22.5, 0.5, "sick"},
      {22.6, 0.5, "good"},
      {45, 0.5, "good"},
      {45.1, 0.5, "bad"},
      {67.5, 0.5, "bad"},
      {67.6, 0.5, "shit"},
      {83, 0.5, "shit"},
      {83.1, 0.5, "miss"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ratings::ratingForError(c.error, c.timeScale), c.rating) << c.error << " at " << c.timeScale;
  }
}

TEST(Ratings, LetterRanks) {
  using C = Ratings::Counts;
  struct Case {
    double accuracy;
    C counts;
    bool botplay;
    const char* rank;
  };
  // The letter comes from accuracy and the bracket from the counts. The first count gives SDCB
  // from 1 to 9 and Clear from 10. Accuracy of exactly 0 gives "N/A", even for the bot, while -3
  // still ranks as D.
  const Case cases[] = {
      {0, C{}, false, "N/A"},
      {0, C{}, true, "N/A"},
      {50, C{}, true, "BotPlay"},
      {99.9935, C{}, false, "(MFC) AAAAA"},
      {99.98, C{0, 0, 0, 1}, false, "(GFC) AAAA:"},
      {99.97, C{0, 0, 1, 0}, false, "(FC) AAAA."},
      {99.955, C{0, 1, 0, 0}, false, "(FC) AAAA"},
      {99.9, C{1, 0, 0, 0}, false, "(SDCB) AAA:"},
      {99.8, C{9, 0, 0, 0}, false, "(SDCB) AAA."},
      {99.7, C{10, 0, 0, 0}, false, "(Clear) AAA"},
      {99, C{}, false, "(MFC) AA:"},
      {96.5, C{}, false, "(MFC) AA."},
      {93, C{}, false, "(MFC) AA"},
      {90, C{}, false, "(MFC) A:"},
      {85, C{}, false, "(MFC) A."},
      {80, C{}, false, "(MFC) A"},
      {70, C{}, false, "(MFC) B"},
      {60, C{}, false, "(MFC) C"},
      {59.99, C{12, 0, 0, 0}, false, "(Clear) D"},
      {-3, C{3, 0, 0, 0}, false, "(SDCB) D"},
  };
  for (const Case& c : cases) EXPECT_EQ(Ratings::letterRank(c.accuracy, c.counts, c.botplay), c.rank) << c.accuracy;
}

TEST(Ratings, RankingLine) {
  Ratings::LineInput in;
  in.score = 350;
  in.accuracy = 95.5;
  in.counts.misses = 3;
  EXPECT_EQ(Ratings::rankingLine(in), "Score:350 | Combo Breaks:3 | Accuracy:95.5 % | (SDCB) AA");

  // The input is reused, so earlier fields carry over. With 5 safe frames the second score appears
  // in brackets.
  in.safeFrames = 5;
  in.scoreDef = 300;
  EXPECT_EQ(Ratings::rankingLine(in), "Score:350 (300) | Combo Breaks:3 | Accuracy:95.5 % | (SDCB) AA");

  // Back at 10 the brackets go, although scoreDef still holds 300.
  in.safeFrames = 10;
  in.npsDisplay = true;
  in.nps = 4;
  in.maxNPS = 9;
  EXPECT_EQ(Ratings::rankingLine(in), "NPS: 4 (Max 9) | Score:350 | Combo Breaks:3 | Accuracy:95.5 % | (SDCB) AA");

  // The bot's line keeps just the note rate, so with that display off too it is empty.
  in.botplay = true;
  EXPECT_EQ(Ratings::rankingLine(in), "NPS: 4 (Max 9)");
  in.npsDisplay = false;
  EXPECT_EQ(Ratings::rankingLine(in), "");
}

TEST(Ratings, RankingLineRoundsAccuracyToTwoDecimals) {
  Ratings::LineInput in;
  // 66.666... is shown as 66.67, while a whole 100 gets no decimals.
  in.accuracy = 100.0 * 2 / 3;
  EXPECT_EQ(Ratings::rankingLine(in), "Score:0 | Combo Breaks:0 | Accuracy:66.67 % | (MFC) C");
  in.accuracy = 100;
  EXPECT_EQ(Ratings::rankingLine(in), "Score:0 | Combo Breaks:0 | Accuracy:100 % | (MFC) AAAAA");
}
