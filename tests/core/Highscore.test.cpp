/*
 * Checks how best scores are keyed, kept and stored. Highscore holds them in a static map, and the
 * tests compare that map with the save slot in memory and on disk. A score passes through the key
 * functions first, then replaces the old one only if it is higher and bot play is off.
 */
#include "core/Highscore.h"

#include <gtest/gtest.h>

#include "support/TestSave.h"
#include "support/TraceCapture.h"

namespace {

// The score map is static and would carry over between tests, so it is emptied before and after
// each one.
class HighscoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Highscore::songScores = fw::Value::object(); }
  void TearDown() override { Highscore::songScores = fw::Value::object(); }
  testsupport::TestSave save;
};

}  // namespace

TEST_F(HighscoreTest, ScoreKeys) {
  const struct {
    std::string name;
    int diff;
    const char* key;
  } cases[] = {
      {"Dad Battle", 2, "Dadbattle-hard"}, {"Philly Nice", 0, "Philly-easy"},
      {"Bopeebo", 1, "Bopeebo"},           {"Winter Horrorland", 2, "Winter-Horrorland-hard"},
      {"Tutorial", 3, "Tutorial"},         {"dad battle", 1, "dad-battle"},
  };
  for (const auto& c : cases) EXPECT_EQ(Highscore::formatSong(Highscore::scoreKeyName(c.name), c.diff), c.key);
  EXPECT_EQ(Highscore::formatSong("week3", 2), "week3-hard");
}

TEST_F(HighscoreTest, ScoresAreKeptOnlyWhenHigher) {
  Highscore::saveScore("Bopeebo", 5000, 1);
  EXPECT_EQ(save.onDisk()["songScores"]["Bopeebo"], 5000);

  // A change the game has not flushed shows whether an offer flushed the slot.
  save.data()["marker"] = 1;
  Highscore::saveScore("Bopeebo", 4000, 1);
  // An equal score counts as no improvement, so it does not write to disk either.
  Highscore::saveScore("Bopeebo", 5000, 1);
  EXPECT_EQ(Highscore::getScore("Bopeebo", 1), 5000);
  EXPECT_FALSE(save.onDisk().contains("marker"));

  Highscore::saveScore("Bopeebo", 6000, 1);
  EXPECT_EQ(Highscore::getScore("Bopeebo", 1), 6000);
  EXPECT_EQ(save.onDisk()["songScores"]["Bopeebo"], 6000);
  EXPECT_EQ(save.onDisk()["marker"], 1);

  // Week scores follow the same rule under keys of their own.
  Highscore::saveWeekScore(3, 12000, 2);
  Highscore::saveWeekScore(3, 100, 2);
  EXPECT_EQ(Highscore::getWeekScore(3, 2), 12000);
}

TEST_F(HighscoreTest, BotPlayKeepsEveryScore) {
  testsupport::TraceCapture trace;
  save.data()["botplay"] = true;
  Highscore::saveScore("Bopeebo", 999999, 1);
  Highscore::saveWeekScore(1, 999999, 1);
  EXPECT_TRUE(Highscore::songScores.empty());
  EXPECT_FALSE(save.data().contains("songScores"));
  EXPECT_EQ(trace.count("BotPlay detected. Score saving is disabled."), 2);
}

TEST_F(HighscoreTest, ShowingAMissingScoreStoresZero) {
  // Reading is not free of side effects: a missing score is entered as 0 and written to disk at
  // once.
  EXPECT_EQ(Highscore::getWeekScore(0, 2), 0);
  EXPECT_EQ(save.onDisk()["songScores"], fw::Value({{"week0-hard", 0}}));
}

TEST_F(HighscoreTest, LoadTakesOnlyAMap) {
  save.data()["songScores"] = {{"Bopeebo", 4200}};
  Highscore::load();
  EXPECT_EQ(Highscore::getScore("Bopeebo", 1), 4200);

  testsupport::TraceCapture trace;
  save.data()["songScores"] = 5;
  Highscore::load();
  EXPECT_TRUE(trace.contains("songScores is not a map"));
  // The 4200 loaded earlier is gone, so a field of the wrong type empties the map instead of
  // leaving old scores in it.
  EXPECT_EQ(Highscore::getScore("Bopeebo", 1), 0);

  // Entries that are no number read as no score, with a log line; the others stay.
  save.data()["songScores"] = {{"Bopeebo", "lots"}, {"South", 300}, {"Fresh", nullptr}, {"Dadbattle", {1}}};
  Highscore::load();
  EXPECT_EQ(Highscore::songScores, fw::Value({{"South", 300}}));
  EXPECT_TRUE(trace.contains("Best score Bopeebo holds \"lots\", which is no number; it reads as 0"));
  EXPECT_EQ(Highscore::getScore("Bopeebo", 1), 0);
  // The unreadable entry now counts as 0, so even a score of 10 beats it and replaces the text on
  // disk.
  Highscore::saveScore("Bopeebo", 10, 1);
  EXPECT_EQ(save.onDisk()["songScores"]["Bopeebo"], 10);

  Highscore::songScores = {{"kept", 1}};
  save.data().erase("songScores");
  // A slot without the field is different from one with a bad field: the scores in memory stay
  // untouched.
  Highscore::load();
  EXPECT_EQ(Highscore::songScores, fw::Value({{"kept", 1}}));
}
