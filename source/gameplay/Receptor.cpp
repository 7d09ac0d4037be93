/*
 * Builds one arrow sprite for a lane from the pixel sheet or the normal skin's atlas, registers
 * its animations, then moves it sideways to its lane and its player's half of the screen.
 */
#include "gameplay/Receptor.h"

#include "framework/G.h"
#include "gameplay/Note.h"
#include "gameplay/PlayStateShared.h"

fw::Ref<fw::Sprite> Receptor::make(int lane, int player, float y, bool pixel, const Paths::Library& atlasLibrary) {
  // at() throws for a lane outside 0-3, before any sprite is made.
  const Lane& names = LANES.at(static_cast<std::size_t>(lane));
  auto receptor = std::make_shared<fw::Sprite>(0, y);
  fw::AnimationController& anims = receptor->animation;
  if (pixel) {
    receptor->loadGraphic(Paths::image("weeb/pixelUI/arrows-pixels"), true, 17, 17);
    // The sheet's colour cells, in the order they have always been added.
    for (int colour : {2, 3, 1, 0}) anims.add(LANES[colour].colour, {4 + colour});
    receptor->setGraphicSize(static_cast<int>(receptor->width * PlayStateShared::daPixelZoom));
    receptor->updateHitbox();
    receptor->antialiasing = false;
    receptor->x += static_cast<float>(Note::swagWidth * lane);
    // The cells are numbered in rows of four, one column per lane: lane 2 rests on cell 2, is
    // pressed through 6 and 10, and confirms through 14 and 18.
    anims.add("static", {lane});
    anims.add("pressed", {4 + lane, 8 + lane}, 12, false);
    anims.add("confirm", {12 + lane, 16 + lane}, lane == 2 ? 12 : 24, false);
  } else {
    receptor->setFrames(Note::normalSkinFrames(atlasLibrary));
    for (int colour : {2, 1, 0, 3}) anims.addByPrefix(LANES[colour].colour, LANES[colour].arrow);
    receptor->antialiasing = true;
    receptor->setGraphicSize(static_cast<int>(receptor->width * 0.7));
    receptor->x += static_cast<float>(Note::swagWidth * lane);
    anims.addByPrefix("static", names.arrow);
    anims.addByPrefix("pressed", std::string(names.name) + " press", 24, false);
    anims.addByPrefix("confirm", std::string(names.name) + " confirm", 24, false);
  }
  receptor->updateHitbox();
  receptor->scrollFactor.set(0, 0);
  receptor->ID = lane;
  anims.play("static");
  receptor->x += 50;
  // On a 1280-wide screen, lane 0 ends at x 50 for player 0 and at 50 + 640 = 690 for player 1.
  receptor->x += fw::G::width * 0.5f * player;
  return receptor;
}
