/*
 * Edits one line of UTF-8 text held by a Text child, with the caret kept as a byte offset. A
 * static pointer names the single focused field, and setFocus() is where it changes hands,
 * starting or stopping the window's text input along with it. Each update first settles focus from
 * the mouse, then replays the typed keys on a local copy of the text, and only then writes back,
 * moves the caret and calls onChange. ENTER is handled last, so onFocusLost receives the finished
 * text.
 */
#include "framework/ui/InputText.h"

#include <algorithm>

#include "framework/G.h"

namespace fw::ui {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so the top two bits tell them from the start of
// a character.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Steps back over continuation bytes to a start byte: in "aé" (3 bytes) offset 3 goes to 1, then
// to 0.
std::size_t prevBoundary(const std::string& s, std::size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && continuation(s[i])) --i;
  return i;
}

// The forward counterpart: in "éa" offset 0 goes to 2, past both bytes of the first character. At
// the end it stays at the size.
std::size_t nextBoundary(const std::string& s, std::size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && continuation(s[i])) ++i;
  return i;
}

// Control characters never enter a one-line field.
std::string printable(const std::string& typed) {
  // Bytes of 0x80 and above pass the test because of the unsigned cast; with a signed char they
  // would compare as negative and accented letters would be lost.
  std::string out;
  for (char c : typed)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  return out;
}

// The platform's text input follows the focus.
void textInput(bool on) {
  if (!G::game) return;
  if (on)
    G::game->window().startTextInput();
  else
    G::game->window().stopTextInput();
}

}  // namespace

InputText::InputText(float x, float y, float width, const std::string& text, int size)
    : Widget(x, y), measure_(0, 0, 0, "", size) {
  const int h = size + 6;
  border = std::make_shared<Sprite>(-1, -1);
  border->makeGraphic(static_cast<int>(width) + 2, h + 2, 0xFF000000);
  add(border);
  background = std::make_shared<Sprite>();
  background->makeGraphic(static_cast<int>(width), h, 0xFFFFFFFF);
  add(background);
  field = std::make_shared<Text>(1, 1, width - 2, text, size);
  field->setWordWrap(false);  // one line: a long text runs on under the box's edge instead of over the widgets below
  field->setColor(color::BLACK);
  add(field);
  caret = std::make_shared<Sprite>(2, 2);
  caret->makeGraphic(1, size + 2, 0xFF000000);
  caret->visible = false;
  add(caret);
  boxWidth = width;
  boxHeight = static_cast<float>(h);
  caret_ = text.size();
}

// Clears the static pointer so it can't outlive the field. Unlike destroy(), this doesn't call
// onFocusLost.
InputText::~InputText() {
  if (focused_ == this) {
    focused_ = nullptr;
    textInput(false);
  }
}

void InputText::destroy() {
  if (focused_ == this) setFocus(false);
  Widget::destroy();
}

void InputText::setText(const std::string& t) {
  field->setText(t);
  caret_ = t.size();
  if (hasFocus()) placeCaret();
}

void InputText::setFocus(bool on) {
  if (on) {
    if (focused_ == this) return;
    // The old field loses focus completely, its onFocusLost included, before this one takes over.
    // Its stopTextInput() therefore comes before the start below and can't cancel it.
    if (focused_) focused_->setFocus(false);
    focused_ = this;
    blink_ = 0;
    caret_ = text().size();
    placeCaret();
    textInput(true);
    return;
  }
  if (focused_ != this) return;
  // Cleared before the callback runs, so a handler sees no focused field, and a nested
  // setFocus(false) returns early.
  focused_ = nullptr;
  caret->visible = false;
  textInput(false);
  if (onFocusLost) onFocusLost(text());
}

void InputText::placeCaret() {
  // Measures only the text before the caret, which must lie on a character boundary or substr
  // would split a character.
  measure_.setText(text().substr(0, caret_));
  const float at = caret_ == 0 ? 0.0f : measure_.textWidth();
  // The cap keeps the caret inside the box when the text is wider: a 150 pixel field stops it 146
  // pixels from the text's left edge.
  caret->x = field->x + std::min(at, boxWidth - 4);
}

void InputText::update(float elapsed) {
  Widget::update(elapsed);
  if (G::mouse.justPressed()) {
    if (clicked() && mouseOver())
      setFocus(true);
    else if (hasFocus())
      setFocus(false);
  }
  if (!hasFocus()) return;
  std::string t = text();
  // The field's text can also be set directly, without moving caret_, so the offset is clamped
  // before it is used.
  std::size_t at = std::min(caret_, t.size());
  const std::size_t before = at;
  bool changed = false;
  // In the order typed: a quick "a", BACKSPACE, "b" inside one frame gives "b".
  for (const Keyboard::Typed& in : G::keys.typedThisStep()) {
    if (in.key == Key::NONE) {
      const std::string typed = printable(in.text);
      t.insert(at, typed);
      at += typed.size();
      changed |= !typed.empty();
      continue;
    }
    switch (in.key) {
      case Key::BACKSPACE:
        if (at > 0) {
          const std::size_t from = prevBoundary(t, at);
          t.erase(from, at - from);
          at = from;
          changed = true;
        }
        break;
      case Key::DELETE:
        if (at < t.size()) {
          t.erase(at, nextBoundary(t, at) - at);
          changed = true;
        }
        break;
      case Key::LEFT:
        at = prevBoundary(t, at);
        break;
      case Key::RIGHT:
        at = nextBoundary(t, at);
        break;
      case Key::HOME:
        at = 0;
        break;
      case Key::END:
        at = t.size();
        break;
      default:
        break;
    }
  }
  if (changed) field->setText(t);
  // Stored before onChange is called, so a handler that calls setText() keeps the caret position
  // it sets.
  caret_ = at;
  if (changed || at != before) {
    blink_ = 0;  // the caret shows while it moves
    placeCaret();
  }
  if (changed && onChange) onChange(t);
  blink_ += elapsed;
  // Toggles at each half unit of blink_: 0.3 gives 0 and shows the caret, 0.7 gives 1 and hides
  // it.
  caret->visible = static_cast<int>(blink_ * 2) % 2 == 0;
  if (G::keys.justPressed(Key::ENTER)) setFocus(false);
}

}  // namespace fw::ui
