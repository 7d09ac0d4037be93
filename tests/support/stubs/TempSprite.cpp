// TEMPORARY test stand-in for fw::Sprite until its real implementation lands; delete then.
#include <algorithm>

#include "framework/Sprite.h"

namespace fw {

void Sprite::setAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }

}  // namespace fw
