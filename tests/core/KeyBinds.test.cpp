/*
 * Checks that the five saved key binds always end up usable. keyCheck() goes through the save slot
 * and replaces missing, unknown, reserved or clashing keys with defaults, logging a line for each
 * repair. The later tests go through PlayerSettings to confirm that the repaired binds reach the
 * first player's controls. The players are global, so those tests drop them with reset() before
 * and after use.
 */
#include "core/KeyBinds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "core/PlayerSettings.h"
#include "support/TestSave.h"
#include "support/TraceCapture.h"

using ::testing::ElementsAre;

TEST(KeyBinds, FreshSlotGetsTheDefaultsWithOneLineEach) {
  testsupport::TestSave save;
  testsupport::TraceCapture trace;
  KeyBinds::keyCheck();
  EXPECT_THAT(trace.lines(), ElementsAre("No UP", "No DOWN", "No LEFT", "No RIGHT", "No KILL"));
  EXPECT_EQ(save.data(),
            fw::Value::parse(R"({"upBind":"W","downBind":"S","leftBind":"A","rightBind":"D","killBind":"R"})"));
  trace.clear();
  // The first call stored its repairs, so a second one finds nothing to report.
  KeyBinds::keyCheck();
  EXPECT_TRUE(trace.lines().empty());
}

TEST(KeyBinds, KeepsRealKeysAndRepairsTheRest) {
  testsupport::TestSave save;
  testsupport::TraceCapture trace;
  // A null counts as a missing field and logs "No DOWN", while the number 7 is present but names
  // no key and is logged as unknown.
  save.data() = {{"upBind", "w"}, {"downBind", nullptr}, {"leftBind", ""}, {"rightBind", "SPACE"}, {"killBind", 7}};
  KeyBinds::keyCheck();
  EXPECT_EQ(save.data()["upBind"], "w");  // valid in any case, kept as written
  EXPECT_EQ(save.data()["downBind"], "S");
  EXPECT_EQ(save.data()["leftBind"], "A");
  EXPECT_EQ(save.data()["rightBind"], "D");  // a menu key
  EXPECT_EQ(save.data()["killBind"], "R");
  EXPECT_THAT(trace.lines(),
              ElementsAre("No DOWN", "Unknown key name  in leftBind", "rightBind holds the reserved key SPACE; using D",
                          "Unknown key name 7 in killBind"));

  // Letter case does not matter, and a value that is not text, such as true, gives no key.
  const struct {
    fw::Value value;
    std::optional<fw::Key> key;
  } names[] = {{"W", fw::Key::W},   {"w", fw::Key::W},     {"left", fw::Key::LEFT}, {"NumPadOne", fw::Key::NUMPADONE},
               {"?", std::nullopt}, {"ANY", std::nullopt}, {"none", std::nullopt},  {"\xc3\xa4", std::nullopt},
               {true, std::nullopt}};
  for (const auto& n : names) EXPECT_EQ(KeyBinds::keyFromBind(n.value), n.key) << n.value.dump();
}

// Stored as lanes, menu keys and keys that drive two lanes take their defaults, so that one key drives
// one lane only.
TEST(KeyBinds, ReservedAndSharedKeysFallBackToTheirDefaults) {
  // Repairs repeat until nothing clashes. In "S A A D R" left keeps A because that is its default,
  // so down falls back to S. That now clashes with up, which also holds S, and up falls back to W.
  // A single pass from up to kill could miss the second clash.
  const struct {
    const char* stored;  // up, down, left, right, kill
    const char* loaded;
  } cases[] = {
      {"ESCAPE S A D R", "W S A D R"},
      {"ENTER S A D BACKSPACE", "W S A D R"},
      {"S S A D R", "W S A D R"},                        // the lane holding its default keeps it
      {"J J A D R", "J S A D R"},                        // else the later lane gives way
      {"s S A D R", "W S A D R"},                        // names in any letter case
      {"LEFT S A D R", "W S A D R"},                     // another lane's arrow
      {"UP DOWN LEFT RIGHT R", "UP DOWN LEFT RIGHT R"},  // each lane's own arrow
      {"S A A D R", "W S A D R"},                        // one repair leading to another
      {"W S A D W", "W S A D W"},                        // the reset key is no lane
  };
  const char* const fields[] = {"upBind", "downBind", "leftBind", "rightBind", "killBind"};
  for (const auto& c : cases) {
    testsupport::TestSave save;
    std::istringstream stored(c.stored);
    // The words are handed out in field order, so each row must list its keys as up, down, left,
    // right, kill.
    for (const char* field : fields) {
      std::string key;
      stored >> key;
      save.data()[field] = key;
    }
    KeyBinds::keyCheck();
    std::string loaded;
    for (const char* field : fields) loaded += (loaded.empty() ? "" : " ") + save.data()[field].get<std::string>();
    EXPECT_EQ(loaded, c.loaded) << c.stored;
  }

  testsupport::TestSave save;
  testsupport::TraceCapture trace;
  // The binds must be in the slot before init(), which checks them and builds the controls from
  // the result.
  save.data() = {{"upBind", "J"}, {"downBind", "J"}, {"leftBind", "UP"}, {"rightBind", "D"}, {"killBind", "R"}};
  PlayerSettings::reset();
  PlayerSettings::init();
  EXPECT_TRUE(trace.contains("downBind holds J, the key of another lane too; using S"));
  EXPECT_TRUE(trace.contains("leftBind holds UP, another lane's arrow; using A"));
  Controls& controls = *PlayerSettings::player1->controls;
  // Up keeps J, 74, as the earlier lane, and down gives way to S, 83. The second number in each
  // pair is the lane's own arrow, which is bound whatever the slot holds.
  EXPECT_EQ(controls.getInputsFor(Control::UP, Device::Keys()), (std::vector<int>{74, 38}));
  EXPECT_EQ(controls.getInputsFor(Control::DOWN, Device::Keys()), (std::vector<int>{83, 40}));
  EXPECT_EQ(controls.getInputsFor(Control::LEFT, Device::Keys()), (std::vector<int>{65, 37}));
  PlayerSettings::reset();
}

TEST(KeyBinds, ResetBindsOverwritesAndReloadsPlayerOne) {
  testsupport::TestSave save;
  PlayerSettings::reset();
  save.data() = {{"upBind", "I"}, {"downBind", "K"}, {"leftBind", "J"}, {"rightBind", "L"}, {"killBind", "T"}};
  PlayerSettings::init();
  EXPECT_EQ(PlayerSettings::player1->controls->getInputsFor(Control::UP, Device::Keys()), (std::vector<int>{73, 38}));
  // The defaults must reach the live controls as well as the slot, without another init(). Up
  // changes from I, 73, to W, 87, and the reset key from T to R, 82.
  KeyBinds::resetBinds();
  EXPECT_EQ(save.data(),
            fw::Value::parse(R"({"upBind":"W","downBind":"S","leftBind":"A","rightBind":"D","killBind":"R"})"));
  EXPECT_EQ(PlayerSettings::player1->controls->getInputsFor(Control::UP, Device::Keys()), (std::vector<int>{87, 38}));
  EXPECT_EQ(PlayerSettings::player1->controls->getInputsFor(Control::RESET, Device::Keys()), (std::vector<int>{82}));
  PlayerSettings::reset();
}
