#pragma once
// The game object: owns the platform backends, runs the frame loop, switches states.
#include <cmath>
#include <functional>
#include <memory>

#include "framework/State.h"
#include "platform/Audio.h"
#include "platform/Renderer.h"
#include "platform/Window.h"

namespace fw {

class Text;

using StateFactory = std::function<Ref<State>()>;

struct GameConfig {
  int width = 1280, height = 720;  // game area
  float zoom = 1;
  int updateFramerate = 120, drawFramerate = 120;
  bool skipSplash = true;
  bool startFullscreen = false;
  bool fixedTimestep = true;
  float maxElapsed = 0.1f;  // seconds a slow frame may catch up
};

class Game {
 public:
  // Takes the backends; any of them may be the null backend. The initial state becomes current and its
  // create() runs before the constructor returns (start-up reads what that create() binds).
  Game(const GameConfig& config, StateFactory initialState, std::unique_ptr<platform::Window> window,
       std::unique_ptr<platform::Renderer> renderer, std::unique_ptr<platform::AudioDevice> audio);
  ~Game();

  // Runs until the window closes, a quit signal arrives or quit() is called, then shuts down; returns
  // the exit code. Each frame: events into the input devices, the updates (fixed steps of
  // 1 / updateFramerate catching up at most maxElapsed, or one variable step when G::fixedTimestep is
  // off), one draw, then the swap on the frame's deadline (one cap interval after the last). A frame's
  // work starts as late before its deadline as the recent frames' cost allows. A quit ends the loop
  // after the step it came in.
  int run();
  void quit(int code = 0) {
    quitRequested_ = true;
    exitCode_ = code;
  }
  bool quitRequested() const { return quitRequested_; }
  // One update step with exactly this elapsed time (tests), then one draw.
  void step(float elapsed);
  void stepWithoutDraw(float elapsed);
  // Renders the frame and swaps it onto the window.
  void drawFrame();
  // The one ordered shutdown, run once (run() ends with it; else the destructor): the current state and
  // its substates are destroyed, top down; the exit listeners run; sounds stop; the save slot is
  // flushed; then the audio device, the renderer and the window close, in that order. A step that
  // throws is logged and the rest still runs. Afterwards G::game no longer points here.
  void shutdown();

  // Frames per second cap of the loop (the stage frame rate): update and draw rates follow it. A cap
  // below 1 or not finite is refused and the cap stays.
  void setFrameRateCap(float fps);
  float frameRateCap() const { return cap_; }
  // Frames drawn in the last second.
  float measuredFps() const { return measuredFps_; }
  // Milliseconds of game time since start (the sum of the steps' elapsed times, before timeScale).
  int ticks() const { return static_cast<int>(std::llround(gameTime_ * 1000.0)); }
  // Updates are skipped while the window is out of focus and G::autoPause is on.
  bool paused() const { return focusPaused_; }

  // Queued input for tests and the null window: forwarded into the next step's input.
  void pushEvent(const platform::Event& event);
  // Listeners for the application exit (run ends or quit()).
  void onExit(std::function<void()> fn) { exitListeners_.push_back(std::move(fn)); }

  platform::Window& window() { return *window_; }
  platform::Renderer& renderer() { return *renderer_; }
  platform::AudioDevice& audio() { return *audio_; }
  const GameConfig& config() const { return config_; }
  // The letterboxed game-area rectangle in drawable pixels (the game area scaled to fit, centred).
  Rect viewport() const { return viewport_; }

  // Optional overlay drawn into the window after the game area (the frame-rate counter).
  std::function<void(platform::Renderer&)> overlay;

 private:
  void switchPending();
  void pumpEvents();
  void applyInput();
  void updateViewport();
  void drawNotice();
  void renderFrame();
  void presentFrame();
  GameConfig config_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::Renderer> renderer_;
  std::unique_ptr<platform::AudioDevice> audio_;
  StateFactory initial_;
  float cap_ = 120;
  float measuredFps_ = 0;
  double accumulator_ = 0;
  double workEstimate_ = 0;  // seconds a frame's work takes lately
  double gameTime_ = 0;
  std::vector<double> frameTimes_;  // draw times of the last second
  bool quitRequested_ = false;
  bool shutDown_ = false;
  bool focusPaused_ = false;
  int exitCode_ = 0;
  Ref<Text> noticeText_;
  Rect viewport_;
  std::vector<std::function<void()>> exitListeners_;
  std::vector<platform::Event> pending_;
  friend struct G;
};

}  // namespace fw
