/*
 * Builds a button from a plain box and a centred label, and turns a click into a callback and an
 * event. Both parts are made once in the constructor, and later label changes go through the same
 * text object.
 */
#include "framework/ui/Button.h"

namespace fw::ui {

Button::Button(float x, float y, const std::string& label, std::function<void()> onClick, int width, int height)
    : Widget(x, y), onClick(std::move(onClick)) {
  boxWidth = static_cast<float>(width);
  boxHeight = static_cast<float>(height);
  background = std::make_shared<Sprite>();
  background->makeGraphic(width, height, 0xFFC8C8C8);
  add(background);
  // Centres a 12-high line: a height of 20 puts it at y = 4.
  labelText = std::make_shared<Text>(0, static_cast<float>(height - 12) / 2, static_cast<float>(width), label, 8);
  labelText->setColor(color::BLACK);
  labelText->setAlignment(TextAlign::CENTER);
  add(labelText);
}

void Button::setLabel(const std::string& label) { labelText->setText(label); }

void Button::update(float elapsed) {
  Widget::update(elapsed);
  if (clicked() && mouseOver()) {
    // The callback runs before the event is sent, so receivers of the event see its effects.
    if (onClick) onClick();
    send("click_button");
  }
}

}  // namespace fw::ui
