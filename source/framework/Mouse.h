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

  bool pressed() const { return left_ >= InputState::PRESSED; }
  bool justPressed() const { return left_ == InputState::JUST_PRESSED; }
  bool justReleased() const { return left_ == InputState::JUST_RELEASED; }
  bool pressedRight() const { return right_ >= InputState::PRESSED; }
  bool justPressedRight() const { return right_ == InputState::JUST_PRESSED; }
  bool justReleasedRight() const { return right_ == InputState::JUST_RELEASED; }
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
  InputState left_ = InputState::RELEASED, right_ = InputState::RELEASED, middle_ = InputState::RELEASED;
  bool moved_ = false;
};

}  // namespace fw
