/*
 * Gives widgets their mouse tests and a shared capture pointer that lets one widget keep clicks
 * from the others. The pointer does not own its widget, so both destroy() and the destructor clear
 * it.
 */
#include "framework/ui/Widget.h"

#include "framework/G.h"

namespace fw::ui {

Widget* Widget::captured = nullptr;

Widget::~Widget() {
  if (captured == this) captured = nullptr;
}

void Widget::destroy() {
  if (captured == this) captured = nullptr;
  SpriteGroup<Sprite>::destroy();
}

bool Widget::mouseOverBox(float w, float h, float dx, float dy) const {
  const Point p = getScreenPosition();
  const float mx = G::mouse.screenX, my = G::mouse.screenY;
  // The right and bottom edges are excluded, so a point on the border of two adjoining boxes hits
  // only one.
  return mx >= p.x + dx && mx < p.x + dx + w && my >= p.y + dy && my < p.y + dy + h;
}

bool Widget::clicked() const {
  if (!G::mouse.justPressed()) return false;
  return captured == nullptr || captured == this;
}

// Visits the root before its members, depth first. Sprites that aren't groups end the descent.
void forEachWidget(Sprite& root, const std::function<void(Widget&)>& fn) {
  auto* group = dynamic_cast<SpriteGroup<Sprite>*>(&root);
  if (!group) return;
  if (auto* w = dynamic_cast<Widget*>(&root)) fn(*w);
  for (const Ref<Sprite>& m : group->members())
    if (m) forEachWidget(*m, fn);
}

}  // namespace fw::ui
