#pragma once
// A one-line text field. A click on it takes the keyboard focus, a click elsewhere or ENTER gives it up;
// while focused it takes the text typed each step and BACKSPACE. One field holds the focus at a time.
#include <functional>
#include <string>

#include "framework/Text.h"
#include "framework/ui/Widget.h"

namespace fw::ui {

class InputText : public Widget {
 public:
  InputText(float x = 0, float y = 0, float width = 150, const std::string& text = "", int size = 8);
  ~InputText() override;
  const std::string& text() const { return field->text(); }
  void setText(const std::string& t);
  bool hasFocus() const { return focused_ == this; }
  void setFocus(bool on);
  // Called with the text after each typed change, and when the focus goes (ENTER or a click elsewhere).
  std::function<void(const std::string&)> onChange, onFocusLost;
  void update(float elapsed) override;
  void destroy() override;
  // The field with the keyboard focus, or null: screens ignore their own keys while one has it.
  static InputText* focused() { return focused_; }

  Ref<Sprite> border, background, caret;
  Ref<Text> field;

 private:
  static inline InputText* focused_ = nullptr;
  float blink_ = 0;
};

}  // namespace fw::ui
