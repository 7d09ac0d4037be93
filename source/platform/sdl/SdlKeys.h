#pragma once
// SDL key and gamepad ids to the game's codes.
#include <SDL.h>

#include "platform/Events.h"

namespace platform::sdl {

// By the key's meaning on the current layout (the letter printed on it); keys whose meaning has no code
// on this layout (the digit row of some layouts) fall back to their physical position.
Key keyFromSdl(SDL_Keycode keycode, SDL_Scancode scancode);
// -1 for buttons the game has no id for.
int gamepadButtonFromSdl(Uint8 button);

}  // namespace platform::sdl
