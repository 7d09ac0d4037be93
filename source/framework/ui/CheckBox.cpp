/*
 * Draws a box with a mark inside and a label beside it, and flips the state on a click.
 * setChecked() is where state and mark change together.
 */
#include "framework/ui/CheckBox.h"

namespace fw::ui {

CheckBox::CheckBox(float x, float y, const std::string& label, float labelWidth, std::function<void()> callback)
    : Widget(x, y), callback(std::move(callback)) {
  box = std::make_shared<Sprite>();
  box->makeGraphic(BOX, BOX, 0xFFFFFFFF);
  add(box);
  // The offset of 3 and the size of BOX - 6 leave an equal margin on every side.
  mark = std::make_shared<Sprite>(3, 3);
  mark->makeGraphic(BOX - 6, BOX - 6, 0xFF000000);
  mark->visible = false;
  add(mark);
  labelText = std::make_shared<Text>(BOX + 4, 2, labelWidth, label, 8);
  add(labelText);
  boxWidth = BOX + 4 + labelWidth;
  boxHeight = BOX;
}

// Runs no callback and sends no event, so code can set the state silently.
void CheckBox::setChecked(bool on) {
  checked_ = on;
  mark->visible = on;
}

void CheckBox::update(float elapsed) {
  Widget::update(elapsed);
  if (clicked() && mouseOver()) {
    // Flipped first, so the callback already reads the new state.
    setChecked(!checked_);
    if (callback) callback();
    send("click_check_box");
  }
}

}  // namespace fw::ui
