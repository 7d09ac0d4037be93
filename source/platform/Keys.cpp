/*
 * Translates between Key values and their text names through one constant table, and lists the
 * keys in that table's order. Both lookups scan from the top and stop at the first match, so a
 * repeated name or code would resolve to its earlier row. Names and codes are unique now, so each
 * listed key survives a round trip: "LEFT" gives code 37, and 37 gives "LEFT" again. An enumerator
 * added without a row here would get an empty name and be absent from allKeys.
 */
#include "platform/Keys.h"

#include <array>
#include <utility>

namespace platform {
namespace {

// The view points at a string literal, which lives as long as the program, so an entry owns
// nothing and the table can be constexpr.
struct KeyEntry {
  std::string_view name;
  Key key;
};

// Both directions of the save slot's key table; every name is the enumerator's own spelling.
constexpr std::array KEY_TABLE{
    KeyEntry{"ANY", Key::ANY},
    KeyEntry{"NONE", Key::NONE},
    KeyEntry{"A", Key::A},
    KeyEntry{"B", Key::B},
    KeyEntry{"C", Key::C},
    KeyEntry{"D", Key::D},
    KeyEntry{"E", Key::E},
    KeyEntry{"F", Key::F},
    KeyEntry{"G", Key::G},
    KeyEntry{"H", Key::H},
    KeyEntry{"I", Key::I},
    KeyEntry{"J", Key::J},
    KeyEntry{"K", Key::K},
    KeyEntry{"L", Key::L},
    KeyEntry{"M", Key::M},
    KeyEntry{"N", Key::N},
    KeyEntry{"O", Key::O},
    KeyEntry{"P", Key::P},
    KeyEntry{"Q", Key::Q},
    KeyEntry{"R", Key::R},
    KeyEntry{"S", Key::S},
    KeyEntry{"T", Key::T},
    KeyEntry{"U", Key::U},
    KeyEntry{"V", Key::V},
    KeyEntry{"W", Key::W},
    KeyEntry{"X", Key::X},
    KeyEntry{"Y", Key::Y},
    KeyEntry{"Z", Key::Z},
    KeyEntry{"ZERO", Key::ZERO},
    KeyEntry{"ONE", Key::ONE},
    KeyEntry{"TWO", Key::TWO},
    KeyEntry{"THREE", Key::THREE},
    KeyEntry{"FOUR", Key::FOUR},
    KeyEntry{"FIVE", Key::FIVE},
    KeyEntry{"SIX", Key::SIX},
    KeyEntry{"SEVEN", Key::SEVEN},
    KeyEntry{"EIGHT", Key::EIGHT},
    KeyEntry{"NINE", Key::NINE},
    KeyEntry{"PAGEUP", Key::PAGEUP},
    KeyEntry{"PAGEDOWN", Key::PAGEDOWN},
    KeyEntry{"HOME", Key::HOME},
    KeyEntry{"END", Key::END},
    KeyEntry{"INSERT", Key::INSERT},
    KeyEntry{"ESCAPE", Key::ESCAPE},
    KeyEntry{"MINUS", Key::MINUS},
    KeyEntry{"PLUS", Key::PLUS},
    KeyEntry{"DELETE", Key::DELETE},
    KeyEntry{"BACKSPACE", Key::BACKSPACE},
    KeyEntry{"LBRACKET", Key::LBRACKET},
    KeyEntry{"RBRACKET", Key::RBRACKET},
    KeyEntry{"BACKSLASH", Key::BACKSLASH},
    KeyEntry{"CAPSLOCK", Key::CAPSLOCK},
    KeyEntry{"SEMICOLON", Key::SEMICOLON},
    KeyEntry{"QUOTE", Key::QUOTE},
    KeyEntry{"ENTER", Key::ENTER},
    KeyEntry{"SHIFT", Key::SHIFT},
    KeyEntry{"COMMA", Key::COMMA},
    KeyEntry{"PERIOD", Key::PERIOD},
    KeyEntry{"SLASH", Key::SLASH},
    KeyEntry{"GRAVEACCENT", Key::GRAVEACCENT},
    KeyEntry{"CONTROL", Key::CONTROL},
    KeyEntry{"ALT", Key::ALT},
    KeyEntry{"SPACE", Key::SPACE},
    KeyEntry{"UP", Key::UP},
    KeyEntry{"DOWN", Key::DOWN},
    KeyEntry{"LEFT", Key::LEFT},
    KeyEntry{"RIGHT", Key::RIGHT},
    KeyEntry{"TAB", Key::TAB},
    KeyEntry{"PRINTSCREEN", Key::PRINTSCREEN},
    KeyEntry{"F1", Key::F1},
    KeyEntry{"F2", Key::F2},
    KeyEntry{"F3", Key::F3},
    KeyEntry{"F4", Key::F4},
    KeyEntry{"F5", Key::F5},
    KeyEntry{"F6", Key::F6},
    KeyEntry{"F7", Key::F7},
    KeyEntry{"F8", Key::F8},
    KeyEntry{"F9", Key::F9},
    KeyEntry{"F10", Key::F10},
    KeyEntry{"F11", Key::F11},
    KeyEntry{"F12", Key::F12},
    KeyEntry{"NUMPADZERO", Key::NUMPADZERO},
    KeyEntry{"NUMPADONE", Key::NUMPADONE},
    KeyEntry{"NUMPADTWO", Key::NUMPADTWO},
    KeyEntry{"NUMPADTHREE", Key::NUMPADTHREE},
    KeyEntry{"NUMPADFOUR", Key::NUMPADFOUR},
    KeyEntry{"NUMPADFIVE", Key::NUMPADFIVE},
    KeyEntry{"NUMPADSIX", Key::NUMPADSIX},
    KeyEntry{"NUMPADSEVEN", Key::NUMPADSEVEN},
    KeyEntry{"NUMPADEIGHT", Key::NUMPADEIGHT},
    KeyEntry{"NUMPADNINE", Key::NUMPADNINE},
    KeyEntry{"NUMPADMINUS", Key::NUMPADMINUS},
    KeyEntry{"NUMPADPLUS", Key::NUMPADPLUS},
    KeyEntry{"NUMPADPERIOD", Key::NUMPADPERIOD},
    KeyEntry{"NUMPADMULTIPLY", Key::NUMPADMULTIPLY},
    KeyEntry{"NUMPADSLASH", Key::NUMPADSLASH},
};

}  // namespace

// The whole name must match, so "left" or an empty string gives nullopt. "NONE" is a listed name
// and returns Key::NONE, which callers must keep apart from a failed lookup.
std::optional<Key> keyFromName(std::string_view name) {
  for (const KeyEntry& entry : KEY_TABLE) {
    if (entry.name == name) return entry.key;
  }
  return std::nullopt;
}

// A Key may hold any int through a cast. A code without a row, such as 300, gives an empty string,
// which keyFromName in turn rejects.
std::string keyName(Key key) {
  for (const KeyEntry& entry : KEY_TABLE) {
    if (entry.key == key) return std::string(entry.name);
  }
  return {};
}

const std::vector<Key>& allKeys() {
  // Built on the first call and kept; the language makes this initialisation run once even when
  // threads race to it. Callers share the one vector, so the returned reference stays usable after
  // the call.
  static const std::vector<Key> keys = [] {
    std::vector<Key> out;
    out.reserve(KEY_TABLE.size());
    for (const KeyEntry& entry : KEY_TABLE) out.push_back(entry.key);
    return out;
  }();
  return keys;
}

}  // namespace platform
