#pragma once
// The root of the game: fits the game area to the window, owns the game object and the frame-rate counter.
#include <functional>
#include <memory>

#include "framework/FpsCounter.h"
#include "framework/Game.h"

class Main {
 public:
  Main();
  ~Main();

  int gameWidth = 1280;
  int gameHeight = 720;
  fw::StateFactory initialState;
  float zoom = -1;  // -1: fit to the stage
  int framerate = 120;
  bool skipSplash = true;
  bool startFullscreen = false;
  std::unique_ptr<fw::Game> game;
  std::unique_ptr<fw::FpsCounter> fpsCounter;

  static inline bool watermarks = true;

  // Creates the one Main on the stage (the window the application opened) and sets up the game.
  static void main();
  // The game's ordered shutdown (fw::Game::shutdown), then the Main made by main() goes. Runs before
  // the process entry returns; does nothing when main() made none or it is already shut down.
  static void shutdown();
  // The one Main of the process; null before main() (and in tests that build none).
  static Main* instance();

  void setupGame();
  void setFPSCap(float cap);
  float getFPSCap() const;
  void toggleFPS(bool fpsEnabled);
  void changeFPSColor(fw::Color color);
  float getFPS() const;

  // The stage: the window and backends handed over by the application before setupGame.
  static inline std::unique_ptr<platform::Window> stageWindow;
  static inline std::unique_ptr<platform::Renderer> stageRenderer;
  static inline std::unique_ptr<platform::AudioDevice> stageAudio;

  // Zoom and game area that cover a stage of this size at one scale with no border.
  struct Fit {
    float zoom;
    int width;
    int height;
  };
  static Fit fitToStage(int stageWidth, int stageHeight, int gameWidth = 1280, int gameHeight = 720);
};
