/*
 * Takes the story menu through choosing a week and a difficulty, starting it, and the cases where
 * it must refuse: a missing chart, an empty week and a locked one. Accepting fills PlayState's
 * statics at once, but the play screen follows only after a delay, so tests check the statics
 * first and then step the game. Refusals must leave selectedWeek false and the same menu on
 * screen. Some tests edit the menu's own tables after it is built, others set the static unlock
 * list before.
 */
#include "menus/StoryMenuState.h"

#include <gtest/gtest.h>

#include "menus/MenuHarness.h"

namespace {

class StoryJourney : public testsupport::MenuTest {
 protected:
  std::shared_ptr<StoryMenuState> settled() {
    auto menu = start<StoryMenuState>();
    seconds(1.2f);
    return menu;
  }
};

TEST_F(StoryJourney, EntryShowsTheTutorialWeekAtNormal) {
  auto menu = start<StoryMenuState>();
  EXPECT_EQ(menu->curWeek, 0);
  EXPECT_EQ(menu->sprDifficulty->animation.name(), "normal");
  EXPECT_FLOAT_EQ(menu->sprDifficulty->offset.x, 70);
  // The tutorial week has no opponent, so the first of the three figures is hidden.
  EXPECT_FALSE(menu->grpWeekCharacters->members[0]->visible);
  EXPECT_EQ(menu->grpWeekCharacters->members[1]->animation.name(), "bf");
  EXPECT_EQ(menu->grpWeekCharacters->members[2]->animation.name(), "gf");
  EXPECT_EQ(menu->txtTracklist->text(), "TRACKS\n\nTUTORIAL\n");
  // Titles are dimmed only by a week change, so on entry even the unselected ones are opaque.
  for (const auto& title : menu->grpWeekText->members) EXPECT_FLOAT_EQ(title->alpha(), 1);
}

TEST_F(StoryJourney, WeeksAndDifficultiesWrap) {
  auto menu = settled();
  // Up from week 0 lands on week 1, the last of two. Difficulties wrap over 0 to 2 in the same
  // way, starting from 1.
  press(fw::Key::UP);
  EXPECT_EQ(menu->curWeek, 1);
  EXPECT_EQ(menu->txtTracklist->text(), "TRACKS\n\nNOTHING ROCKS\nGODLIKE\nTENSION\n");
  EXPECT_TRUE(menu->grpWeekCharacters->members[0]->visible);
  EXPECT_FLOAT_EQ(menu->grpWeekText->members[0]->alpha(), 0.6f);
  press(fw::Key::DOWN);
  EXPECT_EQ(menu->curWeek, 0);
  press(fw::Key::RIGHT);
  EXPECT_EQ(menu->curDifficulty, 2);
  press(fw::Key::RIGHT);
  EXPECT_EQ(menu->curDifficulty, 0);
  press(fw::Key::LEFT);
  EXPECT_EQ(menu->curDifficulty, 2);
  // The image drops from 15 above to 15 below the arrow while it fades in.
  const float arrowY = menu->leftArrow->y;
  seconds(0.1f);
  EXPECT_FLOAT_EQ(menu->sprDifficulty->y, arrowY + 15);
  EXPECT_FLOAT_EQ(menu->sprDifficulty->alpha(), 1);
}

TEST_F(StoryJourney, AcceptStartsTheWeekInStoryMode) {
  auto menu = settled();
  // Started here so the test can follow it: the music has to play on after the confirm and stop
  // once the play screen is up.
  fw::G::sound.playMusic(Paths::music("freakyMenu"));
  press(fw::Key::DOWN);
  press(fw::Key::RIGHT);
  press(fw::Key::ENTER);
  EXPECT_EQ(PlayState::storyPlaylist, (std::vector<std::string>{"Nothing Rocks", "Godlike", "Tension"}));
  EXPECT_TRUE(PlayState::isStoryMode);
  EXPECT_EQ(PlayState::storyDifficulty, 2);
  EXPECT_EQ(PlayState::storyWeek, 1);
  EXPECT_EQ(PlayState::campaignScore, 0);
  EXPECT_EQ(PlayState::SONG.value("song", ""), "Nothing Rocks");
  EXPECT_EQ(menu->grpWeekCharacters->members[1]->animation.name(), "bfConfirm");
  EXPECT_TRUE(menu->grpWeekText->members[1]->isFlashing);
  press(fw::Key::ESCAPE);  // no way back once chosen
  EXPECT_FALSE(menu->movedBack);
  seconds(0.8f);
  EXPECT_TRUE(fw::G::sound.music && fw::G::sound.music->playing());
  EXPECT_TRUE(current<StoryMenuState>());
  ASSERT_TRUE(waitFor<PlayState>(2));
  EXPECT_FALSE(fw::G::sound.music->playing());
}

TEST_F(StoryJourney, WeekWithoutItsFirstChartStays) {
  auto menu = settled();
  // Changed on this menu alone, after it was built, so that the first song of week 0 has no chart.
  menu->weekData[0] = {"Missing Song"};
  press(fw::Key::ENTER);
  EXPECT_FALSE(menu->selectedWeek);
  // Both flags have to stay clear, or the menu would take no further accept.
  EXPECT_FALSE(menu->stopspamming);
  EXPECT_TRUE(PlayState::storyPlaylist.empty());
  EXPECT_NE(fw::Notice::current().find("missing-song"), std::string::npos);
  // Gives a delayed switch time to show itself before checking that the menu is still there.
  seconds(1.5f);
  EXPECT_EQ(current<StoryMenuState>(), menu);
}

// The week tables edited out of step: a week without songs is refused, one without a name or characters
// shows none.
TEST_F(StoryJourney, AWeekWithoutSongsNameOrCharactersStays) {
  auto menu = settled();
  menu->weekData[0].clear();
  menu->weekNames.clear();
  menu->weekCharacters.clear();
  // A change of 0 keeps week 0 selected but redraws its texts and figures from the tables just
  // emptied.
  menu->changeWeek(0);
  seconds(0.1f);
  press(fw::Key::ENTER);
  EXPECT_FALSE(menu->selectedWeek);
  EXPECT_EQ(fw::Notice::current(), "Week not started: week 0 has no songs");
  EXPECT_EQ(menu->txtWeekTitle->text(), "");
  seconds(1.5f);
  EXPECT_EQ(current<StoryMenuState>(), menu);
}

TEST_F(StoryJourney, LockedWeekIgnoresAccept) {
  // Set before settled(), because the locks are created with the menu; one locked week gives one
  // lock.
  StoryMenuState::weekUnlocked = {true, false};
  auto menu = settled();
  EXPECT_EQ(menu->grpLocks->length(), 1);
  press(fw::Key::DOWN);
  steps(1);
  EXPECT_FALSE(menu->difficultySelectors->visible);
  // A locked title stays dim even while it is the selected one.
  EXPECT_FLOAT_EQ(menu->grpWeekText->members[1]->alpha(), 0.6f);
  press(fw::Key::ENTER);
  EXPECT_FALSE(menu->selectedWeek);
  seconds(3);  // the lock follows its title (a frame behind while it glides)
  EXPECT_NEAR(menu->grpLocks->members[0]->y, menu->grpWeekText->members[1]->y, 0.5);
}

TEST_F(StoryJourney, ShownWeekScoreHalvesTheDistance) {
  auto menu = settled();
  // Both scores are set by hand, so the count does not depend on saved scores.
  menu->lerpScore = 1000;
  menu->intendedScore = 0;
  std::vector<int> shown;
  for (int i = 0; i < 10; ++i) {
    steps(1);
    shown.push_back(menu->lerpScore);
  }
  // Each frame takes the midpoint and drops the fraction, as in 125 to 62, so a falling score does
  // reach 0.
  EXPECT_EQ(shown, (std::vector<int>{500, 250, 125, 62, 31, 15, 7, 3, 1, 0}));
  menu->intendedScore = 1000;
  for (int i = 0; i < 12; ++i) steps(1);
  // A rising score stops one short: 500, 750, 875, 937, 968, 984, 992, 996, 998, 999, and then the
  // midpoint of 999 and 1000 rounds down to 999 again.
  EXPECT_EQ(menu->lerpScore, 999);
  EXPECT_EQ(menu->scoreText->text(), "WEEK SCORE:999");
}

TEST_F(StoryJourney, BackGoesToTheMainMenu) {
  auto menu = settled();
  press(fw::Key::ESCAPE);
  EXPECT_TRUE(menu->movedBack);
  EXPECT_TRUE(waitFor<MainMenuState>(2));
}

}  // namespace
