#include "gameplay/ScreenExits.h"

#include "core/Paths.h"
#include "framework/G.h"
#include "framework/Trace.h"
#include "gameplay/PlayState.h"
#include "menus/TitleState.h"

namespace {

void fallBack(const char* wanted) {
  FW_TRACE(wanted, " is not built yet: going to the title screen");
  fw::G::switchState(std::make_shared<TitleState>());
}

}  // namespace

void ScreenExits::mainMenu() { fallBack("The main menu"); }
void ScreenExits::storyMenu() { fallBack("The story menu"); }
void ScreenExits::freeplay() { fallBack("The free-play menu"); }
void ScreenExits::optionsMenu() { fallBack("The options menu"); }

void ScreenExits::enterPlay(bool stopMusic) {
  // What the loading switch does: the story week's library first, then the switch.
  Paths::setCurrentLevel("week" + std::to_string(PlayState::storyWeek));
  if (stopMusic && fw::G::sound.music) fw::G::sound.music->stop();
  fw::G::switchState(std::make_shared<PlayState>());
}

void ScreenExits::switchToPlay() { fw::G::switchState(std::make_shared<PlayState>()); }

std::vector<bool>& ScreenExits::weekUnlocked() {
  static std::vector<bool> weeks = {true, true, true};
  return weeks;
}
