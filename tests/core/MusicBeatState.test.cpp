#include "core/MusicBeatState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/Conductor.h"
#include "core/Main.h"
#include "core/PlayerSettings.h"
#include "framework/Transition.h"
#include "support/HeadlessGame.h"
#include "support/TestSave.h"
#include "support/TraceCapture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Records the handler calls the base makes.
class BeatScreen : public MusicBeatState {
 public:
  using MusicBeatState::MusicBeatState;
  std::vector<int> steps, beats;
  void stepHit() override {
    steps.push_back(curStep);
    MusicBeatState::stepHit();
  }
  void beatHit() override { beats.push_back(curBeat); }
};

class MusicBeatStateTest : public ::testing::Test {
 protected:
  void SetUp() override { resetClock(); }
  void TearDown() override { resetClock(); }
  static void resetClock() {
    Conductor::changeBPM(100);
    Conductor::songPosition = 0;
    Conductor::bpmChangeMap.clear();
    MusicBeatState::currentColor = 0;
  }
  // One frame with the song clock at ms.
  static void frameAt(MusicBeatState& screen, double ms) {
    Conductor::songPosition = ms;
    screen.update(1.0f / 120);
  }
  testsupport::TestSave save;
};

// A Main with a game on the null backends and a counter, as start-up makes it.
struct TestMain {
  testsupport::HeadlessGame headless{[] { return std::make_shared<fw::State>(); }};
  Main main;
  TestMain() {
    main.game = std::move(headless.game);
    main.fpsCounter = std::make_unique<fw::FpsCounter>();
  }
};

}  // namespace

TEST_F(MusicBeatStateTest, StepsAndBeatsFollowTheClock) {
  const struct {
    const char* name;
    std::vector<double> positions;  // ms, one frame each, at 150 ms a step
    std::vector<int> steps, beats;
  } cases[] = {
      {"a slow frame jumps from step 6 to 9", {900, 1350}, {6, 9}, {}},
      {"every step of the first beats", {150, 300, 450, 600, 750}, {1, 2, 3, 4, 5}, {1}},
      {"step 0 raises nothing", {0, 100, 149}, {}, {}},
      {"before the song, no events", {-1000, -500, -150}, {}, {}},
      {"going back raises the new step", {1350, 600}, {9, 4}, {1}},
      {"the same step twice raises once", {610, 620, 749}, {4}, {1}},
  };
  for (const auto& c : cases) {
    BeatScreen screen;
    for (double ms : c.positions) frameAt(screen, ms);
    EXPECT_EQ(screen.steps, c.steps) << c.name;
    EXPECT_EQ(screen.beats, c.beats) << c.name;
  }
  BeatScreen screen;
  frameAt(screen, 1000);
  EXPECT_EQ(screen.curStep, 6);
  EXPECT_EQ(screen.curBeat, 1);
  EXPECT_EQ(screen.lastBeat, 6);  // it holds the step
  frameAt(screen, -1);
  EXPECT_EQ(screen.curStep, -1);
  EXPECT_EQ(screen.curBeat, -1);
  frameAt(screen, -751);
  EXPECT_EQ(screen.curStep, -6);
  EXPECT_EQ(screen.curBeat, -2);
}

TEST_F(MusicBeatStateTest, TempoChangesMoveTheStepCount) {
  Conductor::bpmChangeMap = {{0, 0, 100}, {40, 5000, 200}};
  BeatScreen screen;
  frameAt(screen, 4999);
  EXPECT_EQ(screen.curStep, 33);  // 4999 / 150
  frameAt(screen, 5000);
  EXPECT_EQ(screen.curStep, 40);
  // The step length is the clock's, not the entry's: the screen playing the song keeps them in line.
  Conductor::changeBPM(200);
  frameAt(screen, 5000 + 75 * 3);
  EXPECT_EQ(screen.curStep, 43);
  // A clock without a usable step length leaves the step where it was.
  Conductor::stepCrochet = 0;
  frameAt(screen, 9000);
  EXPECT_EQ(screen.curStep, 43);
}

TEST_F(MusicBeatStateTest, StepHitRaisesBeatsOnMultiplesOfFour) {
  BeatScreen screen;
  for (int step : {-8, -4, -3, 0, 3, 4, 12}) {
    screen.curStep = step;
    screen.curBeat = MusicBeatState::beatOf(step);
    screen.MusicBeatState::stepHit();
  }
  EXPECT_THAT(screen.beats, ElementsAre(-2, -1, 0, 1, 3));
}

TEST_F(MusicBeatStateTest, RainbowCounterCyclesAcrossScreens) {
  TestMain app;
  save.data()["fpsRain"] = true;
  std::vector<fw::Color> seen;
  auto run = [&](MusicBeatState& screen, int frames) {
    for (int i = 0; i < frames; ++i) {
      const fw::Color before = app.main.fpsCounter->textColor;
      screen.update(1.0f / 120);
      if (app.main.fpsCounter->textColor != before) seen.push_back(app.main.fpsCounter->textColor);
    }
  };
  BeatScreen first;
  run(first, 6);
  EXPECT_THAT(seen, IsEmpty());
  run(first, 1);  // the seventh frame
  EXPECT_THAT(seen, ElementsAre(0xFF9400D3));
  run(first, 7 * 6);
  EXPECT_THAT(seen, ElementsAre(0xFF9400D3, 0xFF4B0082, 0xFF0000FF, 0xFF00FF00, 0xFFFFFF00, 0xFFFF7F00, 0xFFFF0000));
  // The next screen goes on with the next colour, the first change on its own seventh frame.
  BeatScreen second;
  run(second, 6);
  EXPECT_EQ(seen.size(), 7u);
  run(second, 1);
  EXPECT_EQ(seen.back(), 0xFF9400D3);
  // With the setting off the counter keeps its colour.
  save.data()["fpsRain"] = false;
  seen.clear();
  run(second, 50);
  EXPECT_THAT(seen, IsEmpty());
}

TEST_F(MusicBeatStateTest, FrameRateCapFollowsTheSetting) {
  TestMain app;
  app.main.setFPSCap(120);
  BeatScreen screen;
  // Missing, zero or not a number: the cap is left as it is, never 0.
  for (const fw::Value& bad : {fw::Value(), fw::Value(0), fw::Value("x")}) {
    if (bad.is_null())
      save.data().erase("fpsCap");
    else
      save.data()["fpsCap"] = bad;
    screen.create();
    screen.update(1.0f / 120);
    EXPECT_EQ(app.main.getFPSCap(), 120) << bad.dump();
  }
  save.data()["fpsCap"] = 144;
  screen.create();
  EXPECT_EQ(app.main.getFPSCap(), 144);
  // A cap of 120 comes back the frame after anything changes it.
  save.data()["fpsCap"] = 120;
  app.main.setFPSCap(60);
  screen.update(1.0f / 120);
  EXPECT_EQ(app.main.getFPSCap(), 120);
  // 300 is applied on create but not restored each frame.
  save.data()["fpsCap"] = 300;
  screen.create();
  EXPECT_EQ(app.main.getFPSCap(), 300);
  app.main.setFPSCap(60);
  screen.update(1.0f / 120);
  EXPECT_EQ(app.main.getFPSCap(), 60);
}

TEST_F(MusicBeatStateTest, CreateNamesAnIncomingTransitionsRegion) {
  testsupport::TraceCapture trace;
  auto fade = std::make_shared<fw::TransitionData>();
  fade->type = fw::TransitionType::NONE;
  fade->region = fw::Rect(-200, -200, 1680, 1120);
  BeatScreen screen(fade, nullptr);
  screen.create();
  EXPECT_TRUE(trace.contains("reg (x: -200 | y: -200 | w: 1680 | h: 1120)"));
}

TEST_F(MusicBeatStateTest, AddressesGetASchemeUnlessTheyHaveOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"example.org/news", "http://example.org/news"},
      {"https://example.org", "https://example.org"},
      {"http://example.org", "http://example.org"},
      {"HTTPS://example.org", "HTTPS://example.org"},
      {"Http://example.org", "Http://example.org"},
      {"ftp://example.org", "http://ftp://example.org"},
      {"a b;c", "http://a b;c"},
  };
  for (const auto& [url, opened] : cases) EXPECT_EQ(MusicBeatState::urlWithScheme(url), opened) << url;
}

TEST_F(MusicBeatStateTest, FieldsAndOperationsByName) {
  BeatScreen screen;
  EXPECT_TRUE(screen.setProperty("curStep", 12));
  EXPECT_EQ(screen.curStep, 12);
  EXPECT_FALSE(screen.setProperty("curStep", "twelve"));
  EXPECT_EQ(screen.getProperty("curStep"), 12);
  EXPECT_TRUE(screen.setProperty("currentColor", 3));
  EXPECT_EQ(MusicBeatState::currentColor, 3);
  EXPECT_FALSE(screen.setProperty("array", fw::Value::array()));
  EXPECT_EQ(screen.getProperty("array").size(), 7u);
  EXPECT_TRUE(screen.callByName("updateBeat", {}));
  EXPECT_EQ(screen.curBeat, 3);
  EXPECT_EQ(screen.lastBeat, 12);
  EXPECT_FALSE(screen.callByName("updateBeat", {fw::Value(1)}));
  EXPECT_FALSE(screen.callByName("nope", {}));
}

TEST_F(MusicBeatStateTest, ControlsArePlayerOnes) {
  PlayerSettings::reset();
  BeatScreen screen;
  Controls& controls = screen.controls();
  ASSERT_TRUE(PlayerSettings::player1);
  EXPECT_EQ(&controls, PlayerSettings::player1->controls.get());
  PlayerSettings::reset();
}
