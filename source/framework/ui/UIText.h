#pragma once
// A plain label of a widget group.
#include "framework/Text.h"

namespace fw::ui {

class UIText : public Text {
 public:
  UIText(float x = 0, float y = 0, float fieldWidth = 0, const std::string& text = "", int size = 8)
      : Text(x, y, fieldWidth, text, size) {}
};

}  // namespace fw::ui
