#include "core/Main.h"

#include <cmath>

#include "menus/TitleState.h"
#include "framework/G.h"
#include "framework/Save.h"
#include "platform/Clock.h"

namespace {
Main* theMain = nullptr;
std::unique_ptr<Main> ownedMain;
}  // namespace

Main::Main() { theMain = this; }

Main::~Main() {
  if (theMain == this) theMain = nullptr;
}

Main* Main::instance() { return theMain; }

void Main::main() {
  ownedMain = std::make_unique<Main>();
  ownedMain->setupGame();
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

  if (!stageRenderer) {
    stageRenderer = stageWindow->isNull() ? nullptr : platform::createGLRenderer(*stageWindow);
    if (!stageRenderer) stageRenderer = platform::createNullRenderer();
  }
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
