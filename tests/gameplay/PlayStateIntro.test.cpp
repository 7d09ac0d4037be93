// The story intros of the dialogue songs: the cover, the dialogue box, and the countdown after it.
#include <gtest/gtest.h>

#include "characters/DialogueBox.h"
#include "gameplay/PlayHarness.h"
#include "gameplay/PlayState.h"

namespace {

using playtest::PlayHarness;

// Empty slots in the member list need no check of their own, since the cast of a null pointer
// gives null. With no box on screen the result is null.
std::shared_ptr<DialogueBox> shownBox(const PlayState& play) {
  for (const auto& member : play.members) {
    if (auto box = std::dynamic_pointer_cast<DialogueBox>(member)) return box;
  }
  return nullptr;
}

// Story mode and the playlist are static, so they are set before the state starts.
std::shared_ptr<PlayState> startStory(PlayHarness& h, const std::string& folder, int week) {
  PlayState::isStoryMode = true;
  PlayState::storyPlaylist = {folder};
  return h.start(PlayHarness::chart(folder), week);
}

// Taps SPACE up to 20 times, letting 0.3 s pass after each, and stops once the countdown has
// begun. Nothing reports a failure, so callers check startedCountdown themselves.
void pressUntilCountdown(PlayHarness& h, const std::shared_ptr<PlayState>& play) {
  for (int i = 0; i < 20 && !play->startedCountdown; ++i) {
    h.keyDown(fw::Key::SPACE);
    h.step();
    h.keyUp(fw::Key::SPACE);
    // The condition is never true, so this simply runs the game for the whole time given.
    h.runUntil([] { return false; }, 0.3);
  }
  h.runUntil([&] { return play->startedCountdown; }, 2);
}

class StoryIntro : public ::testing::TestWithParam<std::pair<const char*, int>> {};

TEST_P(StoryIntro, TheBoxFollowsTheCoverAndStartsTheCountdown) {
  PLAY_HARNESS_OR_SKIP(h);
  const auto [folder, week] = GetParam();
  auto play = startStory(*h, folder, week);
  EXPECT_FALSE(play->startedCountdown);
  // This check and the next bracket the box's arrival: absent after 2.0 s, present after 2.2 s.
  h->runUntil([] { return false; }, 2.0);
  EXPECT_FALSE(shownBox(*play));
  EXPECT_FALSE(play->inCutscene);
  h->runUntil([] { return false; }, 0.2);
  auto box = shownBox(*play);
  ASSERT_TRUE(box);
  EXPECT_TRUE(play->inCutscene);
  EXPECT_FALSE(play->startedCountdown);
  ASSERT_FALSE(box->cameras.empty());
  EXPECT_EQ(box->cameras[0], play->camHUD);

  pressUntilCountdown(*h, play);
  EXPECT_TRUE(play->startedCountdown);
  EXPECT_FALSE(play->inCutscene);
}

INSTANTIATE_TEST_SUITE_P(DialogueSongs, StoryIntro,
                         ::testing::Values(std::pair{"senpai", 6}, std::pair{"roses", 6}, std::pair{"godlike", 1},
                                           std::pair{"nothing-rocks", 1}, std::pair{"tension", 1}));

TEST(StoryIntroThorns, TheTransformationComesBeforeTheBox) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = startStory(*h, "thorns", 6);
  // By this time the other dialogue songs already show their box; here the cutscene runs without
  // one.
  h->runUntil([] { return false; }, 2.2);
  EXPECT_TRUE(play->inCutscene);
  EXPECT_FALSE(shownBox(*play));
  // The sprite fades in over 2.1 s, then the sound of about 5 s runs before the box.
  h->runUntil([] { return false; }, 4);
  EXPECT_FALSE(shownBox(*play));
  // About 6.2 s have passed, so the box must come by roughly 14.2 s.
  ASSERT_TRUE(h->runUntil([&] { return shownBox(*play) != nullptr; }, 8));
  pressUntilCountdown(*h, play);
  EXPECT_TRUE(play->startedCountdown);
}

TEST(StoryIntroPlain, FreePlayOfADialogueSongStartsTheCountdownAtOnce) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(PlayHarness::chart("senpai"), 6);
  EXPECT_TRUE(play->startedCountdown);
  // Runs past the 2.2 s by which the story version shows its box.
  h->runUntil([] { return false; }, 3);
  EXPECT_FALSE(shownBox(*play));
}

TEST(StoryIntroPlain, OtherStorySongsStartTheCountdownAtOnce) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = startStory(*h, "tutorial", 0);
  EXPECT_TRUE(play->startedCountdown);
}

}  // namespace
