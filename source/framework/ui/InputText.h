#pragma once
// A one-line text field. A click on it takes the keyboard focus, a click elsewhere or ENTER gives it up;
// one field holds the focus at a time, and while one does the window delivers typed text (the platform's
// text input runs only then, so no input method acts during play). Typed UTF-8 goes in at the caret;
// BACKSPACE and DELETE remove whole characters before and after it, LEFT and RIGHT move it by one
// character, HOME and END to either end; held keys repeat.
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
  // Replaces the text; the caret goes to its end.
  void setText(const std::string& t);
  bool hasFocus() const { return focused_ == this; }
  void setFocus(bool on);
  // Byte offset of the caret in text(), always at a character boundary.
  std::size_t caretIndex() const { return caret_; }
  // Called with the text after each typed change, and when the focus goes (ENTER or a click elsewhere).
  std::function<void(const std::string&)> onChange, onFocusLost;
  void update(float elapsed) override;
  void destroy() override;
  // The field with the keyboard focus, or null: screens ignore their own keys while one has it.
  static InputText* focused() { return focused_; }

  Ref<Sprite> border, background, caret;
  Ref<Text> field;

 private:
  void placeCaret();
  static inline InputText* focused_ = nullptr;
  std::size_t caret_ = 0;
  float blink_ = 0;
  Text measure_;  // lays out the text before the caret, to place the caret
};

}  // namespace fw::ui
