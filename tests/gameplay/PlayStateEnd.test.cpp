// The song end on real charts: scores, replays, the free-play and offset-test exits, and a story week
// from its first song to the next week's unlock.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Highscore.h"
#include "core/NGio.h"
#include "framework/Notice.h"
#include "gameplay/PlayHarness.h"
#include "gameplay/PlayState.h"
#include "menus/FreeplayState.h"
#include "menus/StoryMenuState.h"
#include "options/OptionsMenu.h"
#include "support/TraceCapture.h"

namespace {

namespace stdfs = std::filesystem;
using playtest::PlayHarness;

int replayFiles() {
  int n = 0;
  for (const auto& entry : stdfs::directory_iterator(stdfs::current_path() / "assets" / "replays")) {
    (void)entry;
    ++n;
  }
  return n;
}

// Ends the song with this score and runs the frame in which the switch takes effect.
void finish(PlayHarness& h, const std::shared_ptr<PlayState>& play, int score) {
  play->songScore = score;
  play->endSong();
  h.step();
}

struct Week {
  std::vector<std::string> songs;
  int week;
  int difficulty;
};

std::shared_ptr<PlayState> startWeek(PlayHarness& h, const Week& w) {
  PlayState::isStoryMode = true;
  PlayState::storyPlaylist = w.songs;
  PlayState::storyWeek = w.week;
  PlayState::storyDifficulty = w.difficulty;
  PlayState::campaignScore = 0;
  const std::string suffix = w.difficulty == 0 ? "-easy" : w.difficulty == 2 ? "-hard" : "";
  return h.start(Song::loadFromJson(Paths::songFolderName(w.songs[0]) + suffix, w.songs[0]), w.week);
}

// Best scores live in a process-wide map: each test starts from none.
class PlayStateEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    Highscore::songScores = fw::Value::object();
    StoryMenuState::weekUnlocked = {true, true, true};
  }
  void TearDown() override {
    Highscore::songScores = fw::Value::object();
    StoryMenuState::weekUnlocked = {true, true, true};
  }
};

TEST_F(PlayStateEnd, FreePlaySavesAHigherScoreAndTheReplayThenGoesBack) {
  PLAY_HARNESS_OR_SKIP(h);
  testsupport::TraceCapture trace;
  auto play = h->start(PlayHarness::chart("tutorial"));
  play->songScore = 1200;
  play->endSong();
  // Free play starts no menu music of its own.
  EXPECT_FALSE(fw::G::sound.music && fw::G::sound.music->name.find("freakyMenu") != std::string::npos);
  h->step();
  EXPECT_EQ(Highscore::getScore("Tutorial", 1), 1200);
  EXPECT_EQ(replayFiles(), 1);
  EXPECT_TRUE(trace.contains("WENT BACK TO FREEPLAY??"));
  EXPECT_TRUE(std::dynamic_pointer_cast<FreeplayState>(fw::G::state));

  // A lower score later leaves the best one.
  auto again = h->start(PlayHarness::chart("tutorial"));
  finish(*h, again, 300);
  EXPECT_EQ(Highscore::getScore("Tutorial", 1), 1200);
}

TEST_F(PlayStateEnd, NoScoreIsSavedInBotPlay) {
  PLAY_HARNESS_OR_SKIP(h);
  h->save()["botplay"] = true;
  auto play = h->start(PlayHarness::chart("tutorial"));
  finish(*h, play, 5000);
  EXPECT_EQ(Highscore::getScore("Tutorial", 1), 0);
}

TEST_F(PlayStateEnd, APlaybackSavesNoScoreNoReplayAndLeavesTheSettingsAlone) {
  PLAY_HARNESS_OR_SKIP(h);
  h->loadReplay(false, 1);
  auto play = h->start(PlayHarness::chart("tutorial"));
  finish(*h, play, 5000);
  EXPECT_FALSE(PlayState::loadRep);
  EXPECT_EQ(Highscore::getScore("Tutorial", 1), 0);
  EXPECT_EQ(replayFiles(), 0);
  h->expectOwnSettingsKept();
}

TEST_F(PlayStateEnd, TheOffsetTestStoresItsResultAndPlaysTheMenuMusic) {
  PLAY_HARNESS_OR_SKIP(h);
  PlayState::offsetTesting = true;
  auto play = h->start(PlayHarness::chart("tutorial"));
  play->offsetTest = 12.25;
  finish(*h, play, 0);
  EXPECT_FALSE(PlayState::offsetTesting);
  EXPECT_EQ(h->save()["offset"], 12.25);
  ASSERT_TRUE(fw::G::sound.music);
  EXPECT_TRUE(fw::G::sound.music->playing());
  EXPECT_NE(fw::G::sound.music->name.find("freakyMenu"), std::string::npos);
  EXPECT_TRUE(std::dynamic_pointer_cast<OptionsMenu>(fw::G::state));
}

TEST_F(PlayStateEnd, TheLastWeekUnlocksItselfAndAddsNoFlag) {
  PLAY_HARNESS_OR_SKIP(h);
  StoryMenuState::weekUnlocked = {true, false};
  auto play = startWeek(*h, {{"Nothing Rocks"}, 1, 1});
  finish(*h, play, 10);
  EXPECT_EQ(StoryMenuState::weekUnlocked, (std::vector<bool>{true, true}));
}

TEST_F(PlayStateEnd, AStoryWeekPlaysThroughAndUnlocksTheNextWeek) {
  PLAY_HARNESS_OR_SKIP(h);
  // As a save with week 1 unlocked leaves the story menu's flags at start-up.
  StoryMenuState::weekUnlocked = {true, true, false, false};
  auto play = startWeek(*h, {{"Nothing Rocks", "Godlike", "Tension"}, 1, 2});
  finish(*h, play, 100);
  // The next song comes up at once, with the week's difficulty and no transition.
  auto second = std::dynamic_pointer_cast<PlayState>(fw::G::state);
  ASSERT_TRUE(second);
  EXPECT_NE(second, play);
  EXPECT_EQ(Song::string(PlayState::SONG, "song").value_or(""), "Godlike");
  EXPECT_EQ(PlayState::storyPlaylist, (std::vector<std::string>{"Godlike", "Tension"}));
  EXPECT_EQ(PlayState::campaignScore, 100);
  EXPECT_EQ(Highscore::getScore("Nothing-Rocks", 2), 100);

  finish(*h, second, 200);
  auto third = std::dynamic_pointer_cast<PlayState>(fw::G::state);
  ASSERT_TRUE(third);
  EXPECT_EQ(Song::string(PlayState::SONG, "song").value_or(""), "Tension");

  finish(*h, third, 300);
  EXPECT_TRUE(std::dynamic_pointer_cast<StoryMenuState>(fw::G::state));
  EXPECT_EQ(PlayState::campaignScore, 600);
  EXPECT_EQ(Highscore::getWeekScore(1, 2), 600);
  EXPECT_EQ(StoryMenuState::weekUnlocked, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(h->save()["weekUnlocked"], fw::Value::parse("[true, true, true, false]"));
  ASSERT_TRUE(fw::G::sound.music);
  EXPECT_NE(fw::G::sound.music->name.find("freakyMenu"), std::string::npos);
  // The week's end was written to disk.
  fw::Save reread;
  reread.bind("bopple", "gorblefinch42");
  EXPECT_EQ(reread.data["weekUnlocked"], h->save()["weekUnlocked"]);
}

TEST_F(PlayStateEnd, AWeekMissingItsNextChartReturnsToTheStoryMenuKeepingTheFirstScore) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = startWeek(*h, {{"Nothing Rocks", "No Such Song"}, 1, 1});
  finish(*h, play, 150);
  EXPECT_TRUE(std::dynamic_pointer_cast<StoryMenuState>(fw::G::state));
  EXPECT_NE(fw::Notice::current().find("no-such-song"), std::string::npos) << fw::Notice::current();
  EXPECT_EQ(Highscore::getScore("Nothing-Rocks", 1), 150);
  // No week was finished: nothing is unlocked or stored as a week score.
  EXPECT_FALSE(h->save().contains("weekUnlocked"));
  EXPECT_EQ(Highscore::getWeekScore(1, 1), 0);
  ASSERT_TRUE(fw::G::sound.music);
  EXPECT_NE(fw::G::sound.music->name.find("freakyMenu"), std::string::npos);
}

TEST_F(PlayStateEnd, AWeekPlayedBackSavesNoWeekScore) {
  PLAY_HARNESS_OR_SKIP(h);
  StoryMenuState::weekUnlocked = {true, true, false};
  PlayState::rep = std::make_shared<Replay>("test");
  PlayState::loadRep = true;
  auto play = startWeek(*h, {{"Nothing Rocks"}, 1, 1});
  finish(*h, play, 400);
  EXPECT_EQ(Highscore::getWeekScore(1, 1), 0);
  EXPECT_EQ(Highscore::getScore("Nothing-Rocks", 1), 0);
  // The week still counts as played through.
  EXPECT_EQ(StoryMenuState::weekUnlocked, (std::vector<bool>{true, true, true}));
}

// A portal that only holds the week medal and counts its unlocks.
class MedalCore : public PortalCore {
 public:
  Medal weekMedal;
  int unlocks = 0;
  MedalCore() {
    weekMedal.sendUnlock = [this] { ++unlocks; };
  }
  bool attemptingLogin() const override { return false; }
  void requestLogin(std::function<void()>) override {}
  void addLoginListener(std::function<void()>) override {}
  std::string userName() const override { return ""; }
  std::string sessionId() const override { return ""; }
  void requestMedals(std::function<void()>) override {}
  void requestScoreBoards(std::function<void()>) override {}
  std::vector<ScoreBoard>& scoreBoards() override { return boards; }
  Medal* medal(int id) override { return id == NGio::WEEK_MEDAL ? &weekMedal : nullptr; }
  void logEvent(const std::string&) override {}
  void requestCurrentVersion(const std::string&, std::function<void(const fw::Value&)>) override {}

 private:
  std::vector<ScoreBoard> boards;
};

// The week's medal goes to the portal only when a session is open and the week's score counts.
TEST_F(PlayStateEnd, AFinishedWeekUnlocksItsMedalOnlyWhenLoggedIn) {
  PLAY_HARNESS_OR_SKIP(h);
  struct Case {
    bool loggedIn;
    bool playback;
    int unlocks;
  };
  for (const Case& c : {Case{false, false, 0}, Case{true, false, 1}, Case{true, true, 0}}) {
    SCOPED_TRACE(testing::Message() << "logged in " << c.loggedIn << ", playback " << c.playback);
    auto core = std::make_shared<MedalCore>();
    NGio::core = core;
    NGio::isLoggedIn = c.loggedIn;
    if (c.playback) {
      PlayState::rep = std::make_shared<Replay>("test");
      PlayState::loadRep = true;
    }
    auto play = startWeek(*h, {{"Nothing Rocks"}, 1, 1});
    finish(*h, play, 10);
    EXPECT_TRUE(std::dynamic_pointer_cast<StoryMenuState>(fw::G::state));
    EXPECT_EQ(core->unlocks, c.unlocks);
    NGio::isLoggedIn = false;
    NGio::core.reset();
    PlayState::loadRep = false;
    PlayState::rep.reset();
  }
}

TEST_F(PlayStateEnd, TheSongEndsOnceHoweverOftenItsEndIsReached) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = startWeek(*h, {{"Nothing Rocks", "Godlike", "Tension"}, 1, 1});
  play->songScore = 100;
  // The music's completion, a script's call and a stray second completion, all in one frame.
  play->endSong();
  play->endSong();
  if (const PlayState::Method* end = PlayState::method("endSong")) (*end)(*play, {});
  h->step();
  EXPECT_EQ(PlayState::storyPlaylist, (std::vector<std::string>{"Godlike", "Tension"}));
  EXPECT_EQ(Song::string(PlayState::SONG, "song").value_or(""), "Godlike");
  EXPECT_EQ(PlayState::campaignScore, 100);
  EXPECT_EQ(replayFiles(), 1);
}

// A chart that reaches the play screen past the menus' check (or whose audio went since) is refused
// there: the notice, back where it was picked from, and nothing stored under its name.
TEST_F(PlayStateEnd, AChartThatCannotPlayIsRefusedWithNothingSaved) {
  PLAY_HARNESS_OR_SKIP(h);
  struct Case {
    const char* song;
    bool story;
    bool offsetTest;
    const char* notice;
  };
  const Case cases[] = {
      {"Nope", false, false, "Song audio missing: songs:assets/songs/nope/Inst.ogg"},
      {"", false, false, "Chart not playable: it names no song"},
      {"Nope", true, false, "Song audio missing: "},
      {"Nope", false, true, "Song audio missing: "},
  };
  for (const Case& c : cases) {
    SongData chart = PlayHarness::chart("tutorial");
    chart["song"] = c.song;
    PlayState::isStoryMode = c.story;
    PlayState::storyPlaylist = {c.song};
    PlayState::offsetTesting = c.offsetTest;
    PlayState::rep = std::make_shared<Replay>("na");
    auto play = h->start(chart);
    for (int i = 0; i < 3; ++i) h->step();
    EXPECT_EQ(fw::Notice::current().rfind(c.notice, 0), 0u) << c.song << ": " << fw::Notice::current();
    if (c.offsetTest) {
      EXPECT_TRUE(std::dynamic_pointer_cast<OptionsMenu>(fw::G::state)) << c.song;
    } else if (c.story) {
      EXPECT_TRUE(std::dynamic_pointer_cast<StoryMenuState>(fw::G::state)) << c.song;
    } else {
      EXPECT_TRUE(std::dynamic_pointer_cast<FreeplayState>(fw::G::state)) << c.song;
    }
    EXPECT_FALSE(PlayState::offsetTesting);
    EXPECT_EQ(replayFiles(), 0) << c.song;
    EXPECT_FALSE(Highscore::songScores.contains("")) << c.song;
    EXPECT_FALSE(Highscore::songScores.contains("Nope")) << c.song;
  }
  PlayState::isStoryMode = false;
}

}  // namespace
