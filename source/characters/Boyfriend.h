#pragma once
// The player's character: a Character built for the player's side, with the player's own pose rules.
#include <string>

#include "characters/Character.h"

class Boyfriend : public Character {
 public:
  explicit Boyfriend(float x = 0, float y = 0, const std::string& character = "bf");

  bool stunned = false;  // set once the player has died; the play screen stops judging input then

  void update(float elapsed) override;

  static const fw::PropertyTable& propertyTable();
  const fw::PropertyTable& properties() const override { return propertyTable(); }
};
