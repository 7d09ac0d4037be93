#include "framework/Transition.h"

#include <algorithm>
#include <cmath>

#include "framework/Camera.h"
#include "framework/G.h"

namespace fw {

Transition::Transition(const TransitionData& data, bool covering, std::function<void()> onFinish)
    : SubState(color::TRANSPARENT), data_(data), covering_(covering), onFinish_(std::move(onFinish)) {}

float Transition::progress() const {
  if (!(data_.duration > 0)) return finished_ ? 1.0f : 0.0f;
  return std::clamp(time_ / data_.duration, 0.0f, 1.0f);
}

void Transition::update(float elapsed) {
  SubState::update(elapsed);
  if (finished_) return;
  time_ += elapsed;
  // A transition of no length ends at its first update.
  if (data_.duration > 0 && time_ < data_.duration) return;
  finished_ = true;
  auto done = std::move(onFinish_);
  onFinish_ = nullptr;
  if (done) done();
  if (!covering_) close();
}

void Transition::draw() {
  SubState::draw();
  if (data_.type == TransitionType::NONE) return;
  const float p = progress();
  // How much of the screen is covered: rises while covering, falls while revealing.
  const float cover = covering_ ? p : 1 - p;
  Rect area = data_.region;
  if (area.width <= 0 || area.height <= 0)
    area = Rect(0, 0, static_cast<float>(G::width), static_cast<float>(G::height));
  // Tiles are drawn as the fade: the same colour, timing and direction.
  std::vector<DrawQuad> quads;
  const float dx = data_.direction.x, dy = data_.direction.y;
  if (dx == 0 && dy == 0) {
    quads.push_back(solidQuad(area, data_.color, cover, cover));
  } else {
    // A solid block with a soft edge (half its length) travels along the direction. Covering, the edge
    // leads; revealing, it trails, so the edge is always the part crossing the screen.
    const bool vertical = std::fabs(dy) >= std::fabs(dx);
    const float length = vertical ? area.height : area.width;
    const float band = length * 0.5f;
    const float travel = length + band;
    const float sign = (vertical ? dy : dx) >= 0 ? 1.0f : -1.0f;
    // Offset of the solid part from the covering position, along the direction of travel.
    const float offset = covering_ ? -(travel * (1 - p)) : travel * p;
    // The edge sits on the side that faces the uncovered screen.
    const bool edgeAhead = covering_;
    const float edgeSign = edgeAhead ? sign : -sign;
    auto along = [&](float from, float size, float a0, float a1) {
      // from/size along the travel axis in the area's frame; a0/a1 the alpha at the low/high coordinate.
      Rect r = area;
      if (vertical) {
        r.y = area.y + from;
        r.height = size;
        return solidQuad(r, data_.color, a0, a1);
      }
      r.x = area.x + from;
      r.width = size;
      DrawQuad q = solidQuad(r, data_.color, 1, 1);
      // Horizontal gradient: left corners (0, 3) take a0, right corners (1, 2) take a1.
      const float base = color::alpha(data_.color) / 255.0f;
      for (int i = 0; i < 4; ++i) {
        const float a = base * ((i == 1 || i == 2) ? a1 : a0);
        q.v[i].r = color::red(data_.color) / 255.0f * a;
        q.v[i].g = color::green(data_.color) / 255.0f * a;
        q.v[i].b = color::blue(data_.color) / 255.0f * a;
        q.v[i].a = a;
      }
      return q;
    };
    const float solidFrom = offset * sign;
    quads.push_back(along(solidFrom, length, 1, 1));
    if (edgeSign > 0) {
      quads.push_back(along(solidFrom + length, band, 1, 0));
    } else {
      quads.push_back(along(solidFrom - band, band, 0, 1));
    }
  }
  // Over everything: the top camera.
  if (G::cameras.list.empty()) return;
  const Ref<Camera>& top = G::cameras.list.back();
  for (const DrawQuad& q : quads) top->drawQuad(q, Point(0, 0));
}

}  // namespace fw
