// TEMPORARY test stand-in for fw::Camera until its real implementation lands; delete then.
#include "framework/Camera.h"

namespace fw {

Point Camera::screenToWorld(Point p) const { return {p.x + scroll.x, p.y + scroll.y}; }

}  // namespace fw
