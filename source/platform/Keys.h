#pragma once
// Key codes and names of the game's input layer. They are stored in the save slot ("LEFT", "A", ...),
// so both tables are part of the file format: codes follow the classic web key codes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Key : int {
  ANY = -2, NONE = -1,
  A = 65, B = 66, C = 67, D = 68, E = 69, F = 70, G = 71, H = 72, I = 73, J = 74, K = 75, L = 76, M = 77,
  N = 78, O = 79, P = 80, Q = 81, R = 82, S = 83, T = 84, U = 85, V = 86, W = 87, X = 88, Y = 89, Z = 90,
  ZERO = 48, ONE = 49, TWO = 50, THREE = 51, FOUR = 52, FIVE = 53, SIX = 54, SEVEN = 55, EIGHT = 56, NINE = 57,
  PAGEUP = 33, PAGEDOWN = 34, HOME = 36, END = 35, INSERT = 45, ESCAPE = 27, MINUS = 189, PLUS = 187,
  DELETE = 46, BACKSPACE = 8, LBRACKET = 219, RBRACKET = 221, BACKSLASH = 220, CAPSLOCK = 20,
  SEMICOLON = 186, QUOTE = 222, ENTER = 13, SHIFT = 16, COMMA = 188, PERIOD = 190, SLASH = 191,
  GRAVEACCENT = 192, CONTROL = 17, ALT = 18, SPACE = 32, UP = 38, DOWN = 40, LEFT = 37, RIGHT = 39, TAB = 9,
  PRINTSCREEN = 301, F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119,
  F9 = 120, F10 = 121, F11 = 122, F12 = 123,
  NUMPADZERO = 96, NUMPADONE = 97, NUMPADTWO = 98, NUMPADTHREE = 99, NUMPADFOUR = 100, NUMPADFIVE = 101,
  NUMPADSIX = 102, NUMPADSEVEN = 103, NUMPADEIGHT = 104, NUMPADNINE = 105, NUMPADMINUS = 109,
  NUMPADPLUS = 107, NUMPADPERIOD = 110, NUMPADMULTIPLY = 106, NUMPADSLASH = 111,
};

// "LEFT" -> Key::LEFT; case-sensitive, exactly the names above. Unknown -> nullopt.
std::optional<Key> keyFromName(std::string_view name);
// Key::LEFT -> "LEFT"; unknown codes -> "".
std::string keyName(Key key);
inline int keyCode(Key key) { return static_cast<int>(key); }
// Every named key, in table order (ANY and NONE first).
const std::vector<Key>& allKeys();

}  // namespace platform
