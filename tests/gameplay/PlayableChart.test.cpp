// The playable-chart check every way into the play screen shares.
#include "gameplay/PlayableChart.h"

#include <gtest/gtest.h>

#include "framework/Assets.h"
#include "framework/Notice.h"
#include "support/OggFixture.h"
#include "support/TestAssets.h"

namespace {

// The tempo is valid and the empty note list is accepted, so the song name alone decides the
// result.
SongData chartOf(const fw::Value& song) { return {{"song", song}, {"bpm", 100}, {"notes", fw::Value::array()}}; }

class PlayableChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string tone = testing_support::encodeOggTone(0.2);
    // One playable file and three bad ones: no bytes at all, plain text under an audio name, and
    // real audio cut off after 60 bytes. The last begins like a good file, so looking at its first
    // bytes is not enough.
    assets_.add("songs", "good/Inst.ogg", "MUSIC", tone)
        .add("songs", "empty/Inst.ogg", "MUSIC", "")
        .add("songs", "text/Inst.ogg", "MUSIC", "not audio, a renamed text file\n")
        .add("songs", "cut/Inst.ogg", "MUSIC", tone.substr(0, 60))
        .library("default")
        .load();
    // The notice is shared by the whole program, so it is cleared before and after each test to
    // keep texts from leaking between them.
    fw::Notice::clear();
  }
  void TearDown() override { fw::Notice::clear(); }
  testsupport::TestAssets assets_;
};

TEST_F(PlayableChartTest, RefusesWhatThePlayScreenCouldNotPlayByItsOwnName) {
  struct Case {
    fw::Value song;
    const char* notice;  // the start of the notice, or "" when the chart is playable
  };
  // Names with path parts are refused as names, before any file is looked up, so their notice
  // never speaks of missing audio. "Other Song" is a fine name and gets as far as the lookup, in
  // lower case with a dash: other-song.
  const Case cases[] = {
      {"Good", ""},
      {nullptr, "Chart not playable: it names no song"},
      {"", "Chart not playable: it names no song"},
      {5, "Chart not playable: it names no song"},
      {"../../../tmp/evil", "Chart not playable: the song name \"../../../tmp/evil\" is not a plain name"},
      {"a/b", "Chart not playable: the song name \"a/b\" is not a plain name"},
      {"C:\\x", "Chart not playable: the song name \"C:\\x\" is not a plain name"},
      {"..", "Chart not playable: the song name \"..\" is not a plain name"},
      {std::string(10000, 'a'), "Chart not playable: the song name \"aaaaaaaa"},
      {"Other Song", "Song audio missing: songs:assets/songs/other-song/Inst.ogg"},
      {"Empty", "Song audio not playable: songs:assets/songs/empty/Inst.ogg"},
      {"Text", "Song audio not playable: songs:assets/songs/text/Inst.ogg"},
      {"Cut", "Song audio not playable: songs:assets/songs/cut/Inst.ogg"},
  };
  for (const Case& c : cases) {
    // An empty optional means the chart can be played; otherwise it holds the notice text.
    const std::optional<std::string> problem = PlayableChart::problem(chartOf(c.song));
    // Cut to 30 characters because one of the names is 10000 long and would flood the failure
    // output.
    const std::string shown = c.song.dump().substr(0, 30);
    if (*c.notice == '\0') {
      EXPECT_FALSE(problem) << shown << ": " << problem.value_or("");
    } else {
      ASSERT_TRUE(problem) << shown;
      EXPECT_EQ(problem->rfind(c.notice, 0), 0u) << shown << ": " << *problem;
      EXPECT_LT(problem->size(), 200u) << shown;  // a long name is cut short in the notice
    }
  }
}

// Charts made in memory (the editor's) pass the same tempo range as charts read from files.
TEST_F(PlayableChartTest, ATempoOutsideTheUsableRangeIsRefused) {
  // Both ends of the range, 1 and 5000, are usable; 0.5 and 5001 lie just outside. The extreme
  // values are positive and finite, so testing for those two properties alone would let them
  // through.
  for (double bpm : {1e-300, 0.5, 5001.0, 1e300, 1.0, 5000.0}) {
    SongData chart = chartOf("Good");
    chart["bpm"] = bpm;
    const bool usable = bpm >= 1 && bpm <= 5000;
    EXPECT_EQ(PlayableChart::problem(chart),
              usable ? std::nullopt : std::optional<std::string>("Chart not playable: Good has no valid tempo"))
        << bpm;
  }
}

TEST_F(PlayableChartTest, CheckShowsTheNoticeAndLoadRefusesAMissingChart) {
  EXPECT_TRUE(PlayableChart::check(chartOf("Good")));
  // A playable chart must leave the notice empty.
  EXPECT_EQ(fw::Notice::current(), "");
  EXPECT_FALSE(PlayableChart::check(chartOf("a/b")));
  EXPECT_NE(fw::Notice::current().find("\"a/b\" is not a plain name"), std::string::npos);
  // The set-up adds audio but no chart, so loading fails even for the song whose audio is
  // playable.
  EXPECT_FALSE(PlayableChart::load("good", "good"));
  EXPECT_EQ(fw::Notice::current().rfind("Chart not loaded: ", 0), 0u);
}

}  // namespace
