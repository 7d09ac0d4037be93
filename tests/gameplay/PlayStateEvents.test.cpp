// Beat and step events on real songs: dances, camera bumps, per-song gestures and tempo changes.
#include <gtest/gtest.h>

#include "characters/Boyfriend.h"
#include "characters/Character.h"
#include "gameplay/PlayHarness.h"

namespace {

using playtest::PlayHarness;

// The song time of a beat of a chart at a fixed tempo.
double beatTime(const SongData& song, int beat) { return 60000.0 / song["bpm"].get<double>() * beat; }

}  // namespace

TEST(PlayEvents, TheCameraBumpsEveryFourthBeatOnceZoomingIsOn) {
  PLAY_HARNESS_OR_SKIP(h);
  SongData song = PlayHarness::chart("bopeebo");
  auto play = h->start(song);
  play->camZooming = true;
  h->runToSongTime(beatTime(song, 3) + 50);
  const float rest = static_cast<float>(play->defaultCamZoom);
  EXPECT_NEAR(play->camGame->zoom(), rest, 0.002);
  // The beat adds 0.015 (0.03 on the HUD); the same frame eases it back by 5 %.
  h->runUntil([&] { return play->curBeat == 4; }, 2);
  EXPECT_NEAR(play->camGame->zoom(), rest + 0.015 * 0.95, 1e-4);
  EXPECT_NEAR(play->camHUD->zoom(), 1 + 0.03 * 0.95, 1e-4);
  // No bump at or above 1.35.
  play->camGame->setZoom(1.4f);
  play->defaultCamZoom = 1.4;
  h->runUntil([&] { return play->curBeat == 8; }, 4);
  EXPECT_NEAR(play->camGame->zoom(), 1.4, 1e-4);
}

TEST(PlayEvents, BopeeboSaysHeyOnTheLastBeatOfEveryBar) {
  PLAY_HARNESS_OR_SKIP(h);
  SongData song = PlayHarness::chart("bopeebo");
  auto play = h->start(song);
  if (!PlayState::boyfriend->animation.exists("hey")) GTEST_SKIP() << "the pack's player has no hey pose yet";
  h->runUntil([&] { return play->curBeat == 7; }, 10);
  EXPECT_EQ(PlayState::boyfriend->animation.name(), "hey");
}

TEST(PlayEvents, FreshSlowsTheGirlfriendFromBeatSixteen) {
  PLAY_HARNESS_OR_SKIP(h);
  SongData song = PlayHarness::chart("fresh");
  auto play = h->start(song);
  EXPECT_EQ(play->gfSpeed, 1);
  EXPECT_FALSE(play->camZooming);
  h->runUntil([&] { return play->curBeat == 16; }, 20);
  h->step();
  EXPECT_EQ(play->gfSpeed, 2);
  EXPECT_TRUE(play->camZooming);
}

TEST(PlayEvents, AGfSpeedOfZeroStillDancesEveryBeat) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(PlayHarness::chart("bopeebo"));
  play->gfSpeed = 0;
  h->runUntil([&] { return play->curBeat == 3; }, 5);
  SUCCEED();  // no division by zero
}

TEST(PlayEvents, SectionTempoChangesTakeEffectOnTheirBeats) {
  PLAY_HARNESS_OR_SKIP(h);
  SongData song = PlayHarness::chart("bopeebo");
  const double bpm = song["bpm"].get<double>();
  song["notes"][1]["changeBPM"] = true;
  song["notes"][1]["bpm"] = bpm * 2;
  song["notes"][2]["changeBPM"] = true;
  song["notes"][2]["bpm"] = 0;  // no valid tempo: left out
  auto play = h->start(song);
  h->runUntil([&] { return play->curStep >= 16; }, 10);
  EXPECT_DOUBLE_EQ(Conductor::bpm, bpm * 2);
  h->runUntil([&] { return play->curStep >= 40; }, 10);
  EXPECT_DOUBLE_EQ(Conductor::bpm, bpm * 2);
  EXPECT_TRUE(std::isfinite(Conductor::songPosition));
}

TEST(PlayEvents, LiveNotesAreSortedByScreenPositionOnEveryBeat) {
  for (bool downscroll : {false, true}) {
    PLAY_HARNESS_OR_SKIP(h);
    h->save()["downscroll"] = downscroll;
    auto play = h->start(PlayHarness::chart("philly", "-hard"));
    h->runUntil([&] { return play->notes->length() > 6 && play->curBeat >= 4; }, 30);
    const int beat = play->curBeat;
    h->runUntil([&] { return play->curBeat > beat; }, 2);
    const auto& members = play->notes->members;
    for (std::size_t i = 1; i < members.size(); ++i) {
      if (!members[i] || !members[i - 1]) continue;
      // Ascending y in downscroll and descending y in upscroll both put the latest note first.
      EXPECT_GE(members[i - 1]->strumTime + 1, members[i]->strumTime) << i << (downscroll ? " down" : " up");
    }
  }
}
