#pragma once
// The frame-rate counter drawn over the game: "FPS: n" in a small font.
#include <deque>

#include "framework/Math.h"
#include "framework/Text.h"

namespace fw {

class FpsCounter {
 public:
  FpsCounter(float x = 10, float y = 3, Color color = 0xFFFFFF);
  bool visible = true;
  float x, y;
  Color textColor;
  // The frames drawn in the last second, as a whole number (0 until the first frame).
  int currentFPS() const { return current_; }
  void frameDrawn(double now);  // called once per drawn frame, with the time in seconds
  const std::string& text() const;
  // Draws at (x, y) into the target that is being drawn, whose size is width × height pixels.
  void draw(platform::Renderer& renderer, int width, int height);

 private:
  std::deque<double> times_;
  int current_ = 0;
  mutable int shown_ = -1;
  Ref<Text> text_;
};

}  // namespace fw
