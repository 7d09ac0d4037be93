// The alternative pause screen: the buttons' looks, toggling, and where ACCEPT leads.
#include "characters/GitarooPause.h"

#include <gtest/gtest.h>

#include "gameplay/PlayHarness.h"
#include "gameplay/PlayState.h"
#include "menus/MainMenuState.h"

namespace {

using playtest::PlayHarness;

// The song is set before the screen is built, since choosing replay starts a play screen on it.
// One step runs after the switch, so callers get a screen that has already been through a frame.
std::shared_ptr<GitarooPause> open(PlayHarness& h) {
  PlayState::SONG = PlayHarness::chart("tutorial");
  auto screen = std::make_shared<GitarooPause>();
  fw::G::switchState(screen);
  h.step();
  return screen;
}

// All keys go down before a single step, so they count as pressed in the same frame. The second
// step runs with them released, so the next press is a new one.
void press(PlayHarness& h, std::initializer_list<fw::Key> keys) {
  for (fw::Key k : keys) h.keyDown(k);
  h.step();
  for (fw::Key k : keys) h.keyUp(k);
  h.step();
}

TEST(GitarooPause, OpensOnReplayAndLeftOrRightToggleOnce) {
  PLAY_HARNESS_OR_SKIP(h);
  auto screen = open(*h);
  EXPECT_TRUE(screen->replaySelect);
  EXPECT_EQ(screen->replayButton->animation.curFrame(), 1);
  EXPECT_EQ(screen->cancelButton->animation.curFrame(), 0);
  press(*h, {fw::Key::LEFT});
  EXPECT_FALSE(screen->replaySelect);
  EXPECT_EQ(screen->replayButton->animation.curFrame(), 0);
  EXPECT_EQ(screen->cancelButton->animation.curFrame(), 1);
  // Two keys in one frame flip the choice once, from cancel back to replay. One flip per key would
  // end on cancel again.
  press(*h, {fw::Key::LEFT, fw::Key::RIGHT});
  EXPECT_TRUE(screen->replaySelect);
}

TEST(GitarooPause, ReplayStartsTheSongAgain) {
  PLAY_HARNESS_OR_SKIP(h);
  auto screen = open(*h);
  PlayState::loadRep = true;
  PlayState::rep = std::make_shared<Replay>("test");
  press(*h, {fw::Key::ENTER});
  auto play = std::dynamic_pointer_cast<PlayState>(fw::G::state);
  ASSERT_TRUE(play);
  EXPECT_EQ(play->curSong, "Tutorial");
  EXPECT_TRUE(PlayState::loadRep);
}

TEST(GitarooPause, CancelLeavesForTheMenuAndEndsAReplay) {
  PLAY_HARNESS_OR_SKIP(h);
  auto screen = open(*h);
  PlayState::loadRep = true;
  // Replay is the opening choice, so without this step ENTER would restart the song.
  press(*h, {fw::Key::RIGHT});
  press(*h, {fw::Key::ENTER});
  EXPECT_NE(fw::G::state, screen);
  EXPECT_TRUE(std::dynamic_pointer_cast<MainMenuState>(fw::G::state));
  EXPECT_FALSE(PlayState::loadRep);
}

}  // namespace
