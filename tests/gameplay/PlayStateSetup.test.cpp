// The set-up of the play screen on real charts: presence texts, HUD, receptors, intros and the song end.
#include <gtest/gtest.h>

#include "characters/Boyfriend.h"
#include "core/Main.h"
#include "framework/Notice.h"
#include "gameplay/PlayHarness.h"
#include "platform/Files.h"

namespace {
using playtest::PlayHarness;
}  // namespace

TEST(PlaySetup, TheHudNamesTheSongAndDifficulty) {
  struct Case {
    int difficulty;
    bool watermarks;
    const char* watermark;
    const char* storyText;
  };
  // The last case uses a difficulty outside the three named ones. The watermark then falls back to
  // "Easy", while the story text is left empty, so the two texts don't share one lookup.
  const Case cases[] = {{1, true, "Tutorial Normal - BE 1.5.2", "Normal"},
                        {2, false, "Tutorial Hard", "Hard"},
                        {0, true, "Tutorial Easy - BE 1.5.2", "Easy"},
                        {7, true, "Tutorial Easy - BE 1.5.2", ""}};
  for (const Case& c : cases) {
    PLAY_HARNESS_OR_SKIP(h);
    PlayState::storyDifficulty = c.difficulty;
    Main::watermarks = c.watermarks;
    auto play = h->start(PlayHarness::chart("tutorial"));
    EXPECT_EQ(play->brevEngineWatermark->text(), c.watermark);
    EXPECT_EQ(play->storyDifficultyText, c.storyText);
    EXPECT_EQ(play->detailsText, "Freeplay");
    EXPECT_EQ(play->detailsPausedText, "Paused - Freeplay");
    // Main::watermarks is a static, and the second case turns it off. The checks above are
    // EXPECTs, which don't leave the function, so the value is put back even when a case fails.
    Main::watermarks = true;
  }
}

TEST(PlaySetup, BotPlayMovesTheScoreLineAndShowsItsLabel) {
  PLAY_HARNESS_OR_SKIP(h);
  h->save()["botplay"] = true;
  auto play = h->start(PlayHarness::chart("tutorial"));
  // The centre of the 1280-wide screen less 20, so x is 620.
  EXPECT_FLOAT_EQ(play->scoreTxt->x, 1280 / 2 - 20);
  EXPECT_TRUE(play->contains(play->botPlayState.get()));
  EXPECT_FALSE(play->contains(play->replayTxt.get()));
  // The label zooms with the game camera; the rest of the HUD is on the HUD camera.
  EXPECT_TRUE(play->botPlayState->cameras.empty());
  // Comparing whole vectors demands exactly one camera, the HUD's. A second camera would draw the
  // text twice.
  EXPECT_EQ(play->scoreTxt->cameras, std::vector<fw::Ref<fw::Camera>>{play->camHUD});
  EXPECT_EQ(play->healthBar->cameras, std::vector<fw::Ref<fw::Camera>>{play->camHUD});
}

TEST(PlaySetup, TheSongPositionBarSpansTheSongOnceItStarts) {
  PLAY_HARNESS_OR_SKIP(h);
  h->save()["songPosition"] = true;
  auto play = h->start(PlayHarness::chart("tutorial"));
  ASSERT_NE(PlayState::songPosBar, nullptr);
  // Before the music runs the bar has a fixed range of 90000. It gets its real range when the song
  // starts, so this must be read before the runUntil below.
  EXPECT_FLOAT_EQ(PlayState::songPosBar->max, 90000);
  EXPECT_FLOAT_EQ(PlayState::songPosBG->y, 10);
  // The tutorial runs at 100 BPM, so its countdown of five 600 ms beats takes 3 seconds, well
  // inside the 5 allowed here.
  ASSERT_TRUE(h->runUntil([&] { return play->songStarted; }, 5));
  EXPECT_NEAR(PlayState::songPosBar->max, play->songLength - 1000, 0.5);
  EXPECT_EQ(PlayState::songPosBar->numDivisions, 1000);
}

TEST(PlaySetup, InStoryModeTheReceptorsStandStillFromTheStart) {
  PLAY_HARNESS_OR_SKIP(h);
  PlayState::isStoryMode = true;
  auto play = h->start(PlayHarness::chart("bopeebo"), 1);
  EXPECT_EQ(play->detailsText, "Story Mode: Week 1");
  // Outside story mode the receptors start at y 40 with alpha 0 and drop to these values. Here
  // they must already be in place before a frame has run.
  for (const auto& r : PlayState::strumLineNotes->members) {
    EXPECT_FLOAT_EQ(r->y, 50);
    EXPECT_FLOAT_EQ(r->alpha(), 1);
  }
}

TEST(PlaySetup, PixelReceptorsAreSixTimesTheirCellWithoutSmoothing) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(PlayHarness::chart("senpai"), 6);
  // The skip leaves the whole test, so without the image the stage name at the end isn't checked
  // either.
  if (!testsupport::packHasImage("weeb/pixelUI/arrows-pixels")) GTEST_SKIP() << "no pixel arrows in the pack yet";
  for (const auto& r : PlayState::strumLineNotes->members) {
    // A cell of 17 pixels at the pixel zoom of 6 gives 102.
    EXPECT_FLOAT_EQ(r->width, 102);
    EXPECT_FALSE(r->antialiasing);
  }
  EXPECT_EQ(PlayState::curStage, "school");
}

TEST(PlaySetup, TheLightSwitchIntroHidesTheHudThenZoomsOut) {
  PLAY_HARNESS_OR_SKIP(h);
  PlayState::isStoryMode = true;
  auto play = h->start(PlayHarness::chart("winter-horrorland"), 5);
  EXPECT_FALSE(play->camHUD->visible);
  EXPECT_FALSE(play->startedCountdown);
  // The predicate is never true, so this just runs the game for 0.15 seconds. It lands in the dark
  // part of the intro, where the camera is zoomed in and aimed far above the stage.
  h->runUntil([] { return false; }, 0.15);
  EXPECT_FLOAT_EQ(play->camGame->zoom(), 1.5f);
  EXPECT_FLOAT_EQ(play->camFollow->y, -2050);
  // Stops on the frame the HUD comes back. The countdown must still be waiting then, because the
  // zoom out follows first.
  h->runUntil([&] { return play->camHUD->visible; }, 1);
  EXPECT_FALSE(play->startedCountdown);
  ASSERT_TRUE(h->runUntil([&] { return play->startedCountdown; }, 3));
  // The countdown may begin only when the zoom is back at the stage's default; the small tolerance
  // allows for the rounding of an animated value.
  EXPECT_NEAR(play->camGame->zoom(), play->defaultCamZoom, 1e-3);
}

TEST(PlaySetup, TheGirlfriendAsOpponentTakesHerPlace) {
  PLAY_HARNESS_OR_SKIP(h);
  h->start(PlayHarness::chart("tutorial"));
  // The tutorial's opponent is "gf" herself. She is placed as the opponent on the girlfriend's
  // spot, and the usual girlfriend sprite is hidden so that she isn't seen twice.
  EXPECT_EQ(PlayState::dad->curCharacter, "gf");
  EXPECT_FLOAT_EQ(PlayState::dad->x, 400);
  EXPECT_FLOAT_EQ(PlayState::dad->y, 130);
  EXPECT_FALSE(PlayState::gf->visible);
}

TEST(PlaySetup, TheSongEndSavesAReplayWithTheSpeedItWasPlayedAt) {
  struct Case {
    double saved;
    double written;
  };
  // A saved speed of 1 means the chart's own speed, so the replay must hold 1.2 and not 1. A saved
  // 1.5 overrides the chart and is written as it is.
  const Case cases[] = {{1, 1.2}, {1.5, 1.5}};  // the tutorial's own speed is 1.2
  for (const Case& c : cases) {
    PLAY_HARNESS_OR_SKIP(h);
    h->save()["scrollSpeed"] = c.saved;
    h->save()["downscroll"] = true;
    auto play = h->start(PlayHarness::chart("tutorial"));
    // The note times are put in by hand, so nothing has to be played. The half millisecond shows
    // that fractions survive the trip through the file.
    play->saveNotes = {1000.5, 2000};
    play->endSong();
    EXPECT_FALSE(play->canPause);
    std::vector<std::string> files = platform::fs::listDirectory(h->scratch_ / "assets" / "replays");
    // Exactly one file also shows that the second case doesn't see the replay of the first. It is
    // an ASSERT because files[0] is read next.
    ASSERT_EQ(files.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // name holds the time and varies.
    EXPECT_EQ(files[0].rfind("replay-Tutorial-time", 0), 0u) << files[0];
    auto rep = Replay::LoadReplay(files[0]);
    EXPECT_TRUE(rep->valid);
    // The file name carries the display form "Tutorial", the replay's data the lower-case form.
    EXPECT_EQ(rep->replay.songName, "tutorial");
    EXPECT_EQ(rep->replay.songDiff, 1);
    EXPECT_DOUBLE_EQ(rep->replay.noteSpeed, c.written);
    EXPECT_TRUE(rep->replay.isDownscroll);
    EXPECT_EQ(rep->replay.songNotes, (std::vector<double>{1000.5, 2000}));
  }
}

TEST(PlaySetup, AReplayThatCannotBeWrittenDoesNotStopTheSongEnd) {
  PLAY_HARNESS_OR_SKIP(h);
  // With its folder gone the replay can't be written. endSong() must still run on to the point
  // where pausing is off, and report the failure as a notice.
  std::filesystem::remove_all(h->scratch_ / "assets" / "replays");
  auto play = h->start(PlayHarness::chart("tutorial"));
  play->endSong();
  EXPECT_FALSE(play->canPause);
  EXPECT_EQ(fw::Notice::current().rfind("Replay not saved: ", 0), 0u) << fw::Notice::current();
}

TEST(PlaySetup, TheResetKeyKillsWhenItIsOn) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(PlayHarness::chart("tutorial"));
  h->keyDown(fw::Key::R);
  h->step();
  // The key is released so that the second keyDown below is a new press, made with the setting on.
  h->keyUp(fw::Key::R);
  EXPECT_FALSE(PlayState::boyfriend->stunned);
  h->save()["resetButton"] = true;
  h->keyDown(fw::Key::R);
  h->step();
  EXPECT_TRUE(PlayState::boyfriend->stunned);
  // Health still reads 1 after the key has killed, whereas death by damage is the case where it
  // reads 0.
  EXPECT_EQ(play->health, 1);
}

// Everything a song can show or play once it runs is loaded in the set-up: after the countdown starts,
// nothing is read from disk, not even for the first hit's rating, combo digits or a miss sound.
TEST(PlaySetup, NoAssetIsReadFromDiskOnceTheCountdownStarts) {
  struct Case {
    const char* folder;
    int week;
  };
  // The normal look, the pixel look of the school stages, and stages whose events play sounds.
  const Case cases[] = {{"tutorial", 0}, {"senpai", 6}, {"spookeez", 2}, {"satin-panties", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    PLAY_HARNESS_OR_SKIP(h);
    // Hits by the bot, then misses: the player lets notes pass and presses lanes with none.
    h->save()["botplay"] = true;
    h->save()["ghost"] = false;
    auto play = h->start(PlayHarness::chart(c.folder), c.week);
    // Taken after start() has done the set-up, so its loads are already in the count and any later
    // read makes the final comparison fail.
    const std::uint64_t loadsAtCountdown = fw::Assets::fileLoads();
    ASSERT_TRUE(h->runUntil([&] { return play->songStarted; }, 10));
    ASSERT_TRUE(h->runUntil([&] { return play->totalPlayed >= 12; }, 60));
    // The setting changes in the middle of the song; from here the bot no longer hits the player's
    // notes.
    h->save()["botplay"] = false;
    // Six presses, each followed by half a second without input, give about 3 seconds in which
    // notes can pass unhit.
    for (int press = 0; press < 6; ++press) {
      h->keyDown(fw::Key::LEFT);
      h->step();
      h->keyUp(fw::Key::LEFT);
      h->runUntil([] { return false; }, 0.5);
    }
    // Guards the check below: without a miss, the miss sounds would never have been asked for.
    EXPECT_GT(play->misses, 0);
    EXPECT_EQ(fw::Assets::fileLoads(), loadsAtCountdown);
  }
}
