#pragma once
// A progress bar that tracks a named numeric property of a parent object (health, song position).
#include <string>

#include "framework/Sprite.h"

namespace fw {

enum class BarFillDirection {
  LEFT_TO_RIGHT,
  RIGHT_TO_LEFT,
  TOP_TO_BOTTOM,
  BOTTOM_TO_TOP,
  HORIZONTAL_INSIDE_OUT,
  HORIZONTAL_OUTSIDE_IN,
  VERTICAL_INSIDE_OUT,
  VERTICAL_OUTSIDE_IN
};

class Bar : public Sprite {
 public:
  Bar(float x = 0, float y = 0, BarFillDirection direction = BarFillDirection::LEFT_TO_RIGHT, int width = 100,
      int height = 10, const Ref<Reflectable>& parent = nullptr, const std::string& variable = "", float min = 0,
      float max = 100, bool showBorder = false);

  float min = 0, max = 100;
  float value() const { return value_; }
  void setValue(float v);  // clamped to min..max
  float percent() const;   // 0..100
  BarFillDirection fillDirection = BarFillDirection::LEFT_TO_RIGHT;
  // The fill moves in steps of the bar's length / numDivisions.
  int numDivisions = 100;
  // Pixels of the bar's length that show filled now (horizontal bars: width, vertical: height).
  int filledLength() const;

  // max must be above min; otherwise the range is left as it was (logged).
  void setRange(float min_, float max_);
  Bar& createFilledBar(Color empty, Color fill, bool showBorder = false, Color border = color::WHITE);
  Bar& createColoredEmptyBar(Color empty, bool showBorder = false, Color border = color::WHITE);
  Bar& createColoredFilledBar(Color fill, bool showBorder = false, Color border = color::WHITE);
  // The parent is held weakly; once it is gone the bar keeps its last value.
  void setParent(const Ref<Reflectable>& parent, const std::string& variable);

  void update(float elapsed) override;  // reads the parent's property by name
  void draw() override;

  static const PropertyTable& propertyTable();
  const PropertyTable& properties() const override { return propertyTable(); }

 private:
  void rebuild();
  Rect fillRect() const;  // the filled part, in frame pixels
  WeakRef<Reflectable> parent_;
  std::string variable_;
  float value_ = 0;
  Color empty_ = color::BLACK, fill_ = color::WHITE, border_ = color::WHITE;
  bool showBorder_ = false;
  int barWidth_ = 100, barHeight_ = 10;
};

}  // namespace fw
