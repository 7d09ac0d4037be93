#pragma once
// The game-over overlay: the player's death on an empty background, the loss sound, then the game-over
// music while the camera drifts onto the body. ACCEPT retries the song, BACK leaves for the song menu.
#include <string>

#include "core/MusicBeatSubstate.h"
#include "framework/Object.h"

class Boyfriend;

class GameOverSubstate : public MusicBeatSubstate {
 public:
  GameOverSubstate(float x, float y);

  fw::Ref<Boyfriend> bf;
  fw::Ref<fw::Object> camFollow;
  std::string stageSuffix = "";
  bool isEnding = false;

  void create() override;
  void update(float elapsed) override;
  void beatHit() override {}
  void endBullshit();

 private:
  float x_, y_;
  std::string daBf_ = "bf";
  bool left_ = false;
};
