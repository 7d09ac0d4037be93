/*
 * Runs BrevEngineData::initSave on prepared save data and checks both what it writes back and what
 * it passes on to the rest of the game. A test fills the save, calls initSave, then reads the same
 * save again along with Conductor, Main, the trace lines or the player's controls. Those targets
 * are shared static state, so the fixture resets them around each test, and the loops over cases
 * reset PlayerSettings themselves.
 */
#include "core/BrevEngineData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/Conductor.h"
#include "core/Main.h"
#include "core/PlayerSettings.h"
#include "support/HeadlessGame.h"
#include "support/TestSave.h"
#include "support/TraceCapture.h"

using ::testing::ElementsAre;

namespace {

class BrevEngineDataTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerSettings::reset(); }
  void TearDown() override {
    PlayerSettings::reset();
    Main::watermarks = true;
    // Brings the timing window back to the one for 10 frames, the default, since some tests store
    // other frame counts.
    Conductor::recalculateTimings(10);
  }
  testsupport::TestSave save;
};

}  // namespace

TEST_F(BrevEngineDataTest, FreshSlotGetsEveryDefault) {
  // Has to exist before initSave runs in order to catch its lines.
  testsupport::TraceCapture trace;
  BrevEngineData::initSave();
  const fw::Value expected = fw::Value::parse(R"({
    "newInput": true, "downscroll": false, "dfjk": false, "accuracyDisplay": true, "offset": 0,
    "songPosition": false, "fps": false, "changedHitX": -1, "changedHitY": -1, "changedHit": false,
    "fpsRain": false, "fpsCap": 120, "scrollSpeed": 1, "npsDisplay": false, "frames": 10, "accuracyMod": 1,
    "watermark": true, "ghost": true, "distractions": true, "flashing": true, "resetButton": false,
    "botplay": false, "cpuStrums": false, "strumline": false, "customStrumLine": 0,
    "upBind": "W", "downBind": "S", "leftBind": "A", "rightBind": "D", "killBind": "R"})");
  // Same fields, values and order (dump shows order and number types).
  EXPECT_EQ(save.data().dump(), expected.dump());
  EXPECT_THAT(trace.lines(), ElementsAre("No UP", "No DOWN", "No LEFT", "No RIGHT", "No KILL"));
  EXPECT_TRUE(save.onDisk().is_null()) << "initSave does not flush";
  // 10 frames at 60 per second are 166.67 ms, and the expected window is the whole number 166.
  EXPECT_DOUBLE_EQ(Conductor::safeZoneOffset, 166);
  EXPECT_TRUE(Main::watermarks);
}

TEST_F(BrevEngineDataTest, PresentValuesStayAndOddOnesAreRepairedOnlyWhereDecided) {
  save.data() = {{"downscroll", false}, {"ghost", false},  {"changedHit", true},         {"watermark", false},
                 {"frames", 25},        {"offset", -12.5}, {"sessionId", "old-session"}, {"accuracyMod", "weird"}};
  BrevEngineData::initSave();
  EXPECT_EQ(save.data()["downscroll"], false);
  EXPECT_EQ(save.data()["ghost"], false);
  // With changedHit already true, the -1 defaults for the position are not filled in.
  EXPECT_FALSE(save.data().contains("changedHitX"));
  EXPECT_FALSE(save.data().contains("changedHitY"));
  EXPECT_EQ(save.data()["frames"], 25);
  // 25 / 60 s is 416.67 ms, expected as 416.
  EXPECT_DOUBLE_EQ(Conductor::safeZoneOffset, 416);
  EXPECT_EQ(save.data()["offset"], -12.5);
  EXPECT_EQ(save.data()["accuracyMod"], "weird");  // wrong types are otherwise left as they are
  EXPECT_FALSE(save.data().contains("sessionId"));
  EXPECT_FALSE(Main::watermarks);
}

TEST_F(BrevEngineDataTest, FrameRateCapsOutsideTheOptionsRangeReset) {
  // The accepted range is 50 to 290 with both ends included: 50 and 290 stay, while 49 and 291
  // become 120. Values that are not numbers, null among them, also become 120.
  const struct {
    fw::Value stored;
    fw::Value kept;
  } cases[] = {{290, 290}, {285, 285}, {60, 60},  {50, 50},   {144, 144},  {49, 120},
               {291, 120}, {0, 120},   {-5, 120}, {"x", 120}, {true, 120}, {nullptr, 120}};
  for (const auto& c : cases) {
    PlayerSettings::reset();
    // Replaces the whole save, so nothing that initSave filled in for the previous case remains.
    save.data() = {{"fpsCap", c.stored}};
    BrevEngineData::initSave();
    EXPECT_EQ(save.data()["fpsCap"], c.kept) << c.stored.dump();
  }
}

TEST_F(BrevEngineDataTest, SafeFramesThatGiveNoWindowReset) {
  // 0.5 is above zero and still resets, so being positive is not enough.
  for (const fw::Value& frames : {fw::Value(0), fw::Value("x"), fw::Value(0.5), fw::Value(-1)}) {
    PlayerSettings::reset();
    save.data() = {{"frames", frames}};
    BrevEngineData::initSave();
    EXPECT_EQ(save.data()["frames"], 10) << frames.dump();
    EXPECT_DOUBLE_EQ(Conductor::safeZoneOffset, 166) << frames.dump();
  }
}

TEST_F(BrevEngineDataTest, ScrollSpeedsOutsideTheOptionsRangeResetWithALogLine) {
  // The range is 1 to 4 inclusive; 0.5 and 4.5 both fall back to 1.
  const struct {
    fw::Value stored;
    fw::Value kept;
  } cases[] = {{1, 1},   {2.5, 2.5}, {4, 4},      {0, 1},    {-2, 1},     {0.5, 1},
               {4.5, 1}, {1e300, 1}, {"fast", 1}, {true, 1}, {nullptr, 1}};
  for (const auto& c : cases) {
    PlayerSettings::reset();
    save.data() = {{"scrollSpeed", c.stored}};
    testsupport::TraceCapture lines;
    BrevEngineData::initSave();
    EXPECT_EQ(save.data()["scrollSpeed"], c.kept) << c.stored.dump();
    // Null takes the default silently, like a field that was never set, so a log line is expected
    // only when some other value was replaced.
    const bool repaired = c.stored != c.kept && !c.stored.is_null();
    // The message holds the value as JSON, so the string fast appears in it with its quotes.
    EXPECT_EQ(
        lines.contains("Save field scrollSpeed holds " + c.stored.dump() + ", which is out of its range; using 1"),
        repaired)
        << c.stored.dump();
  }
}

TEST_F(BrevEngineDataTest, AppliesTheCapAndTheBindings) {
  testsupport::HeadlessGame headless{[] { return std::make_shared<fw::State>(); }};
  Main main;
  // The cap is read back through Main, which needs a game to apply it to.
  main.game = std::move(headless.game);
  save.data() = {{"fpsCap", 240}, {"upBind", "i"}};
  BrevEngineData::initSave();
  EXPECT_EQ(main.getFPSCap(), 240);
  // 73 is the code of capital I, so a key name stored in lower case is accepted. 38 is expected as
  // a second key for UP although the save doesn't name it.
  EXPECT_EQ(PlayerSettings::player1->controls->getInputsFor(Control::UP, Device::Keys()), (std::vector<int>{73, 38}));
}
