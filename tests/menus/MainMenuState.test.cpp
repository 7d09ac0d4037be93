/*
 * Plays the main menu from its slide-in to each place it leads: story mode, freeplay, the options
 * and back to the title. The first visit animates the items and holds the selection still until
 * finishedFunnyMove is set, so tests that move the selection begin with settledMenu(), while the
 * others press keys during the animation on purpose. The harness resets the menu's statics around
 * each journey, which makes every start a first visit unless a test clears firstStart.
 */
#include "menus/MainMenuState.h"

#include <gtest/gtest.h>

#include "menus/FreeplayState.h"
#include "menus/MenuHarness.h"
#include "options/OptionsMenu.h"

namespace {

class MainMenuJourney : public testsupport::MenuTest {
 protected:
  // A menu whose slide-in has finished, so the selection moves.
  std::shared_ptr<MainMenuState> settledMenu() {
    auto menu = start<MainMenuState>();
    seconds(2);
    EXPECT_TRUE(MainMenuState::finishedFunnyMove);
    return menu;
  }
};

TEST_F(MainMenuJourney, ItemsSlideInAndSelectionWraps) {
  auto menu = start<MainMenuState>();
  EXPECT_FALSE(MainMenuState::firstStart);
  press(fw::Key::UP);  // during the slide-in the selection does not move
  EXPECT_EQ(menu->curSelected, 0);
  seconds(2);
  // The four items rest 160 apart: 60, 220, 380 and 540.
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(menu->menuItems->members[i]->y, 60 + 160 * i);
  EXPECT_EQ(menu->menuItems->members[0]->animation.name(), "selected");
  press(fw::Key::UP);
  EXPECT_EQ(menu->curSelected, 3);
  EXPECT_EQ(menu->optionShit[3], "options");
  press(fw::Key::DOWN);
  EXPECT_EQ(menu->curSelected, 0);
  EXPECT_EQ(menu->menuItems->members[1]->animation.name(), "idle");
}

TEST_F(MainMenuJourney, ItemsStandInPlaceOnLaterVisits) {
  // Cleared before start(), because the menu decides while it is being built whether to animate
  // the items.
  MainMenuState::firstStart = false;
  auto menu = start<MainMenuState>();
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(menu->menuItems->members[i]->y, 60 + 160 * i);
}

TEST_F(MainMenuJourney, ConfirmDuringTheSlideInOpensTheStoryMenu) {
  auto menu = start<MainMenuState>();
  seconds(0.1f);
  // Only 12 steps in, confirm already works although moving does not, so it picks item 0, story
  // mode.
  press(fw::Key::ENTER);
  EXPECT_TRUE(menu->selectedSomethin);
  press(fw::Key::DOWN);
  EXPECT_EQ(menu->curSelected, 0);
  ASSERT_TRUE(waitFor<StoryMenuState>(4));
}

TEST_F(MainMenuJourney, ConfirmFlickersThenOpensFreeplay) {
  auto menu = settledMenu();
  press(fw::Key::DOWN);
  press(fw::Key::ENTER);
  EXPECT_TRUE(menu->selectedSomethin);
  seconds(0.5f);
  // Item 0 was not chosen, so it is the one fading out.
  EXPECT_LT(menu->menuItems->members[0]->alpha(), 1.0f);
  ASSERT_TRUE(waitFor<FreeplayState>(3));
}

TEST_F(MainMenuJourney, WithoutFlashingTheSelectedItemWaitsVisible) {
  auto menu = settledMenu();
  // Written after the menu is up, since start() binds the save slot and fills in its defaults
  // while it builds the game.
  fw::G::save.data["flashing"] = false;
  press(fw::Key::DOWN);
  press(fw::Key::ENTER);
  // Checked on every step, because a flicker lasting a single frame would be missed by looking
  // only at the end.
  for (int i = 0; i < 100; ++i) {
    steps(1);
    ASSERT_FALSE(menu->magenta->visible);
    ASSERT_TRUE(menu->menuItems->members[1]->visible);
  }
  ASSERT_TRUE(waitFor<FreeplayState>(2));
}

TEST_F(MainMenuJourney, DonateLeavesTheMenuUsable) {
  auto menu = settledMenu();
  press(fw::Key::DOWN);
  press(fw::Key::DOWN);
  ASSERT_EQ(menu->optionShit[static_cast<std::size_t>(menu->curSelected)], "donate");
  press(fw::Key::ENTER);
  // Donate leads to no other screen, so the flag has to stay clear or the menu would ignore the Up
  // below.
  EXPECT_FALSE(menu->selectedSomethin);
  press(fw::Key::UP);
  EXPECT_EQ(menu->curSelected, 1);
}

TEST_F(MainMenuJourney, OptionsOpensTheOptionsMenu) {
  auto menu = settledMenu();
  // Up from item 0 wraps to item 3, the options.
  press(fw::Key::UP);
  press(fw::Key::ENTER);
  ASSERT_TRUE(waitFor<OptionsMenu>(3));
}

TEST_F(MainMenuJourney, BackReturnsToTheTitle) {
  start<MainMenuState>();
  press(fw::Key::ESCAPE);
  ASSERT_TRUE(waitFor<TitleState>(2));
}

TEST(MainMenuVersion, WatermarksAddTheEngineVersion) {
  Main::watermarks = true;
  EXPECT_EQ(MainMenuState::versionText(), "0.2.7.1 BPL - 1.5.2 Brev Engine");
  Main::watermarks = false;
  EXPECT_EQ(MainMenuState::versionText(), "0.2.7.1");
  // Put back by hand, as a plain TEST has no harness teardown to restore this shared static.
  Main::watermarks = true;
}

}  // namespace
