/*
 * Turns window mouse events into a game-area position, button states and a wheel count for the
 * current step. Events add up until endStep, which has to run after the step's readers because it
 * wipes the just-states, the movement flag and the wheel. World positions are worked out on each
 * request, so they follow a scrolling camera even while the mouse rests.
 */
#include "framework/Mouse.h"

#include <cmath>

#include "framework/Camera.h"
#include "framework/G.h"

namespace fw {

Point Mouse::getWorldPosition(const Camera* camera) const {
  if (!camera) camera = G::camera.get();
  if (!camera) return {screenX, screenY};
  return camera->screenToWorld({screenX, screenY});
}

float Mouse::x() const { return getWorldPosition().x; }
float Mouse::y() const { return getWorldPosition().y; }

void Mouse::handleEvent(const platform::Event& event, const Rect& viewport, int gameWidth, int gameHeight) {
  using platform::EventType;
  auto toGameArea = [&](float wx, float wy) {
    // An empty viewport (window not laid out yet) maps one to one.
    if (viewport.width > 0 && viewport.height > 0) {
      // With a viewport 800 wide starting at 100 and a game 1280 wide, window x 500 gives 400 *
      // 1280 / 800 = 640. Points left of the viewport come out negative; nothing clamps them.
      screenX = (wx - viewport.x) * static_cast<float>(gameWidth) / viewport.width;
      screenY = (wy - viewport.y) * static_cast<float>(gameHeight) / viewport.height;
    } else {
      screenX = wx;
      screenY = wy;
    }
  };
  auto button = [&]() -> InputTracker& {
    switch (event.button) {
      case platform::MouseButton::Right:
        return right_;
      case platform::MouseButton::Middle:
        return middle_;
      default:
        return left_;
    }
  };
  switch (event.type) {
    case EventType::MouseMove:
      toGameArea(event.x, event.y);
      moved_ = true;
      return;
    case EventType::MouseDown:
      toGameArea(event.x, event.y);
      button().press();
      return;
    case EventType::MouseUp:
      toGameArea(event.x, event.y);
      button().release();
      return;
    case EventType::MouseWheel:
      wheelAccum_ += event.y;
      // Rounds the running sum, not each delta: three deltas of 0.4 read as 1, not 0.
      wheel = static_cast<int>(std::lround(wheelAccum_));
      return;
    case EventType::WindowFocusLost:
      left_ = right_ = middle_ = InputTracker{};
      return;
    default:
      return;
  }
}

void Mouse::endStep() {
  left_.endStep();
  right_.endStep();
  middle_.endStep();
  moved_ = false;
  wheel = 0;
  wheelAccum_ = 0;
}

void Mouse::reset() {
  left_ = right_ = middle_ = InputTracker{};
  moved_ = false;
  wheel = 0;
  wheelAccum_ = 0;
}

}  // namespace fw
