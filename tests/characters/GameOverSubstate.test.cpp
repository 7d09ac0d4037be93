// The game-over overlay on a real song: opening on death, the body and suffix by player, retry and the
// way back, and what leaving does to a replay's settings.
#include "characters/GameOverSubstate.h"

#include <gtest/gtest.h>

#include "characters/Boyfriend.h"
#include "core/Conductor.h"
#include "gameplay/PlayHarness.h"
#include "gameplay/PlayState.h"
#include "menus/FreeplayState.h"
#include "menus/StoryMenuState.h"

namespace {

using playtest::PlayHarness;

std::shared_ptr<GameOverSubstate> dieIn(PlayHarness& h, const std::shared_ptr<PlayState>& play) {
  h.runUntil([&] { return play->songStarted; }, 10);
  play->health = 0;
  h.step();
  return std::dynamic_pointer_cast<GameOverSubstate>(play->subState);
}

void press(PlayHarness& h, fw::Key key) {
  h.keyDown(key);
  h.step();
  h.keyUp(key);
  h.step();
}

TEST(GameOverSubstate, OpensWhenHealthRunsOutAndHidesTheStage) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(PlayHarness::chart("tutorial"));
  auto over = dieIn(*h, play);
  ASSERT_TRUE(over);
  EXPECT_TRUE(PlayState::boyfriend->stunned);
  EXPECT_TRUE(play->paused);
  EXPECT_FALSE(play->persistentUpdate);
  EXPECT_FALSE(play->persistentDraw);
  EXPECT_EQ(over->bf->curCharacter, "bf");
  EXPECT_EQ(over->stageSuffix, "");
  EXPECT_EQ(over->bf->curAnimName(), "firstDeath");
  EXPECT_DOUBLE_EQ(Conductor::bpm, 100);
  EXPECT_FALSE(fw::G::sound.music && fw::G::sound.music->playing());

  // The game-over music starts as the death animation ends, and the body loops.
  ASSERT_TRUE(h->runUntil([&] { return over->bf->curAnimName() == "deathLoop"; }, 10));
  ASSERT_TRUE(fw::G::sound.music);
  EXPECT_TRUE(fw::G::sound.music->playing());
  EXPECT_NE(fw::G::sound.music->name.find("gameOver"), std::string::npos);
  EXPECT_EQ(fw::G::sound.music->name.find("-pixel"), std::string::npos);
}

TEST(GameOverSubstate, APixelPlayerDiesAsThePixelBodyWithPixelSounds) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(PlayHarness::chart("senpai"), 6);
  auto over = dieIn(*h, play);
  ASSERT_TRUE(over);
  EXPECT_EQ(over->bf->curCharacter, "bf-pixel-dead");
  EXPECT_EQ(over->stageSuffix, "-pixel");
  ASSERT_TRUE(h->runUntil([&] { return fw::G::sound.music && fw::G::sound.music->playing(); }, 10));
  EXPECT_NE(fw::G::sound.music->name.find("gameOver-pixel"), std::string::npos);
}

TEST(GameOverSubstate, AcceptRetriesTheSameSongOnceAfterTheFade) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(PlayHarness::chart("tutorial"));
  auto over = dieIn(*h, play);
  ASSERT_TRUE(over);
  press(*h, fw::Key::ENTER);
  EXPECT_TRUE(over->isEnding);
  EXPECT_EQ(over->bf->curAnimName(), "deathConfirm");
  // A second press changes nothing: one sound, one timer.
  press(*h, fw::Key::ENTER);
  EXPECT_EQ(over->bf->curAnimName(), "deathConfirm");
  // 0.7 s, then a 2 s fade: still here at 2.5 s, a new play screen by 2.8 s.
  h->runUntil([] { return false; }, 2.5);
  EXPECT_EQ(fw::G::state, play);
  ASSERT_TRUE(h->runUntil([&] { return fw::G::state != play; }, 0.5));
  auto again = std::dynamic_pointer_cast<PlayState>(fw::G::state);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->curSong, "Tutorial");
}

TEST(GameOverSubstate, BackLeavesForTheSongMenuAndEndsAReplay) {
  PLAY_HARNESS_OR_SKIP(h);
  // A replay that scrolls up at its own speed, over a player who scrolls down at 2.5.
  h->loadReplay(false, 1);
  auto play = h->start(PlayHarness::chart("tutorial"));
  auto over = dieIn(*h, play);
  ASSERT_TRUE(over);
  press(*h, fw::Key::ESCAPE);
  EXPECT_FALSE(PlayState::loadRep);
  EXPECT_TRUE(std::dynamic_pointer_cast<FreeplayState>(fw::G::state));
  h->expectOwnSettingsKept();
  // Leaving closed the old play's script host and statics.
  EXPECT_FALSE(PlayState::luaModchart);
  EXPECT_FALSE(PlayState::instance);
}

TEST(GameOverSubstate, BackDuringTheRetryFadeStillLeaves) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(PlayHarness::chart("tutorial"));
  auto over = dieIn(*h, play);
  ASSERT_TRUE(over);
  press(*h, fw::Key::ENTER);
  h->runUntil([] { return false; }, 1.5);
  press(*h, fw::Key::ESCAPE);
  h->runUntil([] { return false; }, 3);
  EXPECT_TRUE(std::dynamic_pointer_cast<FreeplayState>(fw::G::state));
}

TEST(GameOverSubstate, BackInStoryModeLeadsToTheStoryMenu) {
  PLAY_HARNESS_OR_SKIP(h);
  PlayState::isStoryMode = true;
  PlayState::storyPlaylist = {"Tutorial"};
  auto play = h->start(PlayHarness::chart("tutorial"));
  auto over = dieIn(*h, play);
  ASSERT_TRUE(over);
  press(*h, fw::Key::ESCAPE);
  EXPECT_TRUE(std::dynamic_pointer_cast<StoryMenuState>(fw::G::state));
}

TEST(GameOverSubstate, RetryKeepsAReplayPlaying) {
  PLAY_HARNESS_OR_SKIP(h);
  PlayState::rep = std::make_shared<Replay>("test");
  PlayState::loadRep = true;
  auto play = h->start(PlayHarness::chart("tutorial"));
  auto over = dieIn(*h, play);
  ASSERT_TRUE(over);
  press(*h, fw::Key::ENTER);
  ASSERT_TRUE(h->runUntil([&] { return fw::G::state != play; }, 4));
  EXPECT_TRUE(std::dynamic_pointer_cast<PlayState>(fw::G::state));
  EXPECT_TRUE(PlayState::loadRep);
}

}  // namespace
