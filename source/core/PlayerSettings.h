#pragma once
// The player slots: each pairs a player number with that player's Controls.
#include <functional>
#include <memory>
#include <vector>

#include "core/Controls.h"

class PlayerSettings {
 public:
  PlayerSettings(int id, KeyboardScheme scheme);

  int id;
  std::unique_ptr<Controls> controls;

  static std::shared_ptr<PlayerSettings> player1;
  static std::shared_ptr<PlayerSettings> player2;
  static int numPlayers;
  static int numAvatars;
  // Never dispatched; kept for the slot's interface.
  static std::vector<std::function<void(PlayerSettings&)>> onAvatarAdd;
  static std::vector<std::function<void(PlayerSettings&)>> onAvatarRemove;

  // Makes slot one (once) and binds the default gamepad map to each active gamepad's slot. A gamepad the
  // manager reports but cannot hand over is logged and left unbound; start-up goes on.
  // It also has every gamepad that appears later bind slot one's default map once (see padAppeared).
  static void init();
  // A pad appeared: the pad with id 0 binds slot one's default map, unless slot one has it already.
  static void padAppeared(int gamepadId);
  static void reset();
  // Slot one's controls, making the slots first when nothing has yet (screens built before start-up).
  static Controls& playerOneControls();
  void setKeyboardScheme(KeyboardScheme scheme);
};
