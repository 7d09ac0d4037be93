#pragma once
// Feeds the framework's mouse and keyboard by hand, one step at a time, for widget tests.
#include <string>

#include "framework/G.h"
#include "framework/ui/Widget.h"

namespace uitest {

inline void feedMouse(platform::EventType type, float x, float y) {
  platform::Event e;
  e.type = type;
  e.x = x;
  e.y = y;
  fw::G::mouse.handleEvent(e, fw::Rect(0, 0, static_cast<float>(fw::G::width), static_cast<float>(fw::G::height)),
                           fw::G::width, fw::G::height);
}

inline void feedKey(platform::EventType type, fw::Key key, const std::string& text = "") {
  platform::Event e;
  e.type = type;
  e.key = key;
  e.text = text;
  fw::G::keys.handleEvent(e);
}

// Runs one step of the widget with whatever was fed, then ends the step.
inline void step(fw::Sprite& widget) {
  widget.update(1.0f / 60);
  fw::G::mouse.endStep();
  fw::G::keys.endStep();
}

// A full click (down and up over two steps) at a screen point.
inline void click(fw::Sprite& widget, float x, float y) {
  feedMouse(platform::EventType::MouseMove, x, y);
  feedMouse(platform::EventType::MouseDown, x, y);
  step(widget);
  feedMouse(platform::EventType::MouseUp, x, y);
  step(widget);
}

inline void type(fw::Sprite& widget, const std::string& text) {
  feedKey(platform::EventType::TextInput, fw::Key::NONE, text);
  step(widget);
}

inline void press(fw::Sprite& widget, fw::Key key) {
  feedKey(platform::EventType::KeyDown, key);
  step(widget);
  feedKey(platform::EventType::KeyUp, key);
  step(widget);
}

struct Reset {
  Reset() { fw::G::resetForTests(); }
  ~Reset() {
    fw::ui::Widget::captured = nullptr;
    fw::G::resetForTests();
  }
};

}  // namespace uitest
