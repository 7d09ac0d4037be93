/*
 * Checks the mapping between keys, their names and their numeric codes in both directions, and the
 * same for gamepad button names. One test walks every key for consistency, while another pins
 * chosen names to fixed codes, because a consistent renumbering would pass the first. Unknown
 * input yields an empty optional or an empty name.
 */
#include "platform/Keys.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/Events.h"

namespace platform {
namespace {

TEST(Keys, EveryNameRoundTripsThroughItsCode) {
  std::set<int> codes;
  for (Key key : allKeys()) {
    const std::string name = keyName(key);
    ASSERT_FALSE(name.empty()) << keyCode(key);
    EXPECT_EQ(keyFromName(name), key) << name;
    // insert reports false in second when the code is already in the set, which catches two keys
    // sharing one.
    EXPECT_TRUE(codes.insert(keyCode(key)).second) << "code used twice: " << name;
  }
  // Adding a key means raising this number as well.
  EXPECT_EQ(allKeys().size(), 96u);  // every enumerator of Key
}

// The save slot stores these names; their codes are part of the file format.
TEST(Keys, StoredNamesKeepTheirCodes) {
  const struct {
    const char* name;
    int code;
  } cases[] = {{"A", 65},     {"Z", 90},          {"LEFT", 37},         {"DOWN", 40},         {"UP", 38},
               {"RIGHT", 39}, {"ENTER", 13},      {"ESCAPE", 27},       {"SEVEN", 55},        {"ZERO", 48},
               {"SPACE", 32}, {"BACKSPACE", 8},   {"MINUS", 189},       {"PLUS", 187},        {"F1", 112},
               {"F12", 123},  {"NUMPADZERO", 96}, {"NUMPADSLASH", 111}, {"PRINTSCREEN", 301}, {"GRAVEACCENT", 192},
               {"NONE", -1},  {"ANY", -2}};
  for (const auto& c : cases) {
    const std::optional<Key> key = keyFromName(c.name);
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(keyCode(*key), c.code) << c.name;
    EXPECT_EQ(keyName(*key), c.name);
  }
}

TEST(Keys, UnknownNamesAndCodes) {
  // Lookup is exact: wrong case, surrounding spaces and near misses such as NUMPAD0 for NUMPADZERO
  // find nothing.
  for (const char* name : {"", "left", "Left", "?", "ä", "NUMPAD0", " A", "A "}) {
    EXPECT_FALSE(keyFromName(name).has_value()) << name;
  }
  EXPECT_EQ(keyName(static_cast<Key>(0)), "");
  EXPECT_EQ(keyName(static_cast<Key>(999)), "");
}

TEST(GamepadButtons, NamesRoundTrip) {
  // Ids without a name are skipped, so gaps in the numbering are allowed; 15 is one of them, as
  // checked below.
  for (int id = -1; id < 64; ++id) {
    const std::string name = gamepadButtonName(id);
    if (name.empty()) continue;
    ASSERT_TRUE(gamepadButtonFromName(name).has_value()) << name;
    EXPECT_EQ(static_cast<int>(*gamepadButtonFromName(name)), id);
  }
  EXPECT_EQ(gamepadButtonName(static_cast<int>(GamepadButton::DPAD_LEFT)), "DPAD_LEFT");
  EXPECT_EQ(gamepadButtonName(15), "");
  EXPECT_FALSE(gamepadButtonFromName("dpad_left").has_value());
}

}  // namespace
}  // namespace platform
