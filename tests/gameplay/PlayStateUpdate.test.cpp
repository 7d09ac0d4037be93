// The frame update on real songs: the clock, the countdown, the spawn, note placement in both scroll
// directions, the HUD and death.
#include <gtest/gtest.h>

#include "characters/Boyfriend.h"
#include "gameplay/PlayHarness.h"

namespace {

using playtest::PlayHarness;
using playtest::section;

// The first argument of section() decides whose notes lanes 0 to 3 are: the player's when true,
// the opponent's when false. The given notes go to the player, and an empty opponent section
// follows.
SongData tutorialWith(fw::Value notes) {
  SongData song = PlayHarness::chart("tutorial");
  song["notes"] = fw::Value::array({section(true, std::move(notes)), section(false, fw::Value::array())});
  return song;
}

}  // namespace

TEST(PlayUpdate, TheCountdownRunsFiveBeatsBeforeTheMusicStarts) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(PlayHarness::chart("tutorial"));  // 100 BPM: 600 ms a beat
  EXPECT_TRUE(play->startedCountdown);
  EXPECT_TRUE(play->startingSong);
  // Five beats of 600 ms put the clock at -3000 at the start; the music begins when it reaches 0.
  EXPECT_DOUBLE_EQ(Conductor::songPosition, -3000);
  ASSERT_EQ(PlayState::strumLineNotes->length(), 8);
  EXPECT_EQ(PlayState::cpuStrums->length(), 4);
  EXPECT_EQ(PlayState::playerStrums->length(), 4);
  // Lanes are 112 pixels apart. The player's four start half a screen, 640 pixels, after the
  // opponent's: 50 + 640 = 690.
  const float xs[8] = {50, 162, 274, 386, 690, 802, 914, 1026};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(PlayState::strumLineNotes->members[i]->x, xs[i]) << i;

  // One millisecond before zero the song must not have started yet.
  h->runToSongTime(-1);
  EXPECT_FALSE(play->songStarted);
  ASSERT_TRUE(h->runUntil([&] { return play->songStarted; }, 1));
  EXPECT_FALSE(play->startingSong);
  ASSERT_TRUE(fw::G::sound.music);
  EXPECT_TRUE(fw::G::sound.music->playing());
  EXPECT_GT(play->songLength, 10000);
  // The music and the clock move together from here.
  h->runToSongTime(5000);
  EXPECT_NEAR(fw::G::sound.music->time(), Conductor::songPosition, 20);
}

TEST(PlayUpdate, TheSongStartsWhereTheClockIsOnTheFrameThatReachedZero) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(PlayHarness::chart("tutorial"));
  h->runToSongTime(-3);
  ASSERT_FALSE(play->songStarted);
  // The step carries the clock from -3 to 7. Music and vocals must start at 7 too; starting them
  // at 0 would leave them 7 ms behind the notes for the whole song.
  h->step(0.010f);  // this frame ends 7 ms into the song
  ASSERT_TRUE(play->songStarted);
  ASSERT_TRUE(fw::G::sound.music);
  EXPECT_NEAR(Conductor::songPosition, 7, 0.01);
  EXPECT_NEAR(fw::G::sound.music->time(), Conductor::songPosition, 0.01);
  EXPECT_NEAR(play->vocals->time(), Conductor::songPosition, 0.01);
  EXPECT_TRUE(play->vocals->playing());
}

TEST(PlayUpdate, ReceptorsDropIntoPlaceOutsideStoryMode) {
  PLAY_HARNESS_OR_SKIP(h);
  h->start(PlayHarness::chart("tutorial"));
  fw::Sprite& first = *PlayState::strumLineNotes->members[0];
  EXPECT_FLOAT_EQ(first.y, 40);
  EXPECT_FLOAT_EQ(first.alpha(), 0);
  // Runs a plain 2.5 seconds. That is less than the 3-second countdown, so the receptors must be
  // in place before the music starts.
  h->runUntil([] { return false; }, 2.5);
  for (const auto& r : PlayState::strumLineNotes->members) {
    EXPECT_FLOAT_EQ(r->y, 50);
    EXPECT_FLOAT_EQ(r->alpha(), 1);
  }
}

TEST(PlayUpdate, NotesSpawnOneAFrameWithinReach) {
  PLAY_HARNESS_OR_SKIP(h);
  fw::Value burst = fw::Value::array();
  // Six notes at 2000 to 2005 ms, in lanes 0, 1, 2, 3, 0, 1.
  for (int i = 0; i < 6; ++i) burst.push_back({2000.0 + i, i % 4, 0});
  auto play = h->start(tutorialWith(burst));
  // Notes come into reach 3500 ms ahead, so the first is due at -1500. At -1510 it must still wait
  // in unspawnNotes.
  h->runToSongTime(2000 - 3500 - 10);
  EXPECT_EQ(play->notes->length(), 0);
  EXPECT_EQ(play->unspawnNotes.size(), 6u);
  h->runToSongTime(2000 - 3500 + 1);
  EXPECT_EQ(play->notes->length(), 1);
  // One note is moved per frame, so the last of the six appears five frames after the first.
  for (int i = 2; i <= 6; ++i) {
    h->step();
    EXPECT_EQ(play->notes->length(), i);
  }
  EXPECT_TRUE(play->unspawnNotes.empty());
}

// The parameter is the downscroll setting, so the test below runs once for each direction.
class PlayScroll : public ::testing::TestWithParam<bool> {};

TEST_P(PlayScroll, NotesApproachTheirReceptorFromTheScrollSide) {
  PLAY_HARNESS_OR_SKIP(h);
  const bool downscroll = GetParam();
  h->save()["downscroll"] = downscroll;
  h->save()["scrollSpeed"] = 2;
  auto play = h->start(tutorialWith({{6000, 1, 0}}));
  // The receptor line is at y 555 for downscroll and 50 for upscroll.
  const float line = downscroll ? 720 - 165 : 50;
  EXPECT_FLOAT_EQ(play->strumLine->y, line);
  EXPECT_FLOAT_EQ(play->healthBarBG->y, downscroll ? 50 : 648);
  EXPECT_FLOAT_EQ(play->scoreTxt->y, downscroll ? 100 : 698);

  h->runToSongTime(5000);
  ASSERT_EQ(play->notes->length(), 1);
  const Note& note = *play->notes->members[0];
  const fw::Sprite& receptor = *PlayState::playerStrums->members[1];
  EXPECT_FLOAT_EQ(receptor.y, line);
  // 0.45 px per ms at speed 2, 1000 ms ahead.
  const double d = 0.45 * (Conductor::songPosition - 6000) * 2;
  EXPECT_NEAR(note.y, downscroll ? line + d : line - d, 0.01);
  EXPECT_FLOAT_EQ(note.x, receptor.x);
}

INSTANTIATE_TEST_SUITE_P(Directions, PlayScroll, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Down" : "Up"; });

TEST(PlayUpdate, TheOpponentSingsItsOwnNotes) {
  PLAY_HARNESS_OR_SKIP(h);
  SongData song = PlayHarness::chart("bopeebo");  // dad, who has sing poses
  // An opponent section, so lane 2 is dad's and calls for his "singUP" pose.
  song["notes"] = fw::Value::array({section(false, {{3000, 2, 0}})});
  auto play = h->start(song);
  h->runToSongTime(3000 + 10);
  if (PlayState::dad->animation.exists("singUP")) {
    EXPECT_EQ(PlayState::dad->animation.name(), "singUP");
  }
  // The note is removed once the opponent has sung it, and it must not count as a miss for the
  // player.
  EXPECT_EQ(play->notes->length(), 0);
  EXPECT_TRUE(play->camZooming);
  EXPECT_EQ(PlayState::misses, 0);
}

TEST(PlayUpdate, HealthAtZeroStopsTheSong) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(PlayHarness::chart("tutorial"));
  h->runToSongTime(1000);
  play->health = 0;
  h->step();
  EXPECT_TRUE(PlayState::boyfriend->stunned);
  EXPECT_TRUE(play->paused);
  EXPECT_FALSE(fw::G::sound.music->playing());
  // The two frames after death must leave the clock exactly here, with no tolerance.
  const double stoppedAt = Conductor::songPosition;
  h->step();
  h->step();
  EXPECT_EQ(Conductor::songPosition, stoppedAt);
  // A miss after death changes nothing.
  play->noteMiss(0);
  EXPECT_EQ(play->health, 0);
}

TEST(PlayUpdate, HealthIsHeldAtTwo) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(PlayHarness::chart("tutorial"));
  // Set above the limit by hand; the next frame brings it back to 2, which the bar shows as 100
  // percent.
  play->health = 2.5;
  h->step();
  EXPECT_EQ(play->health, 2);
  EXPECT_DOUBLE_EQ(play->healthBar->percent(), 100);
}

TEST(PlayUpdate, TheScoreLineFollowsTheSettings) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(PlayHarness::chart("tutorial"));
  h->step();
  EXPECT_EQ(play->scoreTxt->text(), "Score:0 | Combo Breaks:0 | Accuracy:0 % | N/A");
  // The setting is read again while the song runs, so the line changes on the next frame without a
  // restart.
  h->save()["accuracyDisplay"] = false;
  h->step();
  EXPECT_EQ(play->scoreTxt->text(), "Score: 0");
}
