/*
 * Counts the frames of the last second from their timestamps and draws the count as one textured
 * quad. The label is rewritten only when the count differs from the one last shown.
 */
#include "framework/FpsCounter.h"

#include <string>

namespace fw {

FpsCounter::FpsCounter(float x_, float y_, Color color) : x(x_), y(y_), textColor(color) {
  text_ = std::make_shared<Text>(0, 0, 0, "FPS: 0", 12);
  text_->setColor(textColor);
}

void FpsCounter::frameDrawn(double now) {
  // Times must not decrease, since expiry looks only at the front: after frames at 0.0, 0.5 and
  // 1.0, the first is dropped and the count is 2.
  times_.push_back(now);
  while (!times_.empty() && times_.front() <= now - 1.0) times_.pop_front();
  current_ = static_cast<int>(times_.size());
}

const std::string& FpsCounter::text() const {
  if (shown_ != current_) {
    text_->setText("FPS: " + std::to_string(current_));
    shown_ = current_;
  }
  return text_->text();
}

void FpsCounter::draw(platform::Renderer& renderer, int width, int height) {
  if (!visible || width <= 0 || height <= 0) return;
  text();
  text_->setColor(textColor);
  text_->regenerate();
  Ref<Graphic> g = text_->graphic();
  if (!g || g->empty()) return;
  platform::Vertex v[4];
  const float w = static_cast<float>(g->width()), h = static_cast<float>(g->height());
  // Each row is x, y, u, v, clockwise from the top left.
  const float corners[4][4] = {{0, 0, 0, 0}, {w, 0, 1, 0}, {w, h, 1, 1}, {0, h, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    v[i].x = x + corners[i][0];
    v[i].y = y + corners[i][1];
    v[i].u = corners[i][2];
    v[i].v = corners[i][3];
  }
  renderer.drawQuads(g->texture(renderer), false, 0, platform::BlendMode::Normal, v, 1);
}

}  // namespace fw
