#pragma once
// What the atlas readers promise of every frame they keep.
#include <cmath>

#include "framework/Frames.h"

// A region of non-negative size inside the graphic, and a finite full size.
inline bool insideTheGraphic(const fw::Frame& f, float width, float height) {
  const fw::Rect& r = f.source;
  return r.width >= 0 && r.height >= 0 && r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height &&
         std::isfinite(f.sourceSize.x) && std::isfinite(f.sourceSize.y);
}
