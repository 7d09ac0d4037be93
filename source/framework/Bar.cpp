/*
 * Draws a progress bar as two stacked frames of one generated graphic: the whole empty frame, then
 * a cut-out of the filled frame over it. update() reads the watched property from the parent into
 * value_, filledLength() turns value_ into pixels, and fillRect() places those pixels by fill
 * direction for draw(). Colour changes go through rebuild(), which repaints both frames, while a
 * change of value needs no repainting.
 */
#include "framework/Bar.h"

#include <algorithm>
#include <cmath>

#include "framework/Camera.h"
#include "framework/Trace.h"

namespace fw {

Bar::Bar(float x_, float y_, BarFillDirection direction, int width_, int height_, const Ref<Reflectable>& parent,
         const std::string& variable, float min_, float max_, bool showBorder)
    : Sprite(x_, y_),
      fillDirection(direction),
      showBorder_(showBorder),
      barWidth_(std::max(1, width_)),
      barHeight_(std::max(1, height_)) {
  // A rejected range leaves the defaults 0..100 in place, so value_ then starts from a usable min.
  // The parent comes last because setParent() reads the property at once and clamps it to this
  // range.
  setRange(min_, max_);
  value_ = min;
  rebuild();
  if (parent) setParent(parent, variable);
}

void Bar::setRange(float min_, float max_) {
  // Written as !(max_ > min_) so that a NaN bound is refused too. Equal bounds are refused as
  // well.
  if (!(max_ > min_) || !std::isfinite(min_) || !std::isfinite(max_)) {
    FW_TRACE("error: bar range ignored: max ", max_, " is not above min ", min_);
    return;
  }
  min = min_;
  max = max_;
  // The old value may lie outside the new range: 20 becomes 50 when the range changes to 50..200.
  setValue(value_);
}

void Bar::setValue(float v) {
  // std::clamp would pass NaN through, since comparisons with it are false, and the fill length
  // would become meaningless. Infinities are fine and end at min or max.
  if (std::isnan(v)) return;
  value_ = std::clamp(v, min, max);
}

float Bar::percent() const { return max > min ? (value_ - min) / (max - min) * 100 : 0; }

int Bar::filledLength() const {
  const bool horizontal = fillDirection == BarFillDirection::LEFT_TO_RIGHT ||
                          fillDirection == BarFillDirection::RIGHT_TO_LEFT ||
                          fillDirection == BarFillDirection::HORIZONTAL_INSIDE_OUT ||
                          fillDirection == BarFillDirection::HORIZONTAL_OUTSIDE_IN;
  const float length = static_cast<float>(horizontal ? barWidth_ : barHeight_);
  const float fraction = max > min ? (value_ - min) / (max - min) : 0;
  const int divisions = std::max(1, numDivisions);
  const float step = length / divisions;
  // The fill advances in whole divisions, rounded to a pixel at the end. With length 10 and 4
  // divisions a step is 2.5, so a quarter-full bar shows 3 pixels and a half-full one 5. The 1e-4
  // keeps a fraction that float rounding left just below a division from losing that step.
  return static_cast<int>(std::lround(std::floor(fraction * divisions + 1e-4f) * step));
}

Rect Bar::fillRect() const {
  const float w = static_cast<float>(barWidth_), h = static_cast<float>(barHeight_);
  const float n = static_cast<float>(filledLength());
  switch (fillDirection) {
    case BarFillDirection::LEFT_TO_RIGHT:
      return Rect(0, 0, n, h);
    case BarFillDirection::RIGHT_TO_LEFT:
      return Rect(w - n, 0, n, h);
    case BarFillDirection::TOP_TO_BOTTOM:
      return Rect(0, 0, w, n);
    case BarFillDirection::BOTTOM_TO_TOP:
      return Rect(0, h - n, w, n);
    case BarFillDirection::HORIZONTAL_INSIDE_OUT:
      return Rect((w - n) / 2, 0, n, h);
    case BarFillDirection::VERTICAL_INSIDE_OUT:
      return Rect(0, (h - n) / 2, w, n);
    // Outside in: two halves growing from the ends towards the middle (drawn by draw()).
    case BarFillDirection::HORIZONTAL_OUTSIDE_IN:
      // This is the half at the left or top end; draw() adds the opposite one itself. An odd
      // length splits into half pixels, 5 into 2.5 and 2.5.
      return Rect(0, 0, n / 2, h);
    case BarFillDirection::VERTICAL_OUTSIDE_IN:
      return Rect(0, 0, w, n / 2);
  }
  return Rect(0, 0, n, h);
}

Bar& Bar::createFilledBar(Color empty, Color fill, bool showBorder, Color border) {
  empty_ = empty;
  fill_ = fill;
  showBorder_ = showBorder;
  border_ = border;
  rebuild();
  return *this;
}

// Each half alone: the other keeps its colour.
Bar& Bar::createColoredEmptyBar(Color empty, bool showBorder, Color border) {
  return createFilledBar(empty, fill_, showBorder, border);
}

Bar& Bar::createColoredFilledBar(Color fill, bool showBorder, Color border) {
  return createFilledBar(empty_, fill, showBorder, border);
}

void Bar::rebuild() {
  // One graphic, two frames: the empty bar on top, the filled bar below it.
  const int w = barWidth_, h = barHeight_;
  // A 100x10 bar gets a 100x20 graphic, with the filled frame starting at y = 10.
  auto g = std::make_shared<Graphic>(w, h * 2, color::TRANSPARENT, "bar");
  for (int part = 0; part < 2; ++part) {
    const Color inside = part == 0 ? empty_ : fill_;
    const float top = static_cast<float>(part * h);
    if (showBorder_) {
      // The border is a full rectangle that the inside then covers, except for one pixel on each
      // side, so the order matters.
      g->fillRect(Rect(0, top, static_cast<float>(w), static_cast<float>(h)), border_);
      g->fillRect(Rect(1, top + 1, static_cast<float>(w - 2), static_cast<float>(h - 2)), inside);
    } else {
      g->fillRect(Rect(0, top, static_cast<float>(w), static_cast<float>(h)), inside);
    }
  }
  auto frames = std::make_shared<Frames>(g);
  for (int part = 0; part < 2; ++part) {
    Frame f;
    f.name = part == 0 ? "empty" : "filled";
    f.source = Rect(0, static_cast<float>(part * h), static_cast<float>(w), static_cast<float>(h));
    f.sourceSize = Point(static_cast<float>(w), static_cast<float>(h));
    frames->frames.push_back(std::move(f));
  }
  // Keep the transform the caller set: only the pixels change.
  const float keepW = width, keepH = height;
  // On the first build there is no caller's size to keep, so the size that setFrames() leaves
  // stands.
  const bool first = !frames_;
  setFrames(frames);
  if (!first) {
    width = keepW;
    height = keepH;
  }
}

void Bar::setParent(const Ref<Reflectable>& parent, const std::string& variable) {
  parent_ = parent;
  variable_ = variable;
  // Reading now lets the bar show the right value before its first update. A property that is not
  // a number leaves the value alone, and a null parent stops the tracking.
  if (parent) {
    Value v = parent->getProperty(variable_);
    if (v.is_number()) setValue(v.get<float>());
  }
}

void Bar::update(float elapsed) {
  if (auto parent = parent_.lock()) {
    Value v = parent->getProperty(variable_);
    if (v.is_number()) setValue(v.get<float>());
  }
  Sprite::update(elapsed);
}

void Bar::draw() {
  // Both frames are indexed below, so a bar whose frames were replaced by fewer than two draws
  // nothing.
  if (!frames_ || frames_->size() < 2 || alpha() <= 0) return;
  const Frame& empty = frames_->frames[0];
  const Frame& filled = frames_->frames[1];
  const float w = static_cast<float>(barWidth_), h = static_cast<float>(barHeight_);
  const float n = static_cast<float>(filledLength());
  for (const Ref<Camera>& camera : drawCameras()) {
    if (!camera || !camera->exists || !camera->visible) continue;
    drawFrameOn(*camera, empty, std::nullopt);
    if (fillDirection == BarFillDirection::HORIZONTAL_OUTSIDE_IN) {
      drawFrameOn(*camera, filled, fillRect());
      // With w = 100 and n = 40 the halves cover 0..20 and 80..100.
      drawFrameOn(*camera, filled, Rect(w - n / 2, 0, n / 2, h));
    } else if (fillDirection == BarFillDirection::VERTICAL_OUTSIDE_IN) {
      drawFrameOn(*camera, filled, fillRect());
      drawFrameOn(*camera, filled, Rect(0, h - n / 2, w, n / 2));
    } else {
      drawFrameOn(*camera, filled, fillRect());
    }
  }
}

const PropertyTable& Bar::propertyTable() {
  static const PropertyTable table = [] {
    PropertyTable t(&Sprite::propertyTable());
    // Writing "value" by name goes through setValue(), so it is clamped like a direct call.
    t.accessor("value", &Bar::value, &Bar::setValue)
        .computed<Bar>("percent", [](const Bar& b) { return Value(b.percent()); })
        .field("min", &Bar::min, false)
        .field("max", &Bar::max, false)
        .field("numDivisions", &Bar::numDivisions);
    return t;
  }();
  return table;
}

}  // namespace fw
