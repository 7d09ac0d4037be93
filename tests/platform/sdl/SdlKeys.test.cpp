/*
 * Checks the translation of SDL key codes and gamepad buttons into the game's own codes, using
 * direct calls and no SDL window.
 */
#include "platform/sdl/SdlKeys.h"

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

TEST(SdlKeys, MapsByTheKeysMeaningThenByItsPlace) {
  // The keycode is tried first, and the scancode decides only when the keycode has no game key.
  // SDLK_a at the place of Q therefore gives A, while '&' at the place of 1 gives ONE. Left and
  // right modifiers share one code, as do both Enter keys, but keypad digits stay apart from the
  // digit row. A key unknown by both meaning and place gives NONE.
  const struct {
    SDL_Keycode keycode;
    SDL_Scancode scancode;
    Key key;
  } cases[] = {
      {SDLK_a, SDL_SCANCODE_A, Key::A},
      {SDLK_a, SDL_SCANCODE_Q, Key::A},  // AZERTY: the key printed A, wherever it sits
      {SDLK_z, SDL_SCANCODE_Y, Key::Z},  // QWERTZ
      {SDLK_7, SDL_SCANCODE_7, Key::SEVEN},
      {'&', SDL_SCANCODE_1, Key::ONE},              // AZERTY digit row: no code for "&", so the place counts
      {0xE9, SDL_SCANCODE_2, Key::TWO},             // "é"
      {0xE4, SDL_SCANCODE_APOSTROPHE, Key::QUOTE},  // German "ä"
      {SDLK_RETURN, SDL_SCANCODE_RETURN, Key::ENTER},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, Key::ENTER},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, Key::ESCAPE},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, Key::LEFT},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, Key::SHIFT},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, Key::CONTROL},
      {SDLK_RALT, SDL_SCANCODE_RALT, Key::ALT},
      {SDLK_EQUALS, SDL_SCANCODE_EQUALS, Key::PLUS},
      {SDLK_MINUS, SDL_SCANCODE_MINUS, Key::MINUS},
      {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, Key::GRAVEACCENT},
      {SDLK_F12, SDL_SCANCODE_F12, Key::F12},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, Key::NUMPADZERO},
      {SDLK_KP_9, SDL_SCANCODE_KP_9, Key::NUMPADNINE},
      {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, Key::NUMPADSLASH},
      {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, Key::PRINTSCREEN},
      {SDLK_F13, SDL_SCANCODE_F13, Key::NONE},
      {SDLK_MENU, SDL_SCANCODE_MENU, Key::NONE},
  };
  for (const auto& c : cases) {
    // Prints SDL's name of the key, since the table rows have no label of their own.
    EXPECT_EQ(keyFromSdl(c.keycode, c.scancode), c.key) << SDL_GetKeyName(c.keycode);
  }
}

// Spot checks across the range up to DPAD_RIGHT. MISC1 and TOUCHPAD come after it in SDL's list
// and have no game button, so they give -1.
TEST(SdlKeys, GamepadButtonsKeepSdlsOrder) {
  EXPECT_EQ(gamepadButtonFromSdl(SDL_CONTROLLER_BUTTON_A), int(GamepadButton::A));
  EXPECT_EQ(gamepadButtonFromSdl(SDL_CONTROLLER_BUTTON_START), int(GamepadButton::START));
  EXPECT_EQ(gamepadButtonFromSdl(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), int(GamepadButton::LEFT_SHOULDER));
  EXPECT_EQ(gamepadButtonFromSdl(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), int(GamepadButton::DPAD_RIGHT));
  EXPECT_EQ(gamepadButtonFromSdl(SDL_CONTROLLER_BUTTON_MISC1), -1);
  EXPECT_EQ(gamepadButtonFromSdl(SDL_CONTROLLER_BUTTON_TOUCHPAD), -1);
}

}  // namespace
}  // namespace platform::sdl
