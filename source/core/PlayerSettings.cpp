/*
 * Builds the player slots and binds gamepads to them. init makes slot one, installs the connect
 * handler and then binds the pads already active, adding slot two when there are at least two.
 * playerOneControls runs init on demand, also after reset has dropped the slots.
 */
#include "core/PlayerSettings.h"

#include <algorithm>

#include "framework/G.h"
#include "framework/Trace.h"

std::shared_ptr<PlayerSettings> PlayerSettings::player1;
std::shared_ptr<PlayerSettings> PlayerSettings::player2;
int PlayerSettings::numPlayers = 0;
int PlayerSettings::numAvatars = 0;
std::vector<std::function<void(PlayerSettings&)>> PlayerSettings::onAvatarAdd;
std::vector<std::function<void(PlayerSettings&)>> PlayerSettings::onAvatarRemove;

PlayerSettings::PlayerSettings(int id, KeyboardScheme scheme)
    : id(id), controls(std::make_unique<Controls>("player" + std::to_string(id), scheme)) {}

void PlayerSettings::init() {
  if (!player1) {
    player1 = std::make_shared<PlayerSettings>(0, KeyboardScheme::Solo());
    ++numPlayers;
  }
  // A pad present at launch is reported by the first input poll, after this start-up; it and any pad
  // plugged in later are bound as they appear.
  fw::G::gamepads.onConnect = [](const fw::Ref<fw::Gamepad>& pad) { padAppeared(pad->id); };
  const int numGamepads = fw::G::gamepads.numActiveGamepads();
  if (numGamepads >= 1) {
    if (!fw::G::gamepads.getByID(0)) {
      FW_TRACE("Unexpected null gamepad. id:0");
      return;
    }
    player1->controls->addDefaultGamepad(0);
  }
  if (numGamepads >= 2) {
    if (!player2) {
      // Slot two gets the None keyboard scheme and is given pad 1 below.
      player2 = std::make_shared<PlayerSettings>(1, KeyboardScheme::None());
      ++numPlayers;
    }
    if (!fw::G::gamepads.getByID(1)) {
      FW_TRACE("Unexpected null gamepad. id:", 1);
      return;
    }
    player2->controls->addDefaultGamepad(1);
  }
}

void PlayerSettings::padAppeared(int gamepadId) {
  // The connect handler stays installed after reset, so slot one may be gone when a pad appears.
  if (!player1 || gamepadId != 0) return;
  const std::vector<int>& added = player1->controls->gamepadsAdded;
  // init may already have bound pad 0 by the time it is reported; this keeps it from being bound
  // twice.
  if (std::find(added.begin(), added.end(), 0) != added.end()) return;
  player1->controls->addDefaultGamepad(0);
}

void PlayerSettings::reset() {
  // Do not keep a reference from playerOneControls across this call: the Controls are destroyed
  // with the slot's last owner.
  player1.reset();
  player2.reset();
  numPlayers = 0;
}

void PlayerSettings::setKeyboardScheme(KeyboardScheme scheme) { controls->setKeyboardScheme(scheme, true); }

Controls& PlayerSettings::playerOneControls() {
  // init sets player1 before any of its early returns, so the dereference below holds even when a
  // pad lookup fails.
  if (!player1) init();
  return *player1->controls;
}
