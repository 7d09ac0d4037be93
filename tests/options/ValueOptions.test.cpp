/*
 * Steps the settings rows for the frame rate cap, scroll speed and safe frames with left() and
 * right(), then checks the stored slot, the text shown and the value the engine ends up with. The
 * slots in save.data() are the shared state: a test writes one, steps the option and reads it
 * back. The cap also needs a running game on a display of known refresh rate, so those tests build
 * one on null devices. The safe frames tests go through Conductor's static timings, which have to
 * be recalculated after a slot is written by hand.
 */
#include "options/ValueOptions.h"

#include <gtest/gtest.h>

#include "core/Conductor.h"
#include "platform/Audio.h"
#include "platform/Renderer.h"
#include "platform/Window.h"
#include "framework/G.h"
#include "support/ForwardingWindow.h"
#include "support/TestSave.h"

namespace {

// The null window on a display of a chosen refresh rate.
class DisplayWindow : public testsupport::ForwardingWindow {
 public:
  explicit DisplayWindow(int hz) : hz_(hz) {}
  bool isNull() const override { return true; }
  int displayRefreshRate() const override { return hz_; }
  void swapBuffers() override {}
  void startTextInput() override {}
  void stopTextInput() override {}

 private:
  int hz_;
};

// A game on a display of the given refresh rate; the cap of the loop is what the option sets.
struct GameOnDisplay {
  testsupport::TestSave save;
  std::unique_ptr<fw::Game> game;
  // The save is declared before the game, so it exists while the game is built and is destroyed
  // after it.
  explicit GameOnDisplay(int hz) {
    game = std::make_unique<fw::Game>(
        fw::GameConfig{}, [] { return std::make_shared<fw::State>(); }, std::make_unique<DisplayWindow>(hz),
        platform::createNullRenderer(), platform::createNullAudioDevice());
  }
  ~GameOnDisplay() {
    // Members are destroyed only after this body, so the game is dropped by hand to be gone before
    // fw::G is reset.
    game.reset();
    fw::G::resetForTests();
  }
  fw::Value& data() { return save.data(); }
};

}  // namespace

TEST(FPSCapOption, StepsByTenWithinItsRangeAndAppliesEachStep) {
  struct Case {
    int hz;
    double from;
    bool right;
    double to;
  };
  // Right adds 10 and stops at 290, and even brings 300 back down to it. Left takes 10 off, so 60
  // gives 50, but from 50 or 55 it jumps to the refresh rate instead: 55 on a 240 Hz display gives
  // 240. A rate of 0, 30 or 360 gives 60.
  const Case cases[] = {
      {60, 120, true, 130},
      {60, 120, false, 110},
      {60, 280, true, 290},
      {60, 290, true, 290},
      {60, 300, true, 290},
      {60, 300, false, 290},
      {60, 60, false, 50},
      {60, 50, false, 60},
      {144, 50, false, 144},
      {240, 55, false, 240},
      // The refresh rate is used below 60 only when the cap can hold it: a virtual display says 0 Hz.
      {0, 50, false, 60},
      {360, 50, false, 60},
      {30, 50, false, 60},
  };
  for (const Case& c : cases) {
    GameOnDisplay stage(c.hz);
    stage.data()["fpsCap"] = c.from;
    FPSCapOption option("Cap your FPS");
    EXPECT_TRUE(c.right ? option.right() : option.left());
    EXPECT_EQ(stage.data()["fpsCap"].get<double>(), c.to) << c.hz << " Hz from " << c.from;
    // The running loop must take the new cap in the same step, not just the save.
    EXPECT_EQ(stage.game->frameRateCap(), static_cast<float>(c.to)) << c.hz << " Hz from " << c.from;
  }
}

TEST(FPSCapOption, ShowsItsValueAndTheRefreshRateMark) {
  {
    // The inner braces end this game, with its fw::G reset, before the 0 Hz one is built below.
    GameOnDisplay stage(60);
    FPSCapOption option("d");
    // The row's name is fixed and does not come from the constructor's text.
    EXPECT_EQ(option.getDisplay(), "FPS Cap");
    EXPECT_TRUE(option.getAccept());
    EXPECT_FALSE(option.press());
    stage.data()["fpsCap"] = 60;
    EXPECT_EQ(option.getValue(), "Current FPS Cap: 60Hz (Refresh Rate)");
    stage.data()["fpsCap"] = 120;
    EXPECT_EQ(option.getValue(), "Current FPS Cap: 120");
    // The cap is an Int setting and stays one.
    option.right();
    EXPECT_TRUE(stage.data()["fpsCap"].is_number_integer());
  }
  GameOnDisplay unknown(0);
  unknown.data()["fpsCap"] = 60;
  EXPECT_EQ(FPSCapOption("d").getValue(), "Current FPS Cap: 60");
}

TEST(ScrollSpeedOption, StaysBetweenOneAndFourInTenths) {
  testsupport::TestSave save;
  ScrollSpeedOption option("d");
  EXPECT_EQ(option.getDisplay(), "Scroll Speed");
  EXPECT_TRUE(option.getAccept());
  EXPECT_FALSE(option.press());

  save.data()["scrollSpeed"] = 1;
  // Left reports true even at the lower bound, where the value stays at 1.
  EXPECT_TRUE(option.left());
  EXPECT_EQ(save.data()["scrollSpeed"].get<double>(), 1);

  // Adds 0.1 ten times just as the option does, so the exact comparison below holds only if both
  // collect the same rounding error.
  double expected = 1;
  for (int i = 0; i < 10; ++i) {
    option.right();
    expected += 0.1;
  }
  // Not rounded in the slot (the sum drifts off 2), rounded on screen.
  EXPECT_EQ(save.data()["scrollSpeed"].get<double>(), expected);
  EXPECT_NE(expected, 2.0);
  EXPECT_EQ(option.getValue(), "Current Scroll Speed: 2");

  save.data()["scrollSpeed"] = 4;
  option.right();
  EXPECT_EQ(save.data()["scrollSpeed"].get<double>(), 4);
  option.left();
  EXPECT_EQ(option.getValue(), "Current Scroll Speed: 3.9");

  save.data()["scrollSpeed"] = "fast";  // not a number: counts as the chart's own speed
  option.right();
  EXPECT_DOUBLE_EQ(save.data()["scrollSpeed"].get<double>(), 1.1);
}

namespace {

class JudgementTest : public ::testing::Test {
 protected:
  // Conductor's timings are static and outlive the test, so they go back to ten frames here, while
  // the save still exists.
  void TearDown() override {
    save.data()["frames"] = 10;
    Conductor::recalculateTimings();
  }
  // Writing the slot does not move Conductor's values by itself; the recalculation carries it
  // over.
  void setFrames(int frames) {
    save.data()["frames"] = frames;
    Conductor::recalculateTimings();
  }
  testsupport::TestSave save;
};

}  // namespace

TEST_F(JudgementTest, InfoLineShowsTheWindowsOfTheSafeFrames) {
  struct Case {
    int frames;
    const char* line;
  };
  // TOTAL is floor(frames / 60 * 1000), and the other numbers fit the ten-frame windows scaled by
  // TOTAL / 166 and rounded. For 20 frames TOTAL is 333, and 90 * 333 / 166 = 180.5 shows as 181.
  const Case cases[] = {
      {1, "Safe Frames: 1 - SIK: 4ms GD: 9ms BD: 13ms SHT: 15ms TOTAL: 16ms"},
      {10, "Safe Frames: 10 - SIK: 45ms GD: 90ms BD: 135ms SHT: 155ms TOTAL: 166ms"},
      {20, "Safe Frames: 20 - SIK: 90ms GD: 181ms BD: 271ms SHT: 311ms TOTAL: 333ms"},
  };
  Judgement option("d");
  for (const Case& c : cases) {
    setFrames(c.frames);
    EXPECT_EQ(option.getValue(), c.line);
  }
  EXPECT_EQ(option.getDisplay(), "Safe Frames");
  EXPECT_TRUE(option.press());  // the row is rebuilt, with the same text
  EXPECT_EQ(option.getDisplay(), "Safe Frames");
}

TEST_F(JudgementTest, StepsStopAtOneAndTwentyAndRecalculateTheWindow) {
  Judgement option("d");
  setFrames(10);
  EXPECT_TRUE(option.right());
  EXPECT_EQ(Conductor::safeFrames, 11);
  EXPECT_EQ(save.data()["frames"], 11);
  EXPECT_EQ(Conductor::safeZoneOffset, 183);  // floor(11 / 60 * 1000)
  EXPECT_DOUBLE_EQ(Conductor::timeScale, 183.0 / 166);

  setFrames(1);
  // Unlike the cap and scroll speed rows, this one returns false when a step is refused at a
  // bound.
  EXPECT_FALSE(option.left());
  EXPECT_EQ(Conductor::safeFrames, 1);
  setFrames(20);
  EXPECT_FALSE(option.right());
  EXPECT_EQ(save.data()["frames"], 20);
  EXPECT_TRUE(option.left());
  EXPECT_EQ(Conductor::safeFrames, 19);

  // The bounds are met by equality only: a slot above 20 steps on both ways.
  setFrames(25);
  EXPECT_TRUE(option.right());
  EXPECT_EQ(Conductor::safeFrames, 26);
  setFrames(25);
  EXPECT_TRUE(option.left());
  EXPECT_EQ(save.data()["frames"], 24);
}
