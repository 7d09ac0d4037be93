/*
 * Moves objects by velocity, acceleration and drag, places them against cameras and publishes
 * their fields by name. An update runs updateMotion, which calls computeVelocity once for the
 * angle and once per axis. Camera queries fall back to the default camera, and each handles the
 * case that there is none.
 */
#include "framework/Object.h"

#include <cmath>

#include "framework/Camera.h"
#include "framework/G.h"

namespace fw {

Object::Object(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}

void Object::update(float elapsed) {
  if (moves) updateMotion(elapsed);
}

// Works on one axis and changes no object, so the caller decides how to apply the result. Drag
// counts only while acceleration is 0; the cap comes last and so limits both cases.
float computeVelocity(float velocity, float acceleration, float drag, float max, float elapsed) {
  if (acceleration != 0) {
    velocity += acceleration * elapsed;
  } else if (drag != 0) {
    // Drag only slows down: it never reverses the direction of travel.
    float d = drag * elapsed;
    // With drag 100 and elapsed 0.1, d is 10: a velocity of 25 drops to 15, -25 rises to -15, and
    // 6 becomes 0 instead of -4.
    if (velocity - d > 0) {
      velocity -= d;
    } else if (velocity + d < 0) {
      velocity += d;
    } else {
      velocity = 0;
    }
  }
  // A max of 0 means no cap. Each axis is capped by itself, so diagonal speed can exceed either
  // limit.
  if (velocity != 0 && max != 0) {
    if (velocity > max) {
      velocity = max;
    } else if (velocity < -max) {
      velocity = -max;
    }
  }
  return velocity;
}

void Object::updateMotion(float elapsed) {
  // At rest with nothing pushing: drag and caps change nothing either.
  if (velocity.x == 0 && velocity.y == 0 && acceleration.x == 0 && acceleration.y == 0 && angularVelocity == 0 &&
      angularAcceleration == 0)
    return;
  // Half the velocity change before the move and half after: the position follows the average velocity
  // of the step, so the path does not depend on the step length.
  float half = 0.5f * (computeVelocity(angularVelocity, angularAcceleration, angularDrag, maxAngular, elapsed) -
                       angularVelocity);
  angularVelocity += half;
  angle += angularVelocity * elapsed;
  angularVelocity += half;

  // From rest with acceleration 100 and elapsed 0.1 the new velocity is 10, so half is 5: x moves
  // 5 * 0.1 = 0.5 and the velocity ends at 10.
  half = 0.5f * (computeVelocity(velocity.x, acceleration.x, drag.x, maxVelocity.x, elapsed) - velocity.x);
  velocity.x += half;
  float dx = velocity.x * elapsed;
  velocity.x += half;
  x += dx;

  half = 0.5f * (computeVelocity(velocity.y, acceleration.y, drag.y, maxVelocity.y, elapsed) - velocity.y);
  velocity.y += half;
  float dy = velocity.y * elapsed;
  velocity.y += half;
  y += dy;
}

Object& Object::screenCenter(Axes axes) {
  // Axes values are bit flags: XY is 3, which holds both X (1) and Y (2), so both lines run.
  if (static_cast<int>(axes) & static_cast<int>(Axes::X)) x = (G::width - width) * 0.5f;
  if (static_cast<int>(axes) & static_cast<int>(Axes::Y)) y = (G::height - height) * 0.5f;
  return *this;
}

Point Object::getScreenPosition(const Camera* camera) const {
  if (!camera) camera = G::camera.get();
  if (!camera) return {x, y};
  // With x 500 and scroll 200, a factor of 1 gives 300, 0.5 gives 400 and 0 stays at 500.
  return {x - camera->scroll.x * scrollFactor.x, y - camera->scroll.y * scrollFactor.y};
}

bool Object::overlapsPoint(Point point, bool inScreenSpace, const Camera* camera) const {
  // The left and top edges count and the right and bottom do not, so two touching objects never
  // both claim a point on their shared edge. The angle is ignored here and below.
  if (!inScreenSpace) return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  Point screen = getScreenPosition(camera);
  return point.x >= screen.x && point.x < screen.x + width && point.y >= screen.y && point.y < screen.y + height;
}

bool Object::isOnScreen(const Camera* camera) const {
  if (!camera) camera = G::camera.get();
  if (!camera) return false;
  return camera->overlaps(Rect(x, y, width, height), scrollFactor);
}

const PropertyTable& Object::propertyTable() {
  static const PropertyTable table = [] {
    // Chained to the table of Basic, so a name not listed here is still looked up there.
    PropertyTable t(&Basic::propertyTable());
    t.field("x", &Object::x)
        .field("y", &Object::y)
        .field("width", &Object::width)
        .field("height", &Object::height)
        .field("angle", &Object::angle)
        .field("moves", &Object::moves)
        .field("immovable", &Object::immovable)
        .point("velocity", &Object::velocity)
        .point("acceleration", &Object::acceleration)
        .point("drag", &Object::drag)
        .point("maxVelocity", &Object::maxVelocity)
        .field("angularVelocity", &Object::angularVelocity)
        .field("angularAcceleration", &Object::angularAcceleration)
        .field("angularDrag", &Object::angularDrag)
        .field("maxAngular", &Object::maxAngular)
        .point("scrollFactor", &Object::scrollFactor);
    return t;
  }();
  return table;
}

}  // namespace fw
