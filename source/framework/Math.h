#pragma once
// Small value types: points, rectangles, colours.
#include <cstdint>

namespace fw {

struct Point {
  float x = 0, y = 0;
  Point() = default;
  Point(float x_, float y_) : x(x_), y(y_) {}
  void set(float x_, float y_) {
    x = x_;
    y = y_;
  }
  bool operator==(const Point&) const = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Rect() = default;
  Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  float right() const { return x + width; }
  float bottom() const { return y + height; }
  bool contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  bool operator==(const Rect&) const = default;
};

// 32-bit ARGB colour, as the game writes them (0xFFRRGGBB).
using Color = std::uint32_t;

namespace color {
constexpr Color WHITE = 0xFFFFFFFF, BLACK = 0xFF000000, TRANSPARENT = 0x00000000, RED = 0xFFFF0000, GREEN = 0xFF008000,
                LIME = 0xFF00FF00, BLUE = 0xFF0000FF, YELLOW = 0xFFFFFF00, CYAN = 0xFF00FFFF, MAGENTA = 0xFFFF00FF,
                GRAY = 0xFF808080, ORANGE = 0xFFFFA500, PURPLE = 0xFF800080, PINK = 0xFFFFC0CB;
constexpr std::uint8_t alpha(Color c) { return (c >> 24) & 0xFF; }
constexpr std::uint8_t red(Color c) { return (c >> 16) & 0xFF; }
constexpr std::uint8_t green(Color c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t blue(Color c) { return c & 0xFF; }
constexpr Color fromRGB(int r, int g, int b, int a = 255) {
  return (Color(a & 0xFF) << 24) | (Color(r & 0xFF) << 16) | (Color(g & 0xFF) << 8) | Color(b & 0xFF);
}
// Linear interpolation per channel, t in 0..1 (colour tweens).
Color interpolate(Color from, Color to, float t);
}  // namespace color

// Which axes an operation applies to (screenCenter, shake).
enum class Axes { X = 1, Y = 2, XY = 3 };

}  // namespace fw
