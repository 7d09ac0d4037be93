#include "characters/BackgroundDancer.h"

#include "core/CoolUtil.h"
#include "core/Paths.h"

BackgroundDancer::BackgroundDancer(float x, float y) : fw::Sprite(x, y) {
  auto atlas = Paths::getSparrowAtlas("limo/limoDancer", "week4");
  if (atlas) setFrames(atlas);
  animation.addByIndices("danceLeft", "bg dancer sketch PINK", CoolUtil::numberArray(15), "", 24, false);
  animation.addByIndices("danceRight", "bg dancer sketch PINK", CoolUtil::numberArray(30, 15), "", 24, false);
  animation.play("danceLeft");
  antialiasing = true;
}

void BackgroundDancer::dance() {
  danceDir = !danceDir;
  // Forced, so each beat restarts the half even while the same half still runs.
  animation.play(danceDir ? "danceRight" : "danceLeft", true);
}
