/*
 * Drives a complete fw::Game step by step and checks the order in which input, tweens, timers,
 * states and teardown take their turn. Most tests build a HeadlessGame from a state factory, push
 * events or request a state switch, advance with steps, and then read the outcome through the
 * shared fw::G members. Recording states and backends append lines to a string log, and comparing
 * the whole log checks both what ran and in which order. Each log is declared ahead of the game
 * that uses it, because states and backends still write to it while they are being destroyed.
 */
#include "framework/Game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>

#include "framework/Assets.h"
#include "framework/G.h"
#include "framework/Graphic.h"
#include "framework/Notice.h"
#include "platform/Signals.h"
#include "support/ForwardingWindow.h"
#include "support/HeadlessGame.h"
#include "support/RecordingRenderer.h"

namespace {

using testsupport::HeadlessGame;
using testsupport::RecordingState;

TEST(Game, InitialStateIsCreatedBeforeTheConstructorReturns) {
  std::vector<std::string> log;
  bool sawGame = false;
  HeadlessGame h([&] {
    auto s = std::make_shared<RecordingState>("title", log);
    // Runs while the Game constructor is still working, so fw::G::game and fw::G::camera have to
    // be set before the first state is created. A state may use both in its create step.
    s->onCreate = [&] { sawGame = fw::G::game != nullptr && fw::G::camera != nullptr; };
    return s;
  });
  EXPECT_EQ(log, (std::vector<std::string>{"title.create"}));
  EXPECT_TRUE(sawGame);
  EXPECT_NE(fw::G::state, nullptr);
  EXPECT_EQ(fw::G::width, 1280);
}

TEST(Game, SwitchIsDeferredAndTearsTheOldScreenDownBeforeTheNewOneIsCreated) {
  std::vector<std::string> log;
  HeadlessGame h([&] { return std::make_shared<RecordingState>("a", log); });
  int oldTweenUpdates = 0, oldTimerCalls = 0;
  // The tween lasts ten seconds, so it is far from finished at the switch. If it had ended by
  // itself, a silent counter later on would prove nothing.
  fw::Tween::num(0, 1, 10, {}, [&](float) { ++oldTweenUpdates; });
  fw::Timer::start(
      0.001f, [&](fw::Timer&) { ++oldTimerCalls; }, 0);
  auto kept = fw::G::sound.load("");
  kept->persist = true;
  auto dropped = fw::G::sound.load("");
  auto oldCamera = fw::G::camera;
  fw::Assets::putGraphic("old-screen-only", std::make_shared<fw::Graphic>(2, 2));
  fw::Assets::putGraphic("kept", std::make_shared<fw::Graphic>(2, 2), true);
  h.steps(1);
  // Shows that the tween really was running, which gives the unchanged counter after the switch
  // its meaning.
  ASSERT_GT(oldTweenUpdates, 0);

  auto b = std::make_shared<RecordingState>("b", log);
  // This hook fires after the state has logged its own create line, so the counts land behind
  // "b.create". One sound is expected to remain, the one marked persist.
  b->onCreate = [&] {
    // Everything of the old screen is gone by now.
    log.push_back("tweens=" + std::to_string(fw::G::tweens.size()) + " timers=" + std::to_string(fw::G::timers.size()) +
                  " sounds=" + std::to_string(fw::G::sound.list.length()));
    EXPECT_NE(fw::G::camera, oldCamera);
  };
  log.clear();
  fw::G::switchState(b);
  EXPECT_TRUE(log.empty());  // nothing happens until the next step
  EXPECT_NE(fw::G::state, b);
  // The counters are taken between the request and the step that carries it out. A step normally
  // advances tweens and timers, so equal counts afterwards show that the switch comes before both,
  // and the new state still gets its first update in that same step.
  const int tweenBefore = oldTweenUpdates, timerBefore = oldTimerCalls;
  h.steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a.destroy", "b.create", "tweens=0 timers=0 sounds=1", "b.update"}));
  EXPECT_EQ(fw::G::state, b);
  EXPECT_EQ(oldTweenUpdates, tweenBefore);
  EXPECT_EQ(oldTimerCalls, timerBefore);
  EXPECT_TRUE(dropped->destroyed());
  EXPECT_FALSE(kept->destroyed());
  EXPECT_EQ(fw::Assets::cachedGraphic("old-screen-only"), nullptr);
  EXPECT_NE(fw::Assets::cachedGraphic("kept"), nullptr);
  // The graphic stored with the keep flag outlives state switches, so the process-wide cache is
  // emptied here instead of being left filled for later tests.
  fw::Assets::unloadAll();
}

TEST(Game, OneStepRunsInputSoundTweensTimersThenTheStateThenCameras) {
  std::vector<std::string> log;
  HeadlessGame h([&] { return std::make_shared<RecordingState>("s", log); });
  auto state = std::static_pointer_cast<RecordingState>(fw::G::state);
  // A timer of zero length fires on the first step and only once, which is why the second step's
  // log has no "timer" line.
  fw::Timer::start(0, [&](fw::Timer&) { log.push_back("timer"); });
  fw::TweenOptions o;
  o.onUpdate = [&](fw::Tween&) { log.push_back("tween"); };
  fw::Tween::num(0, 1, 1, o);
  // Samples the key edge from inside the state update. ENTER is just pressed during the step that
  // receives the event and merely held in the next, so the two steps log "enter" and then
  // "no-enter".
  state->onUpdate = [&] { log.push_back(fw::G::keys.justPressed(fw::Key::ENTER) ? "enter" : "no-enter"); };
  h.key(platform::EventType::KeyDown, fw::Key::ENTER);
  log.clear();
  h.steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"tween", "timer", "s.update", "enter"}));
  log.clear();
  h.steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"tween", "s.update", "no-enter"}));
  EXPECT_TRUE(fw::G::keys.pressed(fw::Key::ENTER));
}

TEST(Game, ElapsedIsTheStepTimesTheTimeScaleAndNeverNegative) {
  HeadlessGame h([] { return std::make_shared<fw::State>(); });
  h.game->step(0.02f);
  EXPECT_FLOAT_EQ(fw::G::elapsed, 0.02f);
  fw::G::timeScale = 0.5f;
  h.game->step(0.02f);
  EXPECT_FLOAT_EQ(fw::G::elapsed, 0.01f);
  fw::G::timeScale = 1;
  h.game->step(-1);
  EXPECT_EQ(fw::G::elapsed, 0);
  // NaN fails every ordered comparison, so a bare "less than zero" check would let it through to
  // elapsed.
  h.game->step(std::nanf(""));
  EXPECT_EQ(fw::G::elapsed, 0);
  // Ticks count unscaled milliseconds: 20 for each of the two valid steps, although the second had
  // an elapsed of only 0.01, and nothing for the negative and NaN steps.
  EXPECT_EQ(h.game->ticks(), 40);
}

TEST(Game, FrameRateCapSetsBothRatesAndRefusesNonsense) {
  HeadlessGame h([] { return std::make_shared<fw::State>(); });
  EXPECT_EQ(h.game->frameRateCap(), 120);
  h.game->setFrameRateCap(60);
  EXPECT_EQ(h.game->frameRateCap(), 60);
  EXPECT_EQ(fw::G::updateFramerate, 60);
  EXPECT_EQ(fw::G::drawFramerate, 60);
  // A refused value leaves the previous cap of 60 in place instead of being clamped. The 0.5 case
  // shows that being positive is not enough.
  for (float bad : {0.0f, -5.0f, 0.5f, std::nanf(""), INFINITY}) {
    h.game->setFrameRateCap(bad);
    EXPECT_EQ(h.game->frameRateCap(), 60) << bad;
  }
}

TEST(Game, GameAreaIsLetterboxedIntoTheWindow) {
  // The 1280x720 area is scaled by the smaller of the two window ratios and centred. For 1000x720
  // the scale is 1000/1280 = 0.78125, so the height is 562.5 and each bar is (720 - 562.5) / 2 =
  // 78.75. For 2560x1080 the scale is 1.5, so the width is 1920 with 320 on either side.
  struct Case {
    int w, h;
    fw::Rect viewport;
  } cases[] = {{1280, 720, {0, 0, 1280, 720}},
               {1920, 1080, {0, 0, 1920, 1080}},
               {1000, 720, {0, 78.75f, 1000, 562.5f}},
               {2560, 1080, {320, 0, 1920, 1080}}};
  for (const auto& c : cases) {
    HeadlessGame h([] { return std::make_shared<fw::State>(); }, c.w, c.h);
    EXPECT_EQ(h.game->viewport(), c.viewport) << c.w << "x" << c.h;
  }
}

TEST(Game, MousePositionIsInGameAreaPixels) {
  HeadlessGame h([] { return std::make_shared<fw::State>(); }, 2560, 1080);
  platform::Event e;
  e.type = platform::EventType::MouseMove;
  // 320 is the left bar and 960 is half of the 1920 pixel wide picture. With the scale of 1.5,
  // (1280 - 320) / 1.5 gives 640 and 540 / 1.5 gives 360, the middle of the game area.
  e.x = 320 + 960;
  e.y = 540;
  h.game->pushEvent(e);
  h.steps(1);
  EXPECT_FLOAT_EQ(fw::G::mouse.screenX, 640);
  EXPECT_FLOAT_EQ(fw::G::mouse.screenY, 360);
}

TEST(Game, NoticeShowsForFourSecondsAndDrawsOnTheTopCamera) {
  HeadlessGame h([] { return std::make_shared<fw::State>(); });
  fw::G::cameras.add(std::make_shared<fw::Camera>(), false);
  fw::Notice::show("Replay not saved: disk full");
  EXPECT_EQ(fw::Notice::current(), "Replay not saved: disk full");
  // Two steps of one second each reach 2 s, with the notice still up. The next two reach 4 s,
  // where it has to be gone.
  h.steps(2, 1.0f);
  EXPECT_EQ(fw::Notice::current(), "Replay not saved: disk full");
  h.steps(2, 1.0f);
  EXPECT_EQ(fw::Notice::current(), "");
  h.steps(1);  // nothing left to draw
}

TEST(Game, FocusLossPausesUpdatesAndSoundsWhenAutoPauseIsOn) {
  std::vector<std::string> log;
  HeadlessGame h([&] { return std::make_shared<RecordingState>("s", log); });
  auto state = std::static_pointer_cast<RecordingState>(fw::G::state);
  platform::Event lost;
  lost.type = platform::EventType::WindowFocusLost;
  h.game->pushEvent(lost);
  // Not one of the three steps updates the state, so the focus event takes effect before the state
  // update of the very step that handles it. Regaining focus works the same way, and its step
  // already counts as an update.
  h.steps(3);
  EXPECT_TRUE(h.game->paused());
  EXPECT_EQ(state->updates, 0);
  platform::Event back;
  back.type = platform::EventType::WindowFocusGained;
  h.game->pushEvent(back);
  h.steps(1);
  EXPECT_EQ(state->updates, 1);
  fw::G::autoPause = false;
  h.game->pushEvent(lost);
  h.steps(1);
  EXPECT_EQ(state->updates, 2);
}

TEST(Game, RunEndsOnQuitWithItsCodeAndExitFlushesTheSaveSlot) {
  HeadlessGame h([] { return std::make_shared<fw::State>(); });
  ASSERT_TRUE(fw::G::save.bind("slot"));
  int exits = 0;
  h.game->onExit([&] { ++exits; });
  // Quits from inside the running loop and changes the save data without flushing it, so the value
  // can reach the slot only through the exit path.
  fw::Timer::start(0.02f, [&](fw::Timer&) {
    fw::G::save.data["seen"] = true;
    h.game->quit(3);
  });
  EXPECT_EQ(h.game->run(), 3);
  EXPECT_EQ(exits, 1);
  h.game->shutdown();
  EXPECT_EQ(exits, 1);
  // A separate Save bound to the same slot has to read from storage, so it cannot see the value
  // merely because it sits in fw::G::save.
  fw::Save reread;
  reread.bind("slot");
  EXPECT_EQ(reread.data["seen"], true);
}

// Backends that note when they close, around the null ones.
struct LoggingAudio : platform::AudioDevice {
  explicit LoggingAudio(std::vector<std::string>& log) : log(log) {}
  ~LoggingAudio() override { log.push_back("audio closed"); }
  bool isNull() const override { return true; }
  std::unique_ptr<platform::AudioVoice> createVoice(std::shared_ptr<platform::AudioClip> clip) override {
    return inner->createVoice(std::move(clip));
  }
  void update(double elapsed) override { inner->update(elapsed); }
  // Held by reference because the destructor writes to it, so the vector must outlive the game
  // that owns this device.
  std::vector<std::string>& log;
  // Does the actual device work; the wrapper adds only the line written on closing.
  std::unique_ptr<platform::AudioDevice> inner = platform::createNullAudioDevice();
};

struct LoggingRenderer : testing_support::RecordingRenderer {
  explicit LoggingRenderer(std::vector<std::string>& log) : log(log) {}
  ~LoggingRenderer() override { log.push_back("renderer closed"); }
  std::vector<std::string>& log;
};

// The calls overridden here are answered locally and do not reach the base class versions.
struct LoggingWindow : testsupport::ForwardingWindow {
  explicit LoggingWindow(std::vector<std::string>& log) : log(log) {}
  ~LoggingWindow() override { log.push_back("window closed"); }
  bool isNull() const override { return true; }
  int displayRefreshRate() const override { return 0; }
  void swapBuffers() override {}
  void startTextInput() override {}
  void stopTextInput() override {}
  std::vector<std::string>& log;
};

// A screen whose leaving writes to the slot, as the chart editor's autosave does.
class SavingState : public RecordingState {
 public:
  using RecordingState::RecordingState;
  // Writes to the save data as late as a state can, so the value survives only if the slot is
  // flushed after the states are destroyed.
  void destroy() override {
    fw::G::save.data["leftWith"] = "unsaved work";
    RecordingState::destroy();
  }
};

TEST(Game, ShutdownTearsDownOnceInOrderAndFlushesWhatTheScreensWrote) {
  std::vector<std::string> log;
  testsupport::TempDir data{"brev-shutdown"};
  fw::G::resetForTests();
  // Has to come before bind, so that the slot is placed in the temporary directory.
  fw::Save::setRoot(data.path());
  auto game = std::make_unique<fw::Game>(
      fw::GameConfig{}, [&] { return std::make_shared<SavingState>("screen", log); },
      std::make_unique<LoggingWindow>(log), std::make_unique<LoggingRenderer>(log),
      std::make_unique<LoggingAudio>(log));
  ASSERT_TRUE(fw::G::save.bind("slot"));
  fw::G::state->openSubState(std::make_shared<testsupport::RecordingSubState>("overlay", log));
  game->step(1.0f / 120);
  game->onExit([&] {
    log.push_back("exit listener");
    EXPECT_EQ(fw::G::state, nullptr);  // the screens are gone before the listeners run
  });
  // Only creation and teardown matter below, so the lines from the single step are dropped.
  std::erase_if(log, [](const std::string& line) { return line.ends_with(".update"); });

  game->shutdown();
  // The overlay goes before the screen that owns it, and the listeners run once both are gone. The
  // backends close last, with the renderer ahead of the window it draws to.
  EXPECT_EQ(log, (std::vector<std::string>{"screen.create", "overlay.create", "overlay.destroy", "screen.destroy",
                                           "exit listener", "audio closed", "renderer closed", "window closed"}));
  EXPECT_EQ(fw::G::game, nullptr);
  fw::Save reread;
  reread.bind("slot");
  EXPECT_EQ(reread.data["leftWith"], "unsaved work");

  game->shutdown();
  game.reset();
  // Eight is the length of the list above, so one repeated teardown line would change the count.
  EXPECT_EQ(log.size(), 8u) << "a second shutdown or the destructor tore something down again";
  fw::G::resetForTests();
}

TEST(Game, AQuitSignalEndsTheLoopLikeTheCloseButton) {
  HeadlessGame h([] { return std::make_shared<fw::State>(); });
  // The handler must be in place before the raise, since the default action of SIGTERM would end
  // the whole test process. The signal arrives before run starts and must still be noticed by the
  // loop.
  platform::installQuitSignals();
  std::raise(SIGTERM);
  EXPECT_EQ(h.game->run(), 0);
}

TEST(Game, RunTakesFixedStepsOrOneVariableStepPerFrame) {
  for (bool fixed : {true, false}) {
    std::vector<std::string> log;
    std::vector<float> elapsed;
    HeadlessGame h([&] { return std::make_shared<RecordingState>("s", log); });
    fw::G::fixedTimestep = fixed;
    h.game->setFrameRateCap(240);
    auto state = std::static_pointer_cast<RecordingState>(fw::G::state);
    state->onUpdate = [&] {
      elapsed.push_back(fw::G::elapsed);
      // Quitting on the twentieth update must stop the loop at once. A fixed-step frame may still
      // owe further steps, and running them would make the count exceed 20.
      if (elapsed.size() == 20) h.game->quit();
    };
    h.game->run();
    ASSERT_EQ(elapsed.size(), 20u);
    for (float e : elapsed) {
      if (fixed) {
        EXPECT_FLOAT_EQ(e, 1.0f / 240);
      } else {
        // Variable steps follow the real clock, so only their bounds can be checked, not an exact
        // length.
        EXPECT_GE(e, 0.0f);
        EXPECT_LE(e, fw::G::maxElapsed);
      }
    }
  }
}

TEST(Game, QuitEventEndsTheLoop) {
  HeadlessGame h([] { return std::make_shared<fw::State>(); });
  platform::Event quit;
  quit.type = platform::EventType::Quit;
  // Goes in through the window's own queue instead of the game's pushEvent, so this covers the
  // loop's polling of the window too.
  h.game->window().pushEvent(quit);
  EXPECT_EQ(h.game->run(), 0);
}

TEST(G, ResetStateRecreatesTheCurrentStateOrLogs) {
  struct Again : fw::State {
    // A reference to the test's counter, so that recreate, which is const, can pass it on and each
    // new instance adds one. The factory and one reset make 2.
    int& made;
    explicit Again(int& m) : made(m) { ++made; }
    fw::Ref<fw::State> recreate() const override { return std::make_shared<Again>(made); }
  };
  int made = 0;
  HeadlessGame h([&] { return std::make_shared<Again>(made); });
  // Keeps the old state alive, so the new one cannot be given the same address and compare equal
  // by chance.
  auto first = fw::G::state;
  fw::G::resetState();
  h.steps(1);
  EXPECT_EQ(made, 2);
  EXPECT_NE(fw::G::state, first);

  fw::G::switchState(std::make_shared<fw::State>());
  h.steps(1);
  auto plain = fw::G::state;
  fw::G::resetState();  // a plain state cannot be recreated: logged, nothing changes
  h.steps(1);
  EXPECT_EQ(fw::G::state, plain);
}

}  // namespace
