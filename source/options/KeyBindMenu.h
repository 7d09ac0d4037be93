#pragma once
// The key-binding overlay: picks the keyboard key of each lane over the options screen. Every finished
// edit is saved and player one's controls are rebuilt at once; each lane keeps its arrow key as well.
#include <array>
#include <string>
#include <vector>

#include "core/KeyBinds.h"
#include "framework/Sprite.h"
#include "framework/State.h"
#include "framework/Text.h"

class KeyBindMenu : public fw::SubState {
 public:
  KeyBindMenu();

  fw::Ref<fw::Text> keyTextDisplay;
  std::array<std::string, 4> keyText = {"LEFT", "DOWN", "UP", "RIGHT"};
  // The default key of each lane; the fifth is the reset key's, which this overlay does not edit.
  std::array<std::string, 5> defaultKeys = {"A", "S", "W", "D", "R"};
  int curSelected = 0;
  // The key of each lane by the framework's key name; "" when a lane holds none.
  std::array<std::string, 4> keys;
  std::string tempKey;
  // Keys the game keeps for itself: no lane can be bound to them.
  std::vector<std::string> blacklist = KeyBinds::reservedKeys();
  fw::Ref<fw::Sprite> blackBox;
  fw::Ref<fw::Text> infoText;
  std::string state = "select";

  void create() override;
  void update(float elapsed) override;

  void changeItem(int amount = 0);
  // Binds r to the lane under the cursor. A lane that held r takes the edited lane's previous key in
  // exchange, so no key belongs to two lanes. A reserved key is refused: the previous key comes back, and
  // false says there is nothing to save.
  bool addKey(const std::string& r);
  void save();
  void reset();
  void quit();
  void textUpdate();

  // The save fields of the lanes, by lane.
  static constexpr std::array<const char*, 4> BIND_FIELDS = {"leftBind", "downBind", "upBind", "rightBind"};

 private:
  bool openedThisFrame_ = true;
};
