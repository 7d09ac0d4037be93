#include "options/KeyBindMenu.h"

#include <gtest/gtest.h>

#include "core/PlayerSettings.h"
#include "framework/G.h"
#include "support/ContentPack.h"
#include "support/HeadlessGame.h"
#include "support/TestSave.h"

namespace {

using fw::Key;
using platform::EventType;

// The overlay over a bare screen, in a headless game, with the default bindings saved.
class KeyBindMenuTest : public testsupport::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    if (IsSkipped()) return;
    game = std::make_unique<testsupport::HeadlessGame>([] { return std::make_shared<fw::State>(); });
    save = std::make_unique<testsupport::TestSave>();
    for (auto [field, key] :
         {std::pair{"leftBind", "A"}, {"downBind", "S"}, {"upBind", "W"}, {"rightBind", "D"}, {"killBind", "R"}})
      save->data()[field] = key;
    PlayerSettings::playerOneControls().loadKeyBinds();
    open();
  }
  void TearDown() override {
    menu.reset();
    game.reset();
    if (save) {
      save->data() = fw::Value::object();
      PlayerSettings::playerOneControls().loadKeyBinds();
    }
    save.reset();
  }
  void open() {
    menu = std::make_shared<KeyBindMenu>();
    fw::G::state->openSubState(menu);
    game->steps(1);
  }
  // One frame in which the key goes down and up again.
  void tap(Key key) {
    game->key(EventType::KeyDown, key);
    game->key(EventType::KeyUp, key);
    game->steps(1);
  }
  // Starts an edit of the lane under the cursor: ENTER, then the one frame of the "input" state.
  void edit() {
    tap(Key::ENTER);
    game->steps(1);
  }
  std::string lane(const char* field) { return save->data().value(field, std::string("(missing)")); }

  std::unique_ptr<testsupport::HeadlessGame> game;
  std::unique_ptr<testsupport::TestSave> save;
  std::shared_ptr<KeyBindMenu> menu;
};

const char* const DEFAULT_LIST =
    "\n\n> LEFT: A / LEFT ARROW\n  DOWN: S / DOWN ARROW\n  UP: W / UP ARROW\n  RIGHT: D / RIGHT ARROW\n";

}  // namespace

TEST_F(KeyBindMenuTest, ListsTheLanesAndWrapsTheCursor) {
  EXPECT_EQ(menu->keyTextDisplay->text(), DEFAULT_LIST);
  tap(Key::UP);
  EXPECT_EQ(menu->curSelected, 3);
  EXPECT_NE(menu->keyTextDisplay->text().find("> RIGHT: D"), std::string::npos);
  tap(Key::DOWN);
  EXPECT_EQ(menu->curSelected, 0);
  EXPECT_EQ(menu->keyTextDisplay->text(), DEFAULT_LIST);

  // A lane bound to its own arrow name shows only the arrow; an empty lane shows "null".
  menu->keys = {"LEFT", "", "W", "D"};
  menu->textUpdate();
  EXPECT_EQ(menu->keyTextDisplay->text(),
            "\n\n> LEFT: LEFT ARROW\n  DOWN: null / DOWN ARROW\n  UP: W / UP ARROW\n  RIGHT: D / RIGHT ARROW\n");
}

TEST_F(KeyBindMenuTest, BindingAKeySavesItAndTheLaneAnswersAtOnce) {
  edit();
  EXPECT_EQ(menu->state, "waiting");
  EXPECT_NE(menu->keyTextDisplay->text().find("> LEFT: ? / LEFT ARROW"), std::string::npos);
  tap(Key::J);
  EXPECT_EQ(menu->state, "select");
  EXPECT_NE(menu->keyTextDisplay->text().find("> LEFT: J / LEFT ARROW"), std::string::npos);
  EXPECT_EQ(lane("leftBind"), "J");
  EXPECT_EQ(save->onDisk()["leftBind"], "J");

  Controls& controls = PlayerSettings::playerOneControls();
  game->key(EventType::KeyDown, Key::J);
  game->steps(1);
  EXPECT_TRUE(controls.LEFT());
  game->key(EventType::KeyUp, Key::J);
  game->key(EventType::KeyDown, Key::A);
  game->steps(1);
  EXPECT_FALSE(controls.LEFT());
  game->key(EventType::KeyUp, Key::A);
  game->key(EventType::KeyDown, Key::LEFT);
  game->steps(1);
  EXPECT_TRUE(controls.LEFT());
}

TEST_F(KeyBindMenuTest, AKeyHeldByAnotherLaneIsExchanged) {
  // From A, S, W, D: S to the left lane gives left S, down A, so keys stay distinct.
  edit();
  tap(Key::S);
  EXPECT_EQ(menu->keys, (std::array<std::string, 4>{"S", "A", "W", "D"}));
  EXPECT_EQ(lane("leftBind"), "S");
  EXPECT_EQ(lane("downBind"), "A");

  // ENTER while waiting restores the lane's default, exchanging it the same way.
  edit();
  tap(Key::ENTER);
  EXPECT_EQ(menu->keys, (std::array<std::string, 4>{"A", "S", "W", "D"}));
  EXPECT_EQ(lane("leftBind"), "A");
  EXPECT_EQ(lane("downBind"), "S");
}

TEST_F(KeyBindMenuTest, ReservedKeysAreRefusedAndNothingIsSaved) {
  for (Key reserved : {Key::SPACE, Key::BACKSPACE}) {
    edit();
    tap(reserved);
    EXPECT_EQ(menu->state, "select");
    EXPECT_EQ(menu->keys[0], "A") << fw::keyName(reserved);
    EXPECT_EQ(lane("leftBind"), "A");
  }
  EXPECT_EQ(save->onDisk(), fw::Value()) << "a refused key writes nothing";
  EXPECT_EQ(menu->keyTextDisplay->text(), DEFAULT_LIST);
}

// Another lane's arrow would drive two lanes; the lane's own arrow is its name.
TEST_F(KeyBindMenuTest, AnotherLanesArrowIsRefusedAndTheLanesOwnIsTaken) {
  edit();
  tap(Key::UP);
  EXPECT_EQ(menu->state, "select");
  EXPECT_EQ(menu->keys[0], "A");
  EXPECT_EQ(save->onDisk(), fw::Value()) << "a refused key writes nothing";
  edit();
  tap(Key::LEFT);
  EXPECT_EQ(menu->keys[0], "LEFT");
  EXPECT_EQ(lane("leftBind"), "LEFT");
}

TEST_F(KeyBindMenuTest, EscapeWhileWaitingUndoesOnlyTheEditInProgress) {
  edit();
  tap(Key::J);
  edit();
  tap(Key::ESCAPE);
  EXPECT_EQ(menu->state, "select");
  EXPECT_EQ(menu->keys[0], "J");
  EXPECT_EQ(lane("leftBind"), "J");
}

TEST_F(KeyBindMenuTest, EscapeSavesAndClosesAfterTheFade) {
  tap(Key::DOWN);
  edit();
  tap(Key::K);
  tap(Key::ESCAPE);
  EXPECT_EQ(menu->state, "exiting");
  EXPECT_EQ(save->onDisk()["downBind"], "K");
  // Keys while the fade runs change nothing.
  tap(Key::ENTER);
  tap(Key::BACKSPACE);
  EXPECT_EQ(menu->state, "exiting");
  EXPECT_EQ(lane("downBind"), "K");
  game->steps(120);  // 1 s: the backdrop's 1.1 s fade still runs
  EXPECT_EQ(fw::G::state->subState, menu);
  game->steps(20);
  EXPECT_EQ(fw::G::state->subState, nullptr);
}

TEST_F(KeyBindMenuTest, BackspaceRestoresTheDefaultsAndCloses) {
  edit();
  tap(Key::J);
  tap(Key::BACKSPACE);
  EXPECT_EQ(menu->state, "exiting");
  for (auto [field, key] : {std::pair{"leftBind", "A"}, {"downBind", "S"}, {"upBind", "W"}, {"rightBind", "D"}})
    EXPECT_EQ(save->onDisk()[field], key) << field;
  game->steps(140);
  EXPECT_EQ(fw::G::state->subState, nullptr);
}

TEST_F(KeyBindMenuTest, StoredBindingsThatNameNoKeyShowTheDefault) {
  menu->close();
  game->steps(1);
  save->data()["leftBind"] = "?";
  save->data().erase("upBind");
  open();
  EXPECT_EQ(menu->keys, (std::array<std::string, 4>{"A", "S", "W", "D"}));
}
