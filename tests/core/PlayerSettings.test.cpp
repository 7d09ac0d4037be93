/*
 * Checks how player slots are made and which gamepads they are bound to. init creates the slots
 * from the pads active at that moment, and a pad connected afterwards is bound to slot one without
 * another init. Slots and the gamepad manager are global, so each test starts and ends with both
 * emptied.
 */
#include "core/PlayerSettings.h"

#include <gtest/gtest.h>

#include "framework/G.h"
#include "support/TestSave.h"
#include "support/TraceCapture.h"

namespace {

class PlayerSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerSettings::reset();
    fw::G::gamepads = fw::Gamepads();
  }
  void TearDown() override { SetUp(); }
  // Counts the inputs bound to ACCEPT for one pad, so 0 means that the slot does not listen to
  // that pad.
  static std::size_t padInputs(const PlayerSettings& slot, int pad) {
    return slot.controls->getInputsFor(Control::ACCEPT, Device::Gamepad(pad)).size();
  }
  testsupport::TestSave save;
};

}  // namespace

TEST_F(PlayerSettingsTest, SlotsFollowTheActiveGamepads) {
  const struct {
    int pads;
    int numPlayers;
    bool secondSlot;
  } cases[] = {{0, 1, false}, {1, 1, false}, {2, 2, true}, {3, 2, true}};
  for (const auto& c : cases) {
    // Each row needs empty slots and no pads, because a later init keeps the slots it finds.
    SetUp();
    // 200 and up are the device's numbers; the manager gives its own ids from 0, and the bindings
    // use those.
    for (int i = 0; i < c.pads; ++i) fw::G::gamepads.connect(200 + i);
    PlayerSettings::init();
    ASSERT_TRUE(PlayerSettings::player1) << c.pads;
    EXPECT_EQ(PlayerSettings::player1->id, 0);
    EXPECT_EQ(PlayerSettings::player1->controls->name, "player0");
    EXPECT_EQ(PlayerSettings::numPlayers, c.numPlayers) << c.pads;
    EXPECT_EQ(padInputs(*PlayerSettings::player1, 0), c.pads >= 1 ? 1u : 0u) << c.pads;
    EXPECT_EQ(PlayerSettings::player1->controls->getInputsFor(Control::ACCEPT, Device::Keys()).size(), 3u);
    EXPECT_EQ(static_cast<bool>(PlayerSettings::player2), c.secondSlot) << c.pads;
    if (c.secondSlot) {
      EXPECT_EQ(PlayerSettings::player2->controls->name, "player1");
      EXPECT_EQ(padInputs(*PlayerSettings::player2, 1), 1u);
      EXPECT_EQ(padInputs(*PlayerSettings::player2, 0), 0u);
      // Both slots read the same keyboard bindings.
      EXPECT_EQ(PlayerSettings::player2->controls->getInputsFor(Control::UP, Device::Keys()),
                PlayerSettings::player1->controls->getInputsFor(Control::UP, Device::Keys()));
    }
    // Nothing binds a third pad.
    EXPECT_EQ(padInputs(*PlayerSettings::player1, 2), 0u);
  }
}

TEST_F(PlayerSettingsTest, ASecondInitKeepsTheSlotsAndBindsThePadAgain) {
  fw::G::gamepads.connect(200);
  PlayerSettings::init();
  const auto first = PlayerSettings::player1;
  PlayerSettings::init();
  EXPECT_EQ(PlayerSettings::player1, first);
  EXPECT_EQ(PlayerSettings::numPlayers, 1);
  // Pad 0 is recorded twice: calling init again repeats the binding, though the slot object stays
  // the same.
  EXPECT_EQ(PlayerSettings::player1->controls->gamepadsAdded, (std::vector<int>{0, 0}));
}

TEST_F(PlayerSettingsTest, AGamepadTheManagerCannotHandOverIsLoggedAndSkipped) {
  testsupport::TraceCapture trace;
  // Pads take ids 0 and 1; with the first unplugged one pad is active but none has id 0.
  fw::G::gamepads.connect(200);
  fw::G::gamepads.connect(201);
  fw::G::gamepads.disconnect(200);
  // The count says one pad, yet looking up id 0 finds nothing, since the remaining pad keeps id 1.
  // init must cope with the two disagreeing.
  ASSERT_EQ(fw::G::gamepads.numActiveGamepads(), 1);
  EXPECT_NO_THROW(PlayerSettings::init());
  EXPECT_EQ(trace.count("Unexpected null gamepad. id:0"), 1);
  ASSERT_TRUE(PlayerSettings::player1);
  EXPECT_TRUE(PlayerSettings::player1->controls->gamepadsAdded.empty());
  EXPECT_FALSE(PlayerSettings::player2);
}

// A pad that appears after init (plugged in, or reported by the first input poll) binds slot one once.
TEST_F(PlayerSettingsTest, APadThatAppearsLaterBindsSlotOneOnce) {
  PlayerSettings::init();
  ASSERT_TRUE(PlayerSettings::player1->controls->gamepadsAdded.empty());
  fw::G::gamepads.connect(200);
  // Connecting alone makes the binding, with no second init.
  EXPECT_EQ(PlayerSettings::player1->controls->gamepadsAdded, (std::vector<int>{0}));
  EXPECT_EQ(padInputs(*PlayerSettings::player1, 0), 1u);
  fw::G::gamepads.connect(201);  // the second pad binds no slot and makes none
  fw::G::gamepads.disconnect(200);
  fw::G::gamepads.connect(200);  // back in slot 0: its binding is still there
  // Still one entry, in contrast to a second init, which would add pad 0 again.
  EXPECT_EQ(PlayerSettings::player1->controls->gamepadsAdded, (std::vector<int>{0}));
  EXPECT_EQ(padInputs(*PlayerSettings::player1, 0), 1u);
  EXPECT_FALSE(PlayerSettings::player2);
  EXPECT_EQ(PlayerSettings::numPlayers, 1);
}
