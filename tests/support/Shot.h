#pragma once
// A frame read back from the GL renderer, and the few ways window tests look at it: a pixel, how many
// pixels of a box hold for something, and how much of a box changed between two frames. Boxes are
// clipped to the frame; a box that misses the frame altogether is a fault of the test, not an empty
// pass, so it fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/Renderer.h"

namespace testsupport {

// Pixels from (x0, y0) up to, not including, (x1, y1).
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  static Box sized(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

struct Rgb {
  int r = 0, g = 0, b = 0;
  // 0xRRGGBB.
  std::uint32_t packed() const { return static_cast<std::uint32_t>(r << 16 | g << 8 | b); }
  int sum() const { return r + g + b; }
  // Every channel above the level: white text on a darker ground.
  bool whiterThan(int level) const { return r > level && g > level && b > level; }
};

// Sum of the channel differences; alpha plays no part.
inline int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
inline Rgb rgbOf(std::uint32_t color) {
  return {static_cast<int>(color >> 16 & 0xFF), static_cast<int>(color >> 8 & 0xFF), static_cast<int>(color & 0xFF)};
}
// Whether a pixel shows the colour (0xRRGGBB or 0xAARRGGBB) within the tolerance.
inline bool near(Rgb pixel, std::uint32_t color, int tolerance = 12) {
  return distance(pixel, rgbOf(color)) <= tolerance;
}

// RGBA8, top row first.
struct Shot {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;

  Rgb at(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  std::uint32_t rgb(int x, int y) const { return at(x, y).packed(); }
  Box all() const { return {0, 0, width, height}; }

  // The box within the frame; fails the test when nothing of it is.
  Box clip(Box box) const {
    const Box in{std::max(0, box.x0), std::max(0, box.y0), std::min(width, box.x1), std::min(height, box.y1)};
    if (in.width() <= 0 || in.height() <= 0) {
      ADD_FAILURE() << "box (" << box.x0 << ", " << box.y0 << ") to (" << box.x1 << ", " << box.y1
                    << ") lies outside the " << width << " x " << height << " frame";
      return {};
    }
    return in;
  }
  // Visits every step-th pixel of the box each way, clipped to the frame.
  template <typename Visit>
  void each(Box box, Visit visit, int step = 1) const {
    const Box in = clip(box);
    for (int y = in.y0; y < in.y1; y += step)
      for (int x = in.x0; x < in.x1; x += step) visit(x, y);
  }
  // How many of those pixels the test holds for.
  template <typename Test>
  int count(Box box, Test holds, int step = 1) const {
    int n = 0;
    each(
        box, [&](int x, int y) { n += holds(at(x, y)) ? 1 : 0; }, step);
    return n;
  }
  // The same as a share of the pixels looked at (0 for none).
  template <typename Test>
  double share(Box box, Test holds, int step = 1) const {
    int n = 0, total = 0;
    each(
        box,
        [&](int x, int y) {
          ++total;
          n += holds(at(x, y)) ? 1 : 0;
        },
        step);
    return total ? static_cast<double>(n) / total : 0;
  }
  // Share of the box brighter than the threshold (sum of the channels).
  double lit(Box box, int threshold = 60) const {
    return share(box, [threshold](Rgb p) { return p.sum() > threshold; });
  }
  // Mean channel value over the box, 0 to 255.
  double brightness(Box box) const {
    double sum = 0;
    int total = 0;
    each(box, [&](int x, int y) {
      sum += at(x, y).sum();
      ++total;
    });
    return total ? sum / (3.0 * total) : 0;
  }
};

// Pixels of the box whose colours in the two frames lie further apart than the tolerance (0: any
// difference at all). Frames of different sizes are a fault of the test.
inline int countChanged(const Shot& a, const Shot& b, Box box, int tolerance = 24) {
  if (a.width != b.width || a.height != b.height) {
    ADD_FAILURE() << "comparing a " << a.width << " x " << a.height << " frame with a " << b.width << " x " << b.height
                  << " one";
    return 0;
  }
  int n = 0;
  a.each(box, [&](int x, int y) { n += distance(a.at(x, y), b.at(x, y)) > tolerance ? 1 : 0; });
  return n;
}
// The same as a share of the box's pixels within the frame.
inline double changed(const Shot& a, const Shot& b, Box box, int tolerance = 24) {
  const Box in = a.clip(box);
  const int area = in.width() * in.height();
  if (area == 0) return 0;
  return static_cast<double>(countChanged(a, b, in, tolerance)) / area;
}

// Reads a render target back (0: the frame in the window). With BREV_SHOT_DIR set, a named shot is also
// kept there as PNG for a look by eye.
inline Shot readShot(platform::Renderer& renderer, platform::TargetId target = 0, const std::string& name = "") {
  Shot shot;
  EXPECT_TRUE(renderer.readPixels(target, shot.rgba, shot.width, shot.height)) << "no pixels read back";
  if (const char* dir = std::getenv("BREV_SHOT_DIR"); dir && *dir && !name.empty()) {
    std::string error;
    // Only a look by eye depends on it: say so, but the checks stand without it.
    if (!platform::savePng(std::filesystem::path(dir) / name, {shot.width, shot.height, shot.rgba}, error))
      std::fprintf(stderr, "could not keep %s: %s\n", name.c_str(), error.c_str());
  }
  return shot;
}

}  // namespace testsupport
