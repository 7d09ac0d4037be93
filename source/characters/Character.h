#pragma once
// An animated singer on the stage, built by id from the fixed character table. The player's side uses the
// same class, mirrored (see Boyfriend).
#include <array>
#include <map>
#include <string>

#include "framework/Sprite.h"

class Character : public fw::Sprite {
 public:
  // An id the table lacks builds a character with no atlas and no animations.
  explicit Character(float x = 0, float y = 0, const std::string& character = "bf", bool isPlayer = false);

  std::map<std::string, std::array<double, 2>> animOffsets;
  bool debugMode = false;
  bool isPlayer = false;
  std::string curCharacter = "bf";
  double holdTimer = 0;  // seconds the current singing pose has been held
  bool danced = false;   // true after "danceRight", false after "danceLeft"

  void addOffset(const std::string& name, double x = 0, double y = 0);
  void playAnim(const std::string& animName, bool force = false, bool reversed = false, int frame = 0);
  void dance();
  void update(float elapsed) override;

  // The name of the playing animation, empty when none plays.
  std::string curAnimName() const { return animation.name(); }

  static const fw::PropertyTable& propertyTable();
  const fw::PropertyTable& properties() const override { return propertyTable(); }

 private:
  void applyTableEntry();
  void mirrorForPlayer();
};
