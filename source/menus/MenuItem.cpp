/*
 * Moves one week title toward its list position and tints it in a blinking rhythm once chosen,
 * with both speeds derived from the frame rate.
 */
#include "menus/MenuItem.h"

#include <algorithm>
#include <cmath>

#include "core/Paths.h"
#include "framework/G.h"
#include "gameplay/PlaySettings.h"

namespace {

// The saved cap as a divisor: 120 stands in for a missing or non-positive one.
double fpsCap() {
  const double cap = PlaySettings::number("fpsCap").value_or(120);
  return cap > 0 && std::isfinite(cap) ? cap : 120;
}

}  // namespace

int MenuItem::framerateFor(float elapsed) {
  const double frameTime = elapsed > 0 && std::isfinite(elapsed) ? elapsed : 1.0 / fpsCap();
  // A 1/60 second frame gives 6 and a 1/120 one gives 12. The minimum of 1 keeps the modulo in
  // update() from dividing by zero.
  return std::max(1, static_cast<int>(std::floor(1.0 / frameTime / 10.0 + 0.5)));
}

MenuItem::MenuItem(float x, float y, int weekNum) : fw::SpriteGroup<fw::Sprite>(x, y) {
  fakeFramerate = framerateFor(fw::G::elapsed);
  week = std::make_shared<fw::Sprite>();
  week->loadGraphic(Paths::image("storymenu/week" + std::to_string(weekNum)));
  add(week);
}

void MenuItem::update(float elapsed) {
  fw::SpriteGroup<fw::Sprite>::update(elapsed);
  // At a cap of 120 each frame covers 8.5% of the remaining way: from 480 toward 600 the first
  // step is 10.2.
  setY(y + (targetY * 120 + 480 - y) * static_cast<float>(60 / fpsCap() * 0.17));
  if (isFlashing) ++flashingInt;
  if (flashingInt % fakeFramerate >= fakeFramerate / 2) {
    week->color = 0x33FFFF;
  } else if (PlaySettings::flag("flashing")) {
    // With flashing switched off the tint is not taken back, so the title changes colour once and
    // does not blink.
    week->color = 0xFFFFFF;
  }
}
