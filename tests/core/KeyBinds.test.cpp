#include "core/KeyBinds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/PlayerSettings.h"
#include "support/TestSave.h"
#include "support/TraceCapture.h"

using ::testing::ElementsAre;

TEST(KeyBinds, FreshSlotGetsTheDefaultsWithOneLineEach) {
  testsupport::TestSave save;
  testsupport::TraceCapture trace;
  KeyBinds::keyCheck();
  EXPECT_THAT(trace.lines(), ElementsAre("No UP", "No DOWN", "No LEFT", "No RIGHT", "No KILL"));
  EXPECT_EQ(save.data(), fw::Value::parse(R"({"upBind":"W","downBind":"S","leftBind":"A","rightBind":"D","killBind":"R"})"));
  trace.clear();
  KeyBinds::keyCheck();
  EXPECT_TRUE(trace.lines().empty());
}

TEST(KeyBinds, KeepsRealKeysAndRepairsTheRest) {
  testsupport::TestSave save;
  testsupport::TraceCapture trace;
  save.data() = {{"upBind", "w"}, {"downBind", nullptr}, {"leftBind", ""}, {"rightBind", "SPACE"}, {"killBind", 7}};
  KeyBinds::keyCheck();
  EXPECT_EQ(save.data()["upBind"], "w");  // valid in any case, kept as written
  EXPECT_EQ(save.data()["downBind"], "S");
  EXPECT_EQ(save.data()["leftBind"], "A");
  EXPECT_EQ(save.data()["rightBind"], "SPACE");
  EXPECT_EQ(save.data()["killBind"], "R");
  EXPECT_THAT(trace.lines(), ElementsAre("No DOWN", "Unknown key name  in leftBind", "Unknown key name 7 in killBind"));

  const struct {
    fw::Value value;
    std::optional<fw::Key> key;
  } names[] = {{"W", fw::Key::W}, {"w", fw::Key::W}, {"left", fw::Key::LEFT}, {"NumPadOne", fw::Key::NUMPADONE},
               {"?", std::nullopt}, {"ANY", std::nullopt}, {"none", std::nullopt}, {"\xc3\xa4", std::nullopt},
               {true, std::nullopt}};
  for (const auto& n : names) EXPECT_EQ(KeyBinds::keyFromBind(n.value), n.key) << n.value.dump();
}

TEST(KeyBinds, ResetBindsOverwritesAndReloadsPlayerOne) {
  testsupport::TestSave save;
  PlayerSettings::reset();
  save.data() = {{"upBind", "I"}, {"downBind", "K"}, {"leftBind", "J"}, {"rightBind", "L"}, {"killBind", "T"}};
  PlayerSettings::init();
  EXPECT_EQ(PlayerSettings::player1->controls->getInputsFor(Control::UP, Device::Keys()), (std::vector<int>{73, 38}));
  KeyBinds::resetBinds();
  EXPECT_EQ(save.data(), fw::Value::parse(R"({"upBind":"W","downBind":"S","leftBind":"A","rightBind":"D","killBind":"R"})"));
  EXPECT_EQ(PlayerSettings::player1->controls->getInputsFor(Control::UP, Device::Keys()), (std::vector<int>{87, 38}));
  EXPECT_EQ(PlayerSettings::player1->controls->getInputsFor(Control::RESET, Device::Keys()), (std::vector<int>{82}));
  PlayerSettings::reset();
}
