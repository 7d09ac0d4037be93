#pragma once
// The game object: owns the platform backends, runs the frame loop, switches states.
#include <functional>
#include <memory>

#include "framework/State.h"
#include "platform/Audio.h"
#include "platform/Renderer.h"
#include "platform/Window.h"

namespace fw {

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

  // Runs until the window closes or quit() is called; returns the exit code.
  int run();
  void quit(int code = 0) { quitRequested_ = true; exitCode_ = code; }
  // One update step with exactly this elapsed time (tests), then one draw.
  void step(float elapsed);
  void stepWithoutDraw(float elapsed);
  void drawFrame();

  // Frames per second cap of the loop (the stage frame rate): update and draw rates follow it.
  void setFrameRateCap(float fps);
  float frameRateCap() const { return cap_; }
  float measuredFps() const { return measuredFps_; }
  bool fixedTimestep = true;

  // Queued input for tests and the null window: forwarded into the next step's input.
  void pushEvent(const platform::Event& event);
  // Listeners for the application exit (run ends or quit()).
  void onExit(std::function<void()> fn) { exitListeners_.push_back(std::move(fn)); }

  platform::Window& window() { return *window_; }
  platform::Renderer& renderer() { return *renderer_; }
  platform::AudioDevice& audio() { return *audio_; }
  const GameConfig& config() const { return config_; }
  // Drawable size and the letterboxed game-area rectangle in window pixels.
  Rect viewport() const { return viewport_; }

  // Optional overlay drawn after the cameras (the frame-rate counter, notices).
  std::function<void(platform::Renderer&)> overlay;

 private:
  void switchPending();
  void pumpEvents();
  void updateViewport();
  GameConfig config_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::Renderer> renderer_;
  std::unique_ptr<platform::AudioDevice> audio_;
  StateFactory initial_;
  float cap_ = 120;
  float measuredFps_ = 0;
  double accumulator_ = 0;
  bool quitRequested_ = false;
  int exitCode_ = 0;
  Rect viewport_;
  std::vector<std::function<void()>> exitListeners_;
  std::vector<platform::Event> pending_;
  friend struct G;
};

}  // namespace fw
