#include "framework/ui/InputText.h"

#include "framework/G.h"

namespace fw::ui {

InputText::InputText(float x, float y, float width, const std::string& text, int size) : Widget(x, y) {
  const int h = size + 6;
  border = std::make_shared<Sprite>(-1, -1);
  border->makeGraphic(static_cast<int>(width) + 2, h + 2, 0xFF000000);
  add(border);
  background = std::make_shared<Sprite>();
  background->makeGraphic(static_cast<int>(width), h, 0xFFFFFFFF);
  add(background);
  field = std::make_shared<Text>(1, 1, width - 2, text, size);
  field->setColor(color::BLACK);
  add(field);
  caret = std::make_shared<Sprite>(2, 2);
  caret->makeGraphic(1, size + 2, 0xFF000000);
  caret->visible = false;
  add(caret);
  boxWidth = width;
  boxHeight = static_cast<float>(h);
}

InputText::~InputText() {
  if (focused_ == this) focused_ = nullptr;
}

void InputText::destroy() {
  if (focused_ == this) focused_ = nullptr;
  Widget::destroy();
}

void InputText::setText(const std::string& t) { field->setText(t); }

void InputText::setFocus(bool on) {
  if (on) {
    if (focused_ && focused_ != this) focused_->setFocus(false);
    focused_ = this;
    blink_ = 0;
    return;
  }
  if (focused_ != this) return;
  focused_ = nullptr;
  caret->visible = false;
  if (onFocusLost) onFocusLost(text());
}

// Drops the last UTF-8 character, not the last byte.
static void popCodepoint(std::string& s) {
  if (s.empty()) return;
  std::size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.erase(i);
}

void InputText::update(float elapsed) {
  Widget::update(elapsed);
  if (G::mouse.justPressed()) {
    if (clicked() && mouseOver()) setFocus(true);
    else if (hasFocus()) setFocus(false);
  }
  if (!hasFocus()) return;
  std::string t = text();
  bool changed = false;
  const std::string& typed = G::keys.textThisStep();
  for (char c : typed)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
      t += c;
      changed = true;
    }
  if (G::keys.justPressed(Key::BACKSPACE) && !t.empty()) {
    popCodepoint(t);
    changed = true;
  }
  if (changed) {
    setText(t);
    if (onChange) onChange(t);
  }
  blink_ += elapsed;
  caret->visible = static_cast<int>(blink_ * 2) % 2 == 0;
  caret->x = field->x + std::min(field->textWidth(), boxWidth - 4);
  if (G::keys.justPressed(Key::ENTER)) setFocus(false);
}

}  // namespace fw::ui
