#pragma once
// A positioned, sized, moving object.
#include "framework/Basic.h"
#include "framework/Math.h"

namespace fw {

class Object : public Basic {
 public:
  Object(float x = 0, float y = 0, float width = 0, float height = 0);

  float x = 0, y = 0;
  float width = 0, height = 0;
  float angle = 0;  // degrees, clockwise
  bool moves = true;
  bool immovable = false;
  Point velocity, acceleration, drag, maxVelocity{10000, 10000};
  float angularVelocity = 0, angularAcceleration = 0, angularDrag = 0, maxAngular = 10000;
  Point scrollFactor{1, 1};  // 0 = fixed on screen, 1 = moves with the camera

  void update(float elapsed) override;  // motion when moves is true
  void setPosition(float x_ = 0, float y_ = 0) {
    x = x_;
    y = y_;
  }
  virtual void setSize(float w, float h) {
    width = w;
    height = h;
  }
  // Centres the object in the game area (G::width × G::height) along the axes.
  virtual Object& screenCenter(Axes axes = Axes::XY);
  Point getMidpoint() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Position on the camera's view (default camera when null): x - scroll.x * scrollFactor.x.
  virtual Point getScreenPosition(const Camera* camera = nullptr) const;
  bool overlapsPoint(Point point, bool inScreenSpace = false, const Camera* camera = nullptr) const;
  bool isOnScreen(const Camera* camera = nullptr) const;

  static const PropertyTable& propertyTable();
  const PropertyTable& properties() const override { return propertyTable(); }

 protected:
  void updateMotion(float elapsed);
};

// Velocity after one step of acceleration, drag and cap (the classic half-step integration).
float computeVelocity(float velocity, float acceleration, float drag, float max, float elapsed);

}  // namespace fw
