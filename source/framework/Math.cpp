/*
 * Blends two packed ARGB colours one channel at a time, alpha included.
 */
#include "framework/Math.h"

#include <algorithm>
#include <cmath>

namespace fw::color {

Color interpolate(Color from, Color to, float t) {
  if (!(t > 0)) t = 0;  // NaN as well
  if (t > 1) t = 1;
  // Rounds to nearest: 0 to 255 at t 0.5 gives 127.5, stored as 128.
  auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return fromRGB(mix(red(from), red(to)), mix(green(from), green(to)), mix(blue(from), blue(to)),
                 mix(alpha(from), alpha(to)));
}

}  // namespace fw::color
