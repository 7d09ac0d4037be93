#pragma once
// The frame-rate counter drawn over the game: "FPS: n" in a small font.
#include "framework/Math.h"
#include "framework/Text.h"

namespace fw {

class FpsCounter {
 public:
  FpsCounter(float x = 10, float y = 3, Color color = 0xFFFFFF);
  bool visible = true;
  float x, y;
  Color textColor;
  // The frames drawn in the last second, as a whole number.
  int currentFPS() const { return current_; }
  void frameDrawn(double now);  // called once per drawn frame
  void draw(platform::Renderer& renderer, int gameWidth, int gameHeight);

 private:
  std::vector<double> times_;
  int current_ = 0;
  Ref<Text> text_;
};

}  // namespace fw
