#pragma once
// How the menus enter the play screen: through the core's loading switch, which points the asset lookups
// at the story week's library and stops the music when asked.
#include <memory>

#include "gameplay/PlayState.h"

#if __has_include("core/LoadingState.h")
#include "core/LoadingState.h"
inline void enterPlay(bool stopMusic) { LoadingState::loadAndSwitchState(std::make_shared<PlayState>(), stopMusic); }
#else
#include "core/Paths.h"
#include "framework/G.h"
inline void enterPlay(bool stopMusic) {
  Paths::setCurrentLevel("week" + std::to_string(PlayState::storyWeek));
  if (stopMusic && fw::G::sound.music) fw::G::sound.music->stop();
  fw::G::switchState(std::make_shared<PlayState>());
}
#endif
