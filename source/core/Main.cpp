#include "core/Main.h"

#include <cmath>

#include "menus/TitleState.h"
#include "gameplay/PlayStateShared.h"
#include "framework/G.h"
#include "framework/Save.h"
#include "platform/Clock.h"

namespace {
Main* theMain = nullptr;

// The stage's one child, from Main::main() to Main::shutdown(). Emptied by the shutdown before main
// returns; should anything skip it, static teardown lets the game go unfreed rather than tear it down
// after the statics it uses are gone.
struct Stage {
  std::unique_ptr<Main> child;
  ~Stage() { (void)child.release(); }
};
Stage stage;
}  // namespace

Main::Main() { theMain = this; }

Main::~Main() {
  if (game) game->shutdown();
  if (theMain == this) theMain = nullptr;
}

Main* Main::instance() { return theMain; }

void Main::main() {
  stage.child = std::make_unique<Main>();
  stage.child->setupGame();
}

void Main::shutdown() {
  std::unique_ptr<Main> main = std::move(stage.child);
  stage.child = nullptr;
  if (!main) return;
  if (main->game) main->game->shutdown();
  main.reset();
}

Main::Fit Main::fitToStage(int stageWidth, int stageHeight, int gw, int gh) {
  float ratioX = static_cast<float>(stageWidth) / static_cast<float>(gw);
  float ratioY = static_cast<float>(stageHeight) / static_cast<float>(gh);
  float z = std::min(ratioX, ratioY);
  return {z, static_cast<int>(std::ceil(stageWidth / z)), static_cast<int>(std::ceil(stageHeight / z))};
}

void Main::setupGame() {
  if (!stageWindow) stageWindow = platform::createWindow(platform::WindowAttributes{});
  int stageWidth = 0, stageHeight = 0;
  stageWindow->size(stageWidth, stageHeight);
  if (stageWidth <= 0 || stageHeight <= 0) {
    stageWidth = gameWidth;
    stageHeight = gameHeight;
  }
  if (zoom == -1) {
    Fit fit = fitToStage(stageWidth, stageHeight, gameWidth, gameHeight);
    zoom = fit.zoom;
    gameWidth = fit.width;
    gameHeight = fit.height;
  }
  initialState = [] { return std::make_shared<TitleState>(); };

  if (!stageRenderer) stageRenderer = platform::createRenderer(*stageWindow);
  if (!stageAudio) stageAudio = platform::createAudioDevice();

  fw::GameConfig config;
  config.width = gameWidth;
  config.height = gameHeight;
  config.zoom = zoom;
  config.updateFramerate = framerate;
  config.drawFramerate = framerate;
  config.skipSplash = skipSplash;
  config.startFullscreen = startFullscreen;
  // The counter exists before the first screen so that screen's create can colour or hide it.
  fpsCounter = std::make_unique<fw::FpsCounter>(10, 3, 0xFFFFFF);
  game = std::make_unique<fw::Game>(config, initialState, std::move(stageWindow), std::move(stageRenderer),
                                    std::move(stageAudio));
  game->overlay = [this](platform::Renderer& renderer) {
    if (!fpsCounter) return;
    fpsCounter->frameDrawn(platform::now());
    if (fpsCounter->visible) fpsCounter->draw(renderer, game->config().width, game->config().height);
  };
  // What the play screen carries from one story song to the next has no song to go to once the game
  // exits: it goes with the screens, not with static teardown.
  game->onExit([] {
    PlayStateShared::prevCamFollow = nullptr;
    PlayStateShared::rep = nullptr;
  });
  const fw::Value& data = fw::G::save.data;
  bool fps = data.contains("fps") && data["fps"].is_boolean() && data["fps"].get<bool>();
  toggleFPS(fps);
}

void Main::setFPSCap(float cap) {
  if (game) game->setFrameRateCap(cap);
}

float Main::getFPSCap() const { return game ? game->frameRateCap() : 0.0f; }

void Main::toggleFPS(bool fpsEnabled) {
  if (fpsCounter) fpsCounter->visible = fpsEnabled;
}

void Main::changeFPSColor(fw::Color color) {
  if (fpsCounter) fpsCounter->textColor = color;
}

float Main::getFPS() const { return fpsCounter ? static_cast<float>(fpsCounter->currentFPS()) : 0.0f; }
