/*
 * Runs the options screen in a headless game and checks its rows, its info line, the stored
 * settings and the screens it opens. The fixture seeds the save, loads the key bindings, then
 * switches to the menu and runs one frame, so each of its tests starts on the category list with
 * the cursor at the top. Keys are queued by tap, down and up, and only a frame makes the menu act
 * on them. The last test stands outside the fixture and presses one entry without the menu.
 */
#include "options/OptionsMenu.h"

#include <gtest/gtest.h>

#include "options/ActionOptions.h"
#include "options/GameplayCustomizeState.h"
#include "options/KeyBindMenu.h"
#include "core/Conductor.h"
#include "core/PlayerSettings.h"
#include "framework/G.h"
#include "gameplay/PlayState.h"
#include "menus/Alphabet.h"
#include "menus/LoadReplayState.h"
#include "menus/MainMenuState.h"
#include "support/ContentPack.h"
#include "support/HeadlessGame.h"
#include "support/TestSave.h"

namespace {

using fw::Key;
using platform::EventType;

// The options screen in a headless game, on a slot with the start-up defaults that matter here.
class OptionsMenuTest : public testsupport::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // Needed because a skip in the base SetUp doesn't return from this override.
    if (IsSkipped()) return;
    game = std::make_unique<testsupport::HeadlessGame>([] { return std::make_shared<fw::State>(); });
    save = std::make_unique<testsupport::TestSave>();
    // Seeded before the menu is built, since rows and info line show the stored values.
    save->data()["offset"] = 0;
    save->data()["fpsCap"] = 120;
    save->data()["downscroll"] = false;
    save->data()["killBind"] = "R";
    PlayerSettings::playerOneControls().loadKeyBinds();
    menu = std::make_shared<OptionsMenu>();
    fw::G::switchState(menu);
    game->steps(1);
  }
  void TearDown() override {
    // The menu and the game go before the save, so a screen that writes on its way out still has a
    // slot to write to.
    menu.reset();
    game.reset();
    save.reset();
    // Static play state would otherwise leak into later tests.
    PlayStateShared::reset();
  }
  // Press and release fall into the same frame and still count as one press. No key is left held
  // for the next tap.
  void tap(Key key) {
    game->key(EventType::KeyDown, key);
    game->key(EventType::KeyUp, key);
    game->steps(1);
  }
  void down(Key key) { game->key(EventType::KeyDown, key); }
  void up(Key key) { game->key(EventType::KeyUp, key); }
  // The text object is static, so this reads the line without going through the fixture's menu
  // pointer.
  std::string info() const { return OptionsMenu::versionShit->text(); }
  std::string rowText(int i) const { return menu->grpControls->members[i]->text; }
  // Opens category c and moves the cursor to entry e.
  void openEntry(int c, int e) {
    // Steps are relative to the current cursor, so this works only from the category list with the
    // first category selected. Opening a category puts the cursor on its first entry, so
    // openEntry(0, 4) presses ENTER once and then DOWN four times.
    for (int i = 0; i < c; ++i) tap(Key::DOWN);
    tap(Key::ENTER);
    for (int i = 0; i < e; ++i) tap(Key::DOWN);
  }
  double offset() const { return save->data()["offset"].get<double>(); }

  std::unique_ptr<testsupport::HeadlessGame> game;
  std::unique_ptr<testsupport::TestSave> save;
  std::shared_ptr<OptionsMenu> menu;
};

}  // namespace

TEST_F(OptionsMenuTest, ListsTheCategoriesUndimmedUntilTheFirstMove) {
  EXPECT_EQ(OptionsMenu::instance, menu.get());
  ASSERT_EQ(menu->grpControls->length(), 3);
  EXPECT_EQ(rowText(0), "Gameplay");
  EXPECT_EQ(rowText(1), "Appearance");
  EXPECT_EQ(rowText(2), "Misc");
  for (const auto& row : menu->grpControls->members) EXPECT_FLOAT_EQ(row->alpha(), 1);
  EXPECT_EQ(info(), "Offset (Left, Right, Shift for slow): 0 - Description - none");

  // Moving up from the first row wraps to the last, and this first move is also what dims the rows
  // that aren't selected.
  tap(Key::UP);
  EXPECT_EQ(menu->curSelected, 2);
  EXPECT_FLOAT_EQ(menu->grpControls->members[2]->alpha(), 1);
  EXPECT_FLOAT_EQ(menu->grpControls->members[0]->alpha(), 0.6f);
  // A row's target is its index minus the selected one: 0 - 2 = -2.
  EXPECT_EQ(menu->grpControls->members[0]->targetY, -2);
  EXPECT_EQ(info(), "Offset (Left, Right, Shift for slow): 0 - Description - Please select a category");
  tap(Key::DOWN);
  EXPECT_EQ(menu->curSelected, 0);
}

TEST_F(OptionsMenuTest, EachCategoryListsItsEntries) {
  // Most settings are missing from the seeded save and therefore read as off. The accuracy mode
  // shows Complex when missing, and the watermark row follows a live flag instead of the save.
  const std::vector<std::vector<std::string>> rows = {
      {"Key Bindings", "Upscroll", "No Ghost Tapping", "Safe Frames", "FPS Cap", "Scroll Speed",
       "Accuracy Mode: Complex", "Reset Button off", "Customize Gameplay"},
      {"Distractions off", "FPS Rainbow off", "Accuracy off", "NPS Display off", "Song Position off",
       "CPU Strums stay static"},
      {"FPS Counter off", "Load replays", "Flashing Lights off", "Watermarks on", "BotPlay off"},
  };
  for (int c = 0; c < 3; ++c) {
    // Leaving a category puts the cursor back on the first one, so each pass counts its moves from
    // the top.
    for (int i = 0; i < c; ++i) tap(Key::DOWN);
    tap(Key::ENTER);
    ASSERT_TRUE(menu->isCat);
    ASSERT_EQ(menu->grpControls->length(), static_cast<int>(rows[c].size())) << c;
    for (int i = 0; i < static_cast<int>(rows[c].size()); ++i) EXPECT_EQ(rowText(i), rows[c][i]) << c << "/" << i;
    tap(Key::BACKSPACE);
    ASSERT_FALSE(menu->isCat);
    EXPECT_EQ(menu->curSelected, 0);
    EXPECT_EQ(rowText(0), "Gameplay");
  }
}

TEST_F(OptionsMenuTest, AcceptOnAToggleRebuildsItsRowInPlace) {
  openEntry(0, 1);
  // A copy of the list, so the rows from before the press can be compared with those after it.
  const auto before = menu->grpControls->members;
  tap(Key::ENTER);
  EXPECT_EQ(save->data()["downscroll"], true);
  ASSERT_EQ(menu->grpControls->length(), static_cast<int>(before.size()));
  EXPECT_EQ(rowText(1), "Downscroll");
  // Only the pressed row is a new object. Its neighbour must stay the same one, and the new row
  // has to take the selected position, 0, at once.
  EXPECT_NE(menu->grpControls->members[1], before[1]);
  EXPECT_EQ(menu->grpControls->members[2], before[2]);
  EXPECT_EQ(menu->grpControls->members[1]->targetY, 0);
  EXPECT_EQ(info(), "Offset (Left, Right, Shift for slow): 0 - Description - Change the layout of the strumline.");
}

TEST_F(OptionsMenuTest, ValueEntriesStepOncePerPressOrEveryFrameWithShift) {
  openEntry(0, 4);  // FPS Cap
  EXPECT_EQ(info(), "Current FPS Cap: 120 - Description - Cap your FPS");
  // One step is 10, and the new cap reaches the running game as well as the save.
  tap(Key::RIGHT);
  EXPECT_EQ(save->data()["fpsCap"], 130);
  EXPECT_EQ(info(), "Current FPS Cap: 130 - Description - Cap your FPS");
  EXPECT_EQ(fw::G::game->frameRateCap(), 130);

  down(Key::RIGHT);
  game->steps(3);
  EXPECT_EQ(save->data()["fpsCap"], 140) << "held without shift: one step";
  down(Key::SHIFT);
  game->steps(3);
  // Three frames with shift held add three steps: 140 + 30 = 170.
  EXPECT_EQ(save->data()["fpsCap"], 170) << "held with shift: a step every frame";
  // Both keys are released for a frame so that the next RIGHT counts as a new press.
  up(Key::RIGHT);
  up(Key::SHIFT);
  game->steps(1);

  // Both at once: right, then left, in the same frame.
  down(Key::RIGHT);
  down(Key::LEFT);
  game->steps(1);
  // The two steps cancel out: 170 + 10 - 10.
  EXPECT_EQ(save->data()["fpsCap"], 170);
  EXPECT_EQ(offset(), 0) << "value entries leave the offset alone";
}

TEST_F(OptionsMenuTest, OffsetKeysStepTheOffsetOutsideValueEntries) {
  down(Key::RIGHT);
  game->steps(3);
  up(Key::RIGHT);
  game->steps(1);
  // Outside value entries the roles are reversed: without shift, a held key steps every frame,
  // here 3 * 0.1. The tolerance absorbs the rounding of repeated 0.1 steps.
  EXPECT_NEAR(offset(), 0.3, 1e-9);
  // The category list's info line waits for the next move.
  EXPECT_EQ(info(), "Offset (Left, Right, Shift for slow): 0 - Description - none");
  tap(Key::DOWN);
  EXPECT_EQ(info(), "Offset (Left, Right, Shift for slow): 0.3 - Description - Please select a category");

  // With shift, one step per press; RIGHT wins over LEFT.
  down(Key::SHIFT);
  down(Key::RIGHT);
  down(Key::LEFT);
  game->steps(3);
  up(Key::RIGHT);
  up(Key::LEFT);
  up(Key::SHIFT);
  game->steps(1);
  // Three frames with shift give a single step, 0.3 + 0.1. Had LEFT counted too, the offset would
  // be back at 0.3.
  EXPECT_NEAR(offset(), 0.4, 1e-9);

  tap(Key::R);
  EXPECT_EQ(offset(), 0);

  // On an entry without values the info line follows every frame.
  tap(Key::UP);
  // The UP just before undoes the earlier DOWN, so this opens the first category, Gameplay.
  tap(Key::ENTER);
  tap(Key::DOWN);  // Downscroll
  tap(Key::LEFT);
  EXPECT_NEAR(offset(), -0.1, 1e-9);
  EXPECT_EQ(info(), "Offset (Left, Right, Shift for slow): -0.1 - Description - Change the layout of the strumline.");
}

TEST_F(OptionsMenuTest, WritesTheSlotOnlyAfterAChangeAtMostOnceASecondAndOnLeaving) {
  // Five seconds at 120 frames a second, well past the one-second write interval.
  game->steps(600);
  EXPECT_EQ(save->onDisk(), fw::Value()) << "idle frames write nothing";

  openEntry(0, 1);
  tap(Key::ENTER);  // downscroll on: written at once
  EXPECT_EQ(save->onDisk()["downscroll"], true);
  tap(Key::ENTER);  // off again, within the second: waits
  EXPECT_EQ(save->onDisk()["downscroll"], true);
  // Lets the second run out, so the waiting change gets written without another key press.
  game->steps(120);
  EXPECT_EQ(save->onDisk()["downscroll"], false);

  // An odd number of presses, starting from off, ends on true.
  tap(Key::ENTER);
  tap(Key::ENTER);
  tap(Key::ENTER);  // on, pending
  fw::G::switchState(std::make_shared<fw::State>());
  game->steps(1);
  EXPECT_EQ(save->onDisk()["downscroll"], true) << "leaving writes what is pending";
}

TEST_F(OptionsMenuTest, KeyBindingsOpenOverTheScreenAndHoldItsInput) {
  openEntry(0, 0);
  // Entering the category keeps the line it had until the selection moves.
  EXPECT_EQ(info(), "Offset (Left, Right, Shift for slow): 0 - Description - none");
  tap(Key::DOWN);
  tap(Key::UP);
  EXPECT_EQ(info(), "Offset (Left, Right, Shift for slow): 0 - Description - ");
  tap(Key::ENTER);
  game->steps(1);
  auto overlay = std::dynamic_pointer_cast<KeyBindMenu>(menu->subState);
  ASSERT_NE(overlay, nullptr);
  // While the overlay is up, the menu must ignore keys, or a key meant for a binding would also
  // move the cursor or change a setting.
  EXPECT_FALSE(menu->acceptInput);
  EXPECT_EQ(rowText(0), "Key Bindings");
  EXPECT_EQ(menu->curSelected, 0);

  tap(Key::ESCAPE);
  // Input comes back as soon as the overlay starts to close, not when its fade ends.
  EXPECT_TRUE(menu->acceptInput);
  // The fade lasts 1.1 s, which is 132 frames, so 140 are enough to see it gone.
  game->steps(140);
  EXPECT_EQ(menu->subState, nullptr);
}

TEST_F(OptionsMenuTest, BackFromTheCategoriesGoesToTheMainMenuAndReplaysOpenThePicker) {
  openEntry(2, 1);  // Misc, "Load replays"
  tap(Key::ENTER);
  game->steps(1);
  EXPECT_NE(std::dynamic_pointer_cast<LoadReplayState>(fw::G::state), nullptr);

  // The replay picker has replaced the first menu, so the second half needs a new one.
  menu = std::make_shared<OptionsMenu>();
  fw::G::switchState(menu);
  game->steps(1);
  tap(Key::ESCAPE);
  game->steps(1);
  EXPECT_NE(std::dynamic_pointer_cast<MainMenuState>(fw::G::state), nullptr);
}

TEST_F(OptionsMenuTest, CustomizeGameplayOpensTheLayoutScreen) {
  // Checked here because only this test needs the character images, and the fixture's content
  // check doesn't stand in for it.
  if (!testsupport::packHasImage("characters/BOYFRIEND", "shared")) GTEST_SKIP() << "no character atlases";
  openEntry(0, 8);
  tap(Key::ENTER);
  game->steps(1);
  EXPECT_NE(std::dynamic_pointer_cast<GameplayCustomizeState>(fw::G::state), nullptr);
  // The fixture still holds the menu object, so the pointer was cleared by leaving the screen, not
  // by destruction.
  EXPECT_EQ(OptionsMenu::instance, nullptr);
}

TEST(OffsetMenu, StartsTheTutorialAsAnOffsetTest) {
  if (!testsupport::loadContentPack()) GTEST_SKIP() << "no content pack in BREV_GAME_DIR";
  testsupport::HeadlessGame game([] { return std::make_shared<fw::State>(); });
  testsupport::TestSave save;
  // Values that press has to overwrite. With the defaults left in place, the checks below could
  // pass without it doing anything.
  PlayState::isStoryMode = true;
  PlayState::storyDifficulty = 2;
  PlayState::storyWeek = 3;
  OffsetMenu option("d");
  EXPECT_EQ(option.getDisplay(), "Time your offset");
  // False even though the press did its work: the entry's text stays the same, so no row has to be
  // rebuilt.
  EXPECT_FALSE(option.press());
  EXPECT_FALSE(PlayState::isStoryMode);
  EXPECT_EQ(PlayState::storyDifficulty, 0);
  EXPECT_EQ(PlayState::storyWeek, 0);
  EXPECT_TRUE(PlayState::offsetTesting);
  ASSERT_TRUE(PlayState::SONG.is_object());
  EXPECT_EQ(PlayState::SONG["song"], "Tutorial");
  EXPECT_NE(std::dynamic_pointer_cast<PlayState>(fw::G::requestedState), nullptr);
  // The request is static. It is dropped before any frame runs, so the play screen never becomes
  // the current one.
  fw::G::requestedState = nullptr;
  PlayStateShared::reset();
}
