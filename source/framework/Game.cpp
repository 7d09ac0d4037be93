#include "framework/Game.h"

#include <algorithm>
#include <cmath>

#include "framework/Assets.h"
#include "framework/Callbacks.h"
#include "framework/Camera.h"
#include "framework/Flicker.h"
#include "framework/G.h"
#include "framework/Notice.h"
#include "framework/Text.h"
#include "framework/Trace.h"
#include "platform/Clock.h"
#include "platform/Signals.h"

namespace fw {
namespace {

// More catch-up steps than this in one frame means the machine cannot keep up; the rest is dropped.
constexpr int MAX_STEPS_PER_FRAME = 32;
// How fast the remembered cost of a frame's work fades (seconds for half), and the room left beyond it.
constexpr double WORK_HALF_LIFE = 1.0;
constexpr double WORK_MARGIN = 0.0002;

}  // namespace

Game::Game(const GameConfig& config, StateFactory initialState, std::unique_ptr<platform::Window> window,
           std::unique_ptr<platform::Renderer> renderer, std::unique_ptr<platform::AudioDevice> audio)
    : config_(config),
      window_(std::move(window)),
      renderer_(std::move(renderer)),
      audio_(std::move(audio)),
      initial_(std::move(initialState)) {
  platform::WindowAttributes attrs;
  attrs.width = config.width;
  attrs.height = config.height;
  // A device not given runs null: a game made this way is headless by choice, whatever the environment says.
  if (!window_) window_ = platform::createWindow(attrs, platform::Backend::Null);
  if (!renderer_) renderer_ = platform::createRenderer(*window_, platform::Backend::Null);
  if (!audio_) audio_ = platform::createAudioDevice(platform::Backend::Null);

  G::game = this;
  G::width = config.width > 0 ? config.width : 1280;
  G::height = config.height > 0 ? config.height : 720;
  G::maxElapsed = config.maxElapsed > 0 ? config.maxElapsed : 0.1f;
  G::fixedTimestep = config.fixedTimestep;
  G::updateFramerate = config.updateFramerate > 0 ? config.updateFramerate : 120;
  G::drawFramerate = config.drawFramerate > 0 ? config.drawFramerate : G::updateFramerate;
  cap_ = static_cast<float>(G::drawFramerate);
  if (config.startFullscreen) window_->setFullscreen(true);
  updateViewport();
  G::cameras.reset();

  if (initial_) {
    G::state = initial_();
    if (G::state) G::state->create();
  }
}

Game::~Game() { shutdown(); }

namespace {

// One step of the shutdown: a failure is logged and the next step still runs, so the save slot is
// flushed and the devices close whatever an earlier step did.
template <typename F>
void shutdownStep(const char* what, F&& fn) {
  runGuarded(fn, what, " failed at exit");
}

}  // namespace

void Game::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  // The screens first, top down (the open overlays, then the screen under them), each destroyed once;
  // a switch asked for in the last frame never starts. The state is let go here, not in static
  // teardown, while everything its destroy touches is still alive.
  shutdownStep("screen teardown", [] {
    G::requestedState = nullptr;
    if (Ref<State> current = std::move(G::state)) {
      G::state = nullptr;
      current->teardown();
    }
  });
  shutdownStep("timer teardown", [] {
    G::tweens.clear();
    G::timers.clear();
    Flicker::clearAll();
  });
  // The application's exit listeners (the presence client's shutdown).
  auto listeners = std::move(exitListeners_);
  exitListeners_.clear();
  for (auto& fn : listeners) {
    if (fn) shutdownStep("exit listener", fn);
  }
  // Voices belong to this game's device: they stop before it closes.
  shutdownStep("sound teardown", [] { G::sound.destroy(true); });
  // Whatever changed since the last flush reaches the disk.
  shutdownStep("save flush", [] {
    if (G::save.isBound()) G::save.flush();
  });
  // What draws goes while the renderer lives; then the devices close in order: audio, renderer, window.
  // Null ones take their place, so a late call on this object finds nothing to act on.
  shutdownStep("device close", [this] {
    G::cameras.list.clear();
    G::cameras.setDefaults({});
    G::camera = nullptr;
    noticeText_ = nullptr;
    overlay = nullptr;
    int w = 0, h = 0;
    window_->size(w, h);
    audio_ = platform::createAudioDevice(platform::Backend::Null);
    platform::WindowAttributes attrs;
    attrs.width = w;
    attrs.height = h;
    std::unique_ptr<platform::Window> window = platform::createWindow(attrs, platform::Backend::Null);
    renderer_ = platform::createRenderer(*window, platform::Backend::Null);
    window_ = std::move(window);
  });
  if (G::game == this) G::game = nullptr;
}

void Game::setFrameRateCap(float fps) {
  if (!std::isfinite(fps) || fps < 1) {
    FW_TRACE("error: frame-rate cap refused: ", fps);
    return;
  }
  cap_ = fps;
  G::updateFramerate = G::drawFramerate = static_cast<int>(std::lround(fps));
}

void Game::pushEvent(const platform::Event& event) { pending_.push_back(event); }

void Game::pumpEvents() {
  window_->pollEvents(pending_);
  // SIGINT and SIGTERM quit like the window's close button, at this frame's boundary.
  if (platform::takeQuitSignal()) {
    platform::Event quit;
    quit.type = platform::EventType::Quit;
    quit.timestamp = platform::now();
    pending_.push_back(quit);
  }
}

void Game::updateViewport() {
  int dw = 0, dh = 0;
  window_->drawableSize(dw, dh);
  if (dw <= 0 || dh <= 0 || G::width <= 0 || G::height <= 0) {
    viewport_ = Rect(0, 0, static_cast<float>(G::width), static_cast<float>(G::height));
    return;
  }
  const float scale = std::min(static_cast<float>(dw) / G::width, static_cast<float>(dh) / G::height);
  const float w = G::width * scale, h = G::height * scale;
  viewport_ = Rect((dw - w) / 2, (dh - h) / 2, w, h);
}

void Game::applyInput() {
  using platform::EventType;
  auto events = std::move(pending_);
  pending_.clear();
  // Mouse events come in window units; the viewport is in drawable pixels (they differ on HiDPI).
  int ww = 0, wh = 0, dw = 0, dh = 0;
  window_->size(ww, wh);
  window_->drawableSize(dw, dh);
  const float sx = dw > 0 && ww > 0 ? static_cast<float>(ww) / dw : 1;
  const float sy = dh > 0 && wh > 0 ? static_cast<float>(wh) / dh : 1;
  const Rect mouseViewport(viewport_.x * sx, viewport_.y * sy, viewport_.width * sx, viewport_.height * sy);
  for (const platform::Event& e : events) {
    switch (e.type) {
      case EventType::Quit:
        quitRequested_ = true;
        break;
      case EventType::WindowResized:
        updateViewport();
        if (G::state) G::state->onResize(e.width, e.height);
        break;
      case EventType::WindowFocusLost:
        G::keys.handleEvent(e);
        G::mouse.handleEvent(e, mouseViewport, G::width, G::height);
        G::gamepads.handleEvent(e);
        if (G::state) G::state->onFocusLost();
        if (G::autoPause && !focusPaused_) {
          focusPaused_ = true;
          G::sound.pause();
        }
        break;
      case EventType::WindowFocusGained:
        if (G::state) G::state->onFocus();
        if (focusPaused_) {
          focusPaused_ = false;
          G::sound.resume();
        }
        break;
      case EventType::KeyDown:
      case EventType::KeyUp:
      case EventType::TextInput:
        G::keys.handleEvent(e);
        break;
      case EventType::MouseMove:
      case EventType::MouseDown:
      case EventType::MouseUp:
      case EventType::MouseWheel:
        G::mouse.handleEvent(e, mouseViewport, G::width, G::height);
        break;
      case EventType::GamepadAdded:
      case EventType::GamepadRemoved:
      case EventType::GamepadButtonDown:
      case EventType::GamepadButtonUp:
      case EventType::GamepadAxis:
        G::gamepads.handleEvent(e);
        break;
    }
  }
}

void Game::switchPending() {
  if (!G::requestedState) return;
  if (G::state && !G::state->switchTo(G::requestedState)) return;  // its transition out is still running
  Ref<State> next = std::move(G::requestedState);
  G::requestedState = nullptr;
  if (Ref<State> old = std::move(G::state)) {
    G::state = nullptr;
    old->teardown();
  }
  // What belonged to the old screen goes with it.
  G::tweens.clear();
  G::timers.clear();
  Flicker::clearAll();
  G::sound.destroy(false);
  Assets::trimCaches();
  G::cameras.reset();
  G::state = next;
  next->create();
}

void Game::stepWithoutDraw(float elapsed) {
  if (!std::isfinite(elapsed) || elapsed < 0) elapsed = 0;
  gameTime_ += elapsed;
  G::elapsed = elapsed * (std::isfinite(G::timeScale) && G::timeScale > 0 ? G::timeScale : 0);
  switchPending();
  applyInput();
  if (!focusPaused_) {
    audio_->update(G::elapsed);
    G::sound.update(G::elapsed);
    G::tweens.update(G::elapsed);
    G::timers.update(G::elapsed);
    // Held for the call: nothing the state does in its update may free it mid-call.
    if (Ref<State> state = G::state) state->tryUpdate(G::elapsed);
    G::cameras.update(G::elapsed);
    Notice::update(G::elapsed);
  }
  G::keys.endStep();
  G::mouse.endStep();
  G::gamepads.endStep();
}

void Game::step(float elapsed) {
  stepWithoutDraw(elapsed);
  drawFrame();
}

void Game::drawNotice() {
  const std::string text = Notice::current();
  if (text.empty() || G::cameras.list.empty()) return;
  const Ref<Camera>& top = G::cameras.list.back();
  if (!noticeText_) {
    noticeText_ = std::make_shared<Text>(0, 0, 0, "", 16);
    noticeText_->setBorderStyle(TextBorder::OUTLINE, color::BLACK, 1);
    noticeText_->scrollFactor.set(0, 0);
  }
  if (noticeText_->text() != text) noticeText_->setText(text);
  noticeText_->setFieldWidth(static_cast<float>(G::width - 20));
  noticeText_->setPosition(10, 10);
  noticeText_->cameras = {top};
  // A dark band behind it keeps the line readable on any screen.
  const float h = noticeText_->height > 0 ? noticeText_->height : 20;
  top->drawQuad(solidQuad(Rect(0, 4, static_cast<float>(G::width), h + 12), 0xB0000000), Point(0, 0));
  noticeText_->draw();
}

void Game::drawFrame() {
  renderFrame();
  presentFrame();
}

void Game::renderFrame() {
  if (Ref<State> state = G::state) state->drawAll();
  drawNotice();
  G::cameras.render(*renderer_);

  int dw = 0, dh = 0;
  window_->drawableSize(dw, dh);
  if (dw > 0 && dh > 0) {
    renderer_->beginTarget(0, dw, dh, 0, 0, 0, 1);
    const Rect& r = viewport_;
    platform::Vertex quad[4];
    const float xs[4] = {r.x, r.right(), r.right(), r.x}, ys[4] = {r.y, r.y, r.bottom(), r.bottom()};
    for (int i = 0; i < 4; ++i) {
      quad[i].x = xs[i];
      quad[i].y = ys[i];
      quad[i].u = i == 1 || i == 2 ? 1.0f : 0.0f;
      quad[i].v = i >= 2 ? 1.0f : 0.0f;
    }
    // Pixel-exact at whole scales; smoothed in between so text does not shimmer.
    const float scale = r.width / static_cast<float>(G::width);
    const bool smooth = std::fabs(scale - std::round(scale)) > 1e-4f;
    renderer_->drawQuads(renderer_->targetTexture(G::cameras.target()), smooth, 0, platform::BlendMode::Normal, quad,
                         1);
    if (overlay) overlay(*renderer_);
    renderer_->endTarget();
  }
}

void Game::presentFrame() {
  window_->swapBuffers();

  const double now = platform::now();
  frameTimes_.push_back(now);
  auto old = std::find_if(frameTimes_.begin(), frameTimes_.end(), [&](double t) { return t > now - 1.0; });
  frameTimes_.erase(frameTimes_.begin(), old);
  measuredFps_ = static_cast<float>(frameTimes_.size());
}

int Game::run() {
  double last = platform::now();
  // When the frame being made is due on screen.
  double present = last;
  while (!quitRequested_) {
    const double began = platform::now();
    pumpEvents();
    const double now = platform::now();
    const double frame = std::min(now - last, static_cast<double>(G::maxElapsed));
    last = now;
    if (G::fixedTimestep) {
      const double stepLength = 1.0 / std::max(1, G::updateFramerate);
      accumulator_ += frame;
      int steps = 0;
      while (accumulator_ >= stepLength && steps < MAX_STEPS_PER_FRAME && !quitRequested_) {
        stepWithoutDraw(static_cast<float>(stepLength));
        accumulator_ -= stepLength;
        ++steps;
      }
      if (steps == MAX_STEPS_PER_FRAME) accumulator_ = 0;
    } else {
      stepWithoutDraw(static_cast<float>(frame));
    }
    if (quitRequested_) break;
    renderFrame();
    // A frame's work varies (a fixed step more or less, a busier draw); finished early, the frame waits
    // for its moment, so frames leave at even intervals whatever each one cost.
    const double interval = 1.0 / std::max(1.0f, cap_);
    const double work = platform::now() - began;
    platform::spinUntil(present);
    presentFrame();
    // The next frame is due one interval after this one was; a frame that ran late starts the count again
    // rather than rushing to catch up.
    present += interval;
    const double after = platform::now();
    if (present < after - interval) present = after;
    // Its work starts as late as the recent frames' cost allows, so what it shows is as fresh as it can
    // be: the cost is their peak, fading by time, and no more than half an interval, so one slow frame
    // (a screen switch) does not hold the following ones back.
    workEstimate_ = std::max(std::min(work, interval / 2), workEstimate_ * std::exp2(-interval / WORK_HALF_LIFE));
    platform::sleepUntil(present - workEstimate_ - WORK_MARGIN);
  }
  shutdown();
  return exitCode_;
}

}  // namespace fw
