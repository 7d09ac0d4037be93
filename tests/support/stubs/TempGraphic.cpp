// TEMPORARY test stand-in for fw::Graphic until its real implementation lands; delete then.
#include "framework/Graphic.h"

namespace fw {

// Four bytes per pixel, so 2 × 3 needs 24. Widening the width first keeps the product from
// overflowing int.
Graphic::Graphic(int width, int height, Color fill, std::string key)
    : width_(width), height_(height), rgba_(static_cast<std::size_t>(width) * height * 4), key_(std::move(key)) {
  for (std::size_t i = 0; i < rgba_.size(); i += 4) {
    rgba_[i] = color::red(fill);
    rgba_[i + 1] = color::green(fill);
    rgba_[i + 2] = color::blue(fill);
    rgba_[i + 3] = color::alpha(fill);
  }
}
Graphic::Graphic(int width, int height, std::vector<std::uint8_t> rgba, std::string key)
    : width_(width), height_(height), rgba_(std::move(rgba)), key_(std::move(key)) {}
Graphic::~Graphic() = default;
Color Graphic::pixel(int x, int y) const {
  // Rows are stored one after another: at width 10, pixel (3, 2) starts at byte (2 × 10 + 3) × 4 =
  // 92. The coordinates must lie inside the image.
  const std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return color::fromRGB(p[0], p[1], p[2], p[3]);
}

}  // namespace fw
