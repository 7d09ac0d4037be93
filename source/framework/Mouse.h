#pragma once
// Mouse position in game-area pixels, buttons and wheel.
#include "framework/Keyboard.h"
#include "framework/Math.h"

namespace fw {

class Camera;

class Mouse {
 public:
  bool visible = true;
  bool enabled = true;
  float screenX = 0, screenY = 0;  // game-area pixels
  int wheel = 0;                   // wheel movement this step (positive = up)

  bool pressed() const { return enabled && left_.pressed(); }
  bool justPressed() const { return enabled && left_.wentDown; }
  bool justReleased() const { return enabled && left_.wentUp; }
  bool pressedRight() const { return enabled && right_.pressed(); }
  bool justPressedRight() const { return enabled && right_.wentDown; }
  bool justReleasedRight() const { return enabled && right_.wentUp; }
  bool pressedMiddle() const { return enabled && middle_.pressed(); }
  bool justPressedMiddle() const { return enabled && middle_.wentDown; }
  bool justMoved() const { return moved_; }
  // World position on a camera (default camera when null).
  Point getWorldPosition(const Camera* camera = nullptr) const;
  float x() const;  // world x on the default camera
  float y() const;

  // Window pixels → game area through the letterboxed viewport.
  void handleEvent(const platform::Event& event, const Rect& viewport, int gameWidth, int gameHeight);
  void endStep();
  void reset();

 private:
  InputTracker left_, right_, middle_;
  bool moved_ = false;
  float wheelAccum_ = 0;  // fractional wheel deltas (touchpads) add up within a step
};

}  // namespace fw
