#pragma once
// A sprite that is a group of sprites: its position, alpha, scroll factor and cameras pass to the members.
// Adding a member moves it by the group's position (its x, y become relative to the group), multiplies its
// alpha by the group's and gives it the group's scroll factor and cameras. Later changes pass on as well:
// through setX/setY/setPosition/setAlpha at once, and plain writes to x, y, scrollFactor or cameras at the
// group's next add, update, draw or sync().
#include <algorithm>
#include <limits>
#include <type_traits>

#include "framework/Group.h"
#include "framework/Sprite.h"

namespace fw {

template <typename T = Sprite>
class SpriteGroup : public Sprite {
  static_assert(std::is_base_of_v<Sprite, T>, "sprite groups hold sprites");

 public:
  explicit SpriteGroup(float x_ = 0, float y_ = 0, int maxSize = 0)
      : Sprite(x_, y_), group(std::make_shared<Group<T>>(maxSize)) {
    lastX_ = x;
    lastY_ = y;
    lastScrollFactor_ = scrollFactor;
  }

  Ref<Group<T>> group;
  std::vector<Ref<T>>& members() { return group->members; }
  const std::vector<Ref<T>>& members() const { return group->members; }
  int length() const { return group->length(); }

  Ref<T> add(Ref<T> sprite) {
    if (!sprite || group->indexOf(sprite) >= 0) return sprite;
    sync();
    group->add(sprite);
    if (group->indexOf(sprite) < 0) return sprite;  // the group is full
    adopt(*sprite);
    return sprite;
  }
  template <typename U>
  Ref<U> add(Ref<U> sprite) {
    add(std::static_pointer_cast<T>(sprite));
    return sprite;
  }
  Ref<T> insert(int position, Ref<T> sprite) {
    if (!sprite || group->indexOf(sprite) >= 0) return sprite;
    sync();
    group->insert(position, sprite);
    if (group->indexOf(sprite) >= 0) adopt(*sprite);
    return sprite;
  }
  // The member leaves with its own position again and the default cameras.
  Ref<T> remove(const Ref<T>& sprite, bool splice = false) {
    sync();
    Ref<T> removed = group->remove(sprite, splice);
    if (removed) {
      removed->x -= x;
      removed->y -= y;
      removed->cameras.clear();
    }
    return removed;
  }
  void clear() { group->clear(); }
  void forEach(const std::function<void(const Ref<T>&)>& fn) const { group->forEach(fn); }
  void forEachAlive(const std::function<void(const Ref<T>&)>& fn) const { group->forEachAlive(fn); }
  void forEachExists(const std::function<void(const Ref<T>&)>& fn) const { group->forEachExists(fn); }

  void setX(float value) {
    x = value;
    sync();
  }
  void setY(float value) {
    y = value;
    sync();
  }
  void setPosition(float x_ = 0, float y_ = 0) {
    x = x_;
    y = y_;
    sync();
  }
  // Scales every member's alpha by new / old; from 0 the members take the new alpha as it is.
  void setAlpha(float a) override {
    const float before = alpha();
    Sprite::setAlpha(a);
    const float now = alpha();
    if (now == before) return;
    const float factor = before > 0 ? now / before : 0;
    group->forEach([&](const Ref<T>& m) { m->setAlpha(before > 0 ? m->alpha() * factor : now); });
  }
  void setCameras(std::vector<Ref<Camera>> list) {
    cameras = std::move(list);
    sync();
  }

  // Passes plain writes of x, y, scrollFactor and cameras on to the members.
  void sync() {
    const float dx = x - lastX_, dy = y - lastY_;
    const bool moved = dx != 0 || dy != 0;
    const bool scrolled = !(scrollFactor == lastScrollFactor_);
    const bool recamera = cameras != lastCameras_;
    if (moved || scrolled || recamera) {
      group->forEach([&](const Ref<T>& m) {
        if (moved) {
          m->x += dx;
          m->y += dy;
        }
        if (scrolled) m->scrollFactor = scrollFactor;
        if (recamera) m->cameras = cameras;
      });
    }
    lastX_ = x;
    lastY_ = y;
    lastScrollFactor_ = scrollFactor;
    if (recamera) lastCameras_ = cameras;
    updateBounds();
  }

  // The members' bounding box: width and height are its size (0 without members).
  void updateBounds() {
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    float minY = minX, maxY = maxX;
    bool any = false;
    for (const Ref<T>& m : group->members) {
      if (!m) continue;
      any = true;
      minX = std::min(minX, m->x);
      maxX = std::max(maxX, m->x + m->width);
      minY = std::min(minY, m->y);
      maxY = std::max(maxY, m->y + m->height);
    }
    width = any ? maxX - minX : 0;
    height = any ? maxY - minY : 0;
  }

  Object& screenCenter(Axes axes = Axes::XY) override {
    sync();
    Sprite::screenCenter(axes);
    sync();
    return *this;
  }

  void update(float elapsed) override {
    sync();
    Object::update(elapsed);  // the group's own motion moves its members
    sync();
    group->update(elapsed);
  }
  void draw() override {
    sync();
    group->draw();
  }
  void destroy() override {
    group->destroy();
    Sprite::destroy();
  }
  void kill() override {
    group->kill();
    Sprite::kill();
  }
  void revive() override {
    group->revive();
    Sprite::revive();
  }

  static const PropertyTable& propertyTable() {
    static const PropertyTable table = [] {
      PropertyTable t(&Sprite::propertyTable());
      t.accessor("x", &SpriteGroup::x, &SpriteGroup::setX)
          .accessor("y", &SpriteGroup::y, &SpriteGroup::setY)
          .template computed<SpriteGroup>("length", [](const SpriteGroup& g) { return Value(g.length()); });
      return t;
    }();
    return table;
  }
  const PropertyTable& properties() const override { return propertyTable(); }

 private:
  void adopt(T& sprite) {
    sprite.x += x;
    sprite.y += y;
    sprite.setAlpha(sprite.alpha() * alpha());
    sprite.scrollFactor = scrollFactor;
    sprite.cameras = cameras;
    updateBounds();
  }
  float lastX_ = 0, lastY_ = 0;
  Point lastScrollFactor_{1, 1};
  std::vector<Ref<Camera>> lastCameras_;
};

}  // namespace fw
