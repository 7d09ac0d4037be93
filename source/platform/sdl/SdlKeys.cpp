/*
 * Turns SDL's key and controller button numbers into the game's own. A key is looked up by its
 * layout-dependent keycode first, and by its physical scancode only when that yields Key::NONE.
 * Both lookups map runs of letters, digits and function keys by offset, so the matching Key values
 * must stay consecutive and in the same order; the remaining keys go through switches.
 */
#include "platform/sdl/SdlKeys.h"

namespace platform::sdl {
namespace {

Key fromKeycode(SDL_Keycode code) {
  // Letter keycodes are the lower-case ASCII codes: SDLK_c is 2 past SDLK_a and so becomes Key::A
  // + 2.
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::ZERO) + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  // SDL numbers the keypad 1 to 9 and then 0, so the run starts at 1 and keypad 0 has its own case
  // below.
  if (code >= SDLK_KP_1 && code <= SDLK_KP_9) {
    return static_cast<Key>(static_cast<int>(Key::NUMPADONE) + (code - SDLK_KP_1));
  }
  switch (code) {
    case SDLK_PAGEUP:
      return Key::PAGEUP;
    case SDLK_PAGEDOWN:
      return Key::PAGEDOWN;
    case SDLK_HOME:
      return Key::HOME;
    case SDLK_END:
      return Key::END;
    case SDLK_INSERT:
      return Key::INSERT;
    case SDLK_ESCAPE:
      return Key::ESCAPE;
    case SDLK_MINUS:
      return Key::MINUS;
    // Layouts with a separate plus key send SDLK_PLUS, while the US one sends SDLK_EQUALS for the
    // key that carries both signs.
    case SDLK_EQUALS:
    case SDLK_PLUS:
      return Key::PLUS;
    case SDLK_DELETE:
      return Key::DELETE;
    case SDLK_BACKSPACE:
      return Key::BACKSPACE;
    case SDLK_LEFTBRACKET:
      return Key::LBRACKET;
    case SDLK_RIGHTBRACKET:
      return Key::RBRACKET;
    case SDLK_BACKSLASH:
      return Key::BACKSLASH;
    case SDLK_CAPSLOCK:
      return Key::CAPSLOCK;
    case SDLK_SEMICOLON:
      return Key::SEMICOLON;
    case SDLK_QUOTE:
      return Key::QUOTE;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return Key::ENTER;
    // Left and right modifiers share one code, so the game cannot tell which of the two was
    // pressed.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Key::SHIFT;
    case SDLK_COMMA:
      return Key::COMMA;
    case SDLK_PERIOD:
      return Key::PERIOD;
    case SDLK_SLASH:
      return Key::SLASH;
    case SDLK_BACKQUOTE:
      return Key::GRAVEACCENT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return Key::CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return Key::ALT;
    case SDLK_SPACE:
      return Key::SPACE;
    case SDLK_UP:
      return Key::UP;
    case SDLK_DOWN:
      return Key::DOWN;
    case SDLK_LEFT:
      return Key::LEFT;
    case SDLK_RIGHT:
      return Key::RIGHT;
    case SDLK_TAB:
      return Key::TAB;
    case SDLK_PRINTSCREEN:
      return Key::PRINTSCREEN;
    case SDLK_KP_0:
      return Key::NUMPADZERO;
    case SDLK_KP_MINUS:
      return Key::NUMPADMINUS;
    case SDLK_KP_PLUS:
      return Key::NUMPADPLUS;
    case SDLK_KP_PERIOD:
      return Key::NUMPADPERIOD;
    case SDLK_KP_MULTIPLY:
      return Key::NUMPADMULTIPLY;
    case SDLK_KP_DIVIDE:
      return Key::NUMPADSLASH;
    // NONE is what makes keyFromSdl try the scancode.
    default:
      return Key::NONE;
  }
}

// The US-layout meaning of a physical key, for keys whose layout meaning has no code.
Key fromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  }
  // Scancodes follow the keyboard row, with 0 after 9, unlike keycodes, where 0 comes first. The
  // offset therefore counts from Key::ONE, and 0 is handled in the switch.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<Key>(static_cast<int>(Key::ONE) + (code - SDL_SCANCODE_1));
  }
  switch (code) {
    case SDL_SCANCODE_0:
      return Key::ZERO;
    case SDL_SCANCODE_MINUS:
      return Key::MINUS;
    case SDL_SCANCODE_EQUALS:
      return Key::PLUS;
    case SDL_SCANCODE_LEFTBRACKET:
      return Key::LBRACKET;
    case SDL_SCANCODE_RIGHTBRACKET:
      return Key::RBRACKET;
    case SDL_SCANCODE_BACKSLASH:
    // The extra key beside Enter on ISO keyboards, about where US boards have the backslash.
    case SDL_SCANCODE_NONUSHASH:
      return Key::BACKSLASH;
    case SDL_SCANCODE_SEMICOLON:
      return Key::SEMICOLON;
    case SDL_SCANCODE_APOSTROPHE:
      return Key::QUOTE;
    case SDL_SCANCODE_GRAVE:
      return Key::GRAVEACCENT;
    case SDL_SCANCODE_COMMA:
      return Key::COMMA;
    case SDL_SCANCODE_PERIOD:
      return Key::PERIOD;
    case SDL_SCANCODE_SLASH:
      return Key::SLASH;
    default:
      return Key::NONE;
  }
}

}  // namespace

// On a French layout the unshifted 1 key sends an ampersand, which has no code, so its scancode
// gives Key::ONE. The key in the US Q position sends SDLK_a there and stays Key::A, since the
// layout's meaning comes first.
Key keyFromSdl(SDL_Keycode keycode, SDL_Scancode scancode) {
  const Key key = fromKeycode(keycode);
  if (key != Key::NONE) return key;
  return fromScancode(scancode);
}

// The parameter is unsigned, so only the upper end needs a test; SDL lists paddles, the touchpad
// and other extras after DPAD_RIGHT.
int gamepadButtonFromSdl(Uint8 button) {
  // The game's ids 0-14 are SDL's controller buttons in the same order.
  return button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT ? static_cast<int>(button) : -1;
}

}  // namespace platform::sdl
