#pragma once
// The base of the editor's widgets: a sprite group with a name, a box for the mouse, and an event sink.
// Widgets are hit-tested in screen pixels, so they work fixed to the screen (scroll factor 0) as well.
#include <functional>
#include <string>

#include "framework/SpriteGroup.h"

namespace fw::ui {

class Widget;
// (event id, sender): "click_check_box", "change_numeric_stepper", "click_button", "click_dropdown".
using EventHandler = std::function<void(const std::string& id, Widget& sender)>;

class Widget : public SpriteGroup<Sprite> {
 public:
  explicit Widget(float x = 0, float y = 0) : SpriteGroup<Sprite>(x, y) {}
  ~Widget() override;
  std::string name;
  EventHandler onEvent;
  // Box of the widget from its position, for the mouse.
  float boxWidth = 0, boxHeight = 0;

  bool mouseOver() const { return mouseOverBox(boxWidth, boxHeight); }
  bool mouseOverBox(float w, float h, float dx = 0, float dy = 0) const;
  // A left click this step that this widget may take: none while another widget holds the mouse.
  bool clicked() const;
  void send(const std::string& id) {
    if (onEvent) onEvent(id, *this);
  }
  void destroy() override;

  // The widget that takes every click while it is open (an open drop-down list), or null.
  static Widget* captured;
};

// Visits the widgets inside a group and its nested groups.
void forEachWidget(Sprite& root, const std::function<void(Widget&)>& fn);

}  // namespace fw::ui
