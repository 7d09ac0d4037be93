/*
 * Draws a story menu figure that can switch between characters. The constructor loads every
 * character's animation from one atlas and fixes the base size; setCharacter() then picks an
 * animation and applies that character's offset, scale and mirroring from the settings table.
 */
#include "menus/MenuCharacter.h"

#include "core/Paths.h"
#include "framework/Trace.h"

// The keys must equal the animation names registered in the constructor, because setCharacter()
// uses one string for both lookups. "bfConfirm" has no entry: the story menu plays it directly,
// keeping the placement of "bf".
const std::map<std::string, CharacterSetting> MenuCharacter::settings = {
    {"bf", CharacterSetting(0, -20, 1.0f, true)},
    {"gf", CharacterSetting(50, 80, 1.5f, true)},
    {"dad", CharacterSetting(-15, 130)},
    {"spooky", CharacterSetting(20, 30)},
    {"pico", CharacterSetting(0, 0, 1.0f, true)},
    {"mom", CharacterSetting(-30, 140, 0.85f)},
    {"parents-christmas", CharacterSetting(100, 130, 1.8f)},
    {"senpai", CharacterSetting(-40, -45, 1.4f)},
    {"tovrin", CharacterSetting(-30, 140, 0.85f)},
};

MenuCharacter::MenuCharacter(int x, int y, float scale, bool flipped)
    : fw::Sprite(static_cast<float>(x), static_cast<float>(y)), flipped(flipped) {
  antialiasing = true;
  setFrames(Paths::getSparrowAtlas("campaign_menu_UI_characters"));
  animation.addByPrefix("bf", "BF idle dance white", 24);
  animation.addByPrefix("bfConfirm", "BF HEY!!", 24, false);
  animation.addByPrefix("gf", "GF Dancing Beat WHITE", 24);
  animation.addByPrefix("dad", "Dad idle dance BLACK LINE", 24);
  animation.addByPrefix("spooky", "spooky dance idle BLACK LINES", 24);
  animation.addByPrefix("pico", "Pico Idle Dance", 24);
  animation.addByPrefix("mom", "Mom Idle BLACK LINES", 24);
  animation.addByPrefix("parents-christmas", "Parent Christmas Idle", 24);
  animation.addByPrefix("senpai", "SENPAI idle Black Lines", 24);
  animation.addByPrefix("tovrin", "tovrin blacklines", 24);
  setGraphicSize(static_cast<int>(width * scale));
  // Fixes the scaled width as the hit box, which setCharacter() uses as its base. From a base of
  // 200, "gf" is drawn 300 wide and a following "mom" 170.
  updateHitbox();
}

void MenuCharacter::setCharacter(const std::string& character) {
  if (character.empty()) {
    visible = false;
    return;
  }
  visible = true;
  animation.play(character);
  const auto found = settings.find(character);
  if (found == settings.end()) FW_TRACE("error: no menu placement for character ", character);
  const CharacterSetting setting = found == settings.end() ? CharacterSetting() : found->second;
  offset.set(static_cast<float>(setting.x), static_cast<float>(setting.y));
  // From the hit box, which keeps the construction size, so switching figures never compounds.
  setGraphicSize(static_cast<int>(width * setting.scale));
  // Two flips cancel out: "bf" in a figure built as flipped is not mirrored, while "pico" in an
  // unflipped one is.
  flipX = setting.flipped != flipped;
}
