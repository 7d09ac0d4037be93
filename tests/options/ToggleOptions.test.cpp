/*
 * Presses on/off entries and compares the row text with the stored field. Entries that only flip
 * one field share a table and two parameterized tests, while those with a side effect or other
 * stored values get tests of their own. An entry reads its setting when it is built, so the tests
 * write the field first and create the option afterwards.
 */
#include "options/ToggleOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/Main.h"
#include "support/HeadlessGame.h"
#include "support/TestSave.h"
#include "support/TraceCapture.h"

namespace {

struct ToggleCase {
  const char* name;
  // A factory rather than a finished option, so each test can prepare the save before the entry
  // reads it.
  std::function<std::shared_ptr<Option>()> make;
  const char* field;
  const char* onText;
  const char* offText;
};

// Wraps the construction of a T so that the static table below can name option types without
// creating one before a save exists.
template <typename T>
std::function<std::shared_ptr<Option>()> maker() {
  return [] { return std::make_shared<T>("about it"); };
}

// Only entries whose text depends on a single field fit here. The watermark entry goes by a live
// flag and the accuracy mode stores 1 or 0, so both are tested separately.
const ToggleCase TOGGLES[] = {
    {"Downscroll", maker<DownscrollOption>(), "downscroll", "Downscroll", "Upscroll"},
    {"GhostTap", maker<GhostTapOption>(), "ghost", "Ghost Tapping", "No Ghost Tapping"},
    {"ResetButton", maker<ResetButtonOption>(), "resetButton", "Reset Button on", "Reset Button off"},
    {"Distractions", maker<DistractionsAndEffectsOption>(), "distractions", "Distractions on", "Distractions off"},
    {"RainbowFPS", maker<RainbowFPSOption>(), "fpsRain", "FPS Rainbow on", "FPS Rainbow off"},
    {"Accuracy", maker<AccuracyOption>(), "accuracyDisplay", "Accuracy on", "Accuracy off"},
    {"NPSDisplay", maker<NPSDisplayOption>(), "npsDisplay", "NPS Display on", "NPS Display off"},
    {"SongPosition", maker<SongPositionOption>(), "songPosition", "Song Position on", "Song Position off"},
    {"CpuStrums", maker<CpuStrums>(), "cpuStrums", "Light CPU Strums", "CPU Strums stay static"},
    {"FPS", maker<FPSOption>(), "fps", "FPS Counter on", "FPS Counter off"},
    {"FlashingLights", maker<FlashingLightsOption>(), "flashing", "Flashing Lights on", "Flashing Lights off"},
    {"BotPlay", maker<BotPlay>(), "botplay", "BotPlay on", "BotPlay off"},
};

class ToggleOptionTest : public ::testing::TestWithParam<ToggleCase> {
 protected:
  // GoogleTest builds a new fixture object for each test and parameter, so no case sees a field
  // written by another.
  testsupport::TestSave save;
};

}  // namespace

TEST_P(ToggleOptionTest, MissingFieldReadsOffAndEachPressFlipsFieldAndRow) {
  const ToggleCase& c = GetParam();
  auto option = c.make();
  EXPECT_EQ(option->getDisplay(), c.offText);
  EXPECT_EQ(option->getDescription(), "about it");
  EXPECT_FALSE(option->getAccept());

  // True tells the caller that the row text has changed.
  EXPECT_TRUE(option->press());
  EXPECT_EQ(save.data()[c.field], true);
  EXPECT_EQ(option->getDisplay(), c.onText);

  EXPECT_TRUE(option->press());
  EXPECT_EQ(save.data()[c.field], false);
  EXPECT_EQ(option->getDisplay(), c.offText);
}

TEST_P(ToggleOptionTest, RowTextFollowsTheSettingWhenBuilt) {
  const ToggleCase& c = GetParam();
  save.data()[c.field] = true;
  EXPECT_EQ(c.make()->getDisplay(), c.onText);
  // A number counts by its integer part.
  save.data()[c.field] = 2.5;
  EXPECT_EQ(c.make()->getDisplay(), c.onText);
  // The integer part of 0.5 is 0, so this reads as off, while 2.5 gives 2 and reads as on.
  save.data()[c.field] = 0.5;
  EXPECT_EQ(c.make()->getDisplay(), c.offText);
  auto option = c.make();
  option->press();
  // Pressing from 0.5, which reads as off, stores a plain true and leaves no number in the field.
  EXPECT_EQ(save.data()[c.field], true);
}

// The name function puts the toggle's name in the test name instead of an index. GoogleTest wants
// these names unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Toggles, ToggleOptionTest, ::testing::ValuesIn(TOGGLES),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A Main with a game on the null backends and a counter, as start-up makes it.
struct TestMain {
  // Declared before main, so it is built first and destroyed last.
  testsupport::HeadlessGame headless{[] { return std::make_shared<fw::State>(); }};
  Main main;
  TestMain() {
    // Main takes over the game, which leaves headless.game empty. Frames can't be stepped through
    // headless after this.
    main.game = std::move(headless.game);
    main.fpsCounter = std::make_unique<fw::FpsCounter>();
  }
};

}  // namespace

TEST(ToggleOptions, CounterTogglesShowAndWhitenTheCounterAtOnce) {
  testsupport::TestSave save;
  TestMain stage;
  // Starts hidden, so the first press has a visible effect.
  stage.main.toggleFPS(false);
  FPSOption fps("d");
  fps.press();
  EXPECT_TRUE(stage.main.fpsCounter->visible);
  fps.press();
  EXPECT_FALSE(stage.main.fpsCounter->visible);

  RainbowFPSOption rainbow("d");
  for (bool expected : {true, false}) {
    // Painted in another colour before each press, so white afterwards can only come from the
    // press, whether it turns the rainbow on or off.
    stage.main.changeFPSColor(0xFFFF0000);
    rainbow.press();
    EXPECT_EQ(save.data()["fpsRain"], expected);
    EXPECT_EQ(stage.main.fpsCounter->textColor, 0xFFFFFFFFu);
  }
}

TEST(ToggleOptions, WatermarkFollowsTheLiveFlagAndStoresIt) {
  testsupport::TestSave save;
  // The flag is static and outlives this test, so its value is kept here and put back at the end.
  const bool before = Main::watermarks;
  Main::watermarks = true;
  save.data()["watermark"] = false;  // the live flag wins over a stale field
  WatermarkOption option("d");
  EXPECT_EQ(option.getDisplay(), "Watermarks on");
  option.press();
  EXPECT_FALSE(Main::watermarks);
  EXPECT_EQ(save.data()["watermark"], false);
  EXPECT_EQ(option.getDisplay(), "Watermarks off");
  option.press();
  EXPECT_TRUE(Main::watermarks);
  EXPECT_EQ(save.data()["watermark"], true);
  Main::watermarks = before;
}

TEST(ToggleOptions, BotPlayLogsItsNewValue) {
  testsupport::TestSave save;
  testsupport::TraceCapture trace;
  BotPlay option("d");
  option.press();
  option.press();
  // The field starts out missing, which reads as off, so two presses log true once and then false
  // once.
  EXPECT_EQ(trace.count("BotPlay : true"), 1);
  EXPECT_EQ(trace.count("BotPlay : false"), 1);
}

TEST(AccuracyDOption, SwitchesBetweenOneAndZero) {
  testsupport::TestSave save;
  struct Case {
    fw::Value stored;
    const char* shown;
    int afterPress;
    const char* shownAfter;
  };
  // Only a stored 1 turns into 0. A missing field, another number, a string or 0 itself all turn
  // into 1, so the first press on an unset or odd value may leave the text as it was.
  const Case cases[] = {
      {fw::Value(), "Accuracy Mode: Complex", 1, "Accuracy Mode: Complex"},  // missing
      {5, "Accuracy Mode: Complex", 1, "Accuracy Mode: Complex"},
      {1, "Accuracy Mode: Complex", 0, "Accuracy Mode: Accurate"},
      {0, "Accuracy Mode: Accurate", 1, "Accuracy Mode: Complex"},
      {"x", "Accuracy Mode: Complex", 1, "Accuracy Mode: Complex"},
  };
  for (const Case& c : cases) {
    save.data() = fw::Value::object();
    // A null stands for a missing field, so it is left out rather than stored as a null value.
    if (!c.stored.is_null()) save.data()["accuracyMod"] = c.stored;
    AccuracyDOption option("d");
    EXPECT_EQ(option.getDisplay(), c.shown) << c.stored;
    EXPECT_TRUE(option.press());
    EXPECT_EQ(save.data()["accuracyMod"], c.afterPress) << c.stored;
    EXPECT_EQ(option.getDisplay(), c.shownAfter) << c.stored;
  }
  // From a missing field: Complex, then 1 (still Complex), then 0 (Accurate).
  save.data() = fw::Value::object();
  AccuracyDOption option("d");
  option.press();
  option.press();
  EXPECT_EQ(save.data()["accuracyMod"], 0);
  EXPECT_EQ(option.getDisplay(), "Accuracy Mode: Accurate");
}
