/*
 * Holds a requested state until Game::switchPending takes it up in a step, forwards fullscreen
 * calls to the running game's window, and restores the shared globals for tests.
 */
#include "framework/G.h"

#include "framework/Notice.h"
#include "framework/Trace.h"
#include "framework/Transition.h"

namespace fw {

void G::switchState(Ref<State> next) {
  if (!next) {
    FW_TRACE("error: switchState without a state");
    return;
  }
  // A second request made before the switch happens replaces the first.
  requestedState = std::move(next);
}

void G::resetState() {
  // recreate() runs at once, while the old state is still current; the new state's create() waits
  // for the switch.
  Ref<State> fresh = state ? state->recreate() : nullptr;
  if (!fresh) {
    FW_TRACE("error: resetState: the current state cannot be recreated");
    return;
  }
  switchState(std::move(fresh));
}

bool G::fullscreen() { return game && game->window().fullscreen(); }

void G::setFullscreen(bool on) {
  if (game) game->window().setFullscreen(on);
}

void G::resetForTests() {
  width = 1280;
  height = 720;
  elapsed = 0;
  timeScale = 1;
  maxElapsed = 0.1f;
  updateFramerate = drawFramerate = 120;
  fixedTimestep = true;
  autoPause = true;
  // Destroyed first, while the sounds, cameras and timers it may use still exist.
  if (state) state->destroy();
  state = nullptr;
  requestedState = nullptr;
  sound.destroy(true);
  sound.volume = 1;
  sound.muted = false;
  cameras.list.clear();
  cameras.setDefaults({});
  camera = nullptr;
  save = Save();
  keys.reset();
  keys.enabled = true;
  mouse.reset();
  gamepads = Gamepads();
  random.setSeed(Random::DEFAULT_SEED);
  tweens.clear();
  timers.clear();
  Notice::clear();
  State::defaultTransIn = State::defaultTransOut = nullptr;
  State::skipNextTransIn = State::skipNextTransOut = false;
}

}  // namespace fw
