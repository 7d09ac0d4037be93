/*
 * Builds a two-way dancing crowd sprite from one atlas, each dance call flipping a flag to pick
 * the half, and can swap both halves for a scared set under the same names.
 */
#include "characters/BackgroundGirls.h"

#include "core/CoolUtil.h"
#include "core/Paths.h"

BackgroundGirls::BackgroundGirls(float x, float y) : fw::Sprite(x, y) {
  auto atlas = Paths::getSparrowAtlas("weeb/bgFreaks", "week6");
  if (atlas) setFrames(atlas);
  addHalves("BG girls group");
  animation.play("danceLeft");
  // Pixel art: smoothing stays off.
}

// Frame 14 belongs to neither half.
void BackgroundGirls::addHalves(const char* prefix) {
  animation.addByIndices("danceLeft", prefix, CoolUtil::numberArray(14), "", 24, false);
  animation.addByIndices("danceRight", prefix, CoolUtil::numberArray(30, 15), "", 24, false);
}

void BackgroundGirls::getScared() {
  addHalves("BG fangirls dissuaded");
  dance();
}

void BackgroundGirls::dance() {
  danceDir = !danceDir;
  // Forced, so a call restarts the chosen half.
  animation.play(danceDir ? "danceRight" : "danceLeft", true);
}
