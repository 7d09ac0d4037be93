/*
 * Couples a background and a text into one widget whose click runs a settable callback.
 */
#pragma once
// A clickable box with a label; 80 × 20 by default.
#include <functional>
#include <string>

#include "framework/Text.h"
#include "framework/ui/Widget.h"

namespace fw::ui {

class Button : public Widget {
 public:
  static constexpr int WIDTH = 80, HEIGHT = 20;
  Button(float x = 0, float y = 0, const std::string& label = "", std::function<void()> onClick = {}, int width = WIDTH,
         int height = HEIGHT);
  // May be replaced at any time or left empty; the click event is sent either way.
  std::function<void()> onClick;
  // Reads through labelText, as setLabel() writes through it, so that reference must never be
  // null.
  const std::string& label() const { return labelText->text(); }
  void setLabel(const std::string& label);
  void update(float elapsed) override;
  Ref<Sprite> background;
  Ref<Text> labelText;
};

}  // namespace fw::ui
