/*
 * Builds a new state object for each exit and hands it to either the plain switch or the loading
 * switch, so no screen is reused from an earlier visit.
 */
#include "gameplay/ScreenExits.h"

#include "core/LoadingState.h"
#include "framework/G.h"
#include "gameplay/PlayState.h"
#include "menus/FreeplayState.h"
#include "menus/MainMenuState.h"
#include "menus/StoryMenuState.h"
#include "options/OptionsMenu.h"

void ScreenExits::mainMenu() { fw::G::switchState(std::make_shared<MainMenuState>()); }
void ScreenExits::storyMenu() { fw::G::switchState(std::make_shared<StoryMenuState>()); }
void ScreenExits::freeplay() { fw::G::switchState(std::make_shared<FreeplayState>()); }

void ScreenExits::optionsMenu() { LoadingState::loadAndSwitchState(std::make_shared<OptionsMenu>()); }

void ScreenExits::enterPlay(bool stopMusic) {
  LoadingState::loadAndSwitchState(std::make_shared<PlayState>(), stopMusic);
}

void ScreenExits::switchToPlay() { fw::G::switchState(std::make_shared<PlayState>()); }

// Returns a reference to the story menu's own vector, so a caller's changes show up there
// directly.
std::vector<bool>& ScreenExits::weekUnlocked() { return StoryMenuState::weekUnlocked; }
