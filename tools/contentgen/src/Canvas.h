#pragma once
// Cairo drawing helpers: images, colours, outlined shapes and outlined text.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

namespace cg {

struct Rgb {
  double r = 0, g = 0, b = 0;
  constexpr Rgb() = default;
  constexpr Rgb(double r, double g, double b) : r(r), g(g), b(b) {}
  static constexpr Rgb hex(std::uint32_t v) {
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
  }
  Rgb mix(const Rgb& o, double t) const { return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t}; }
  Rgb darker(double t = 0.35) const { return mix({0, 0, 0}, t); }
  Rgb lighter(double t = 0.35) const { return mix({1, 1, 1}, t); }
  double luma() const { return 0.3 * r + 0.59 * g + 0.11 * b; }
};

// The miss tint: a sing pose washed towards grey-blue.
Rgb missTint(const Rgb& c);

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// A cleared ARGB image and a context on it.
struct Image {
  Surface surface;
  Context cr;
  int w = 0, h = 0;
  Image(int w, int h);
  cairo_t* operator->() const { return cr.get(); }
  cairo_t* c() const { return cr.get(); }
};

Surface newSurface(int w, int h);
std::string pngBytes(cairo_surface_t* s);
Surface fromPng(const std::string& bytes);  // null surface when it does not decode
// Hard-edged drawing for pixel art.
void pixelMode(cairo_t* cr);

void setColor(cairo_t* cr, const Rgb& c, double a = 1);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Fills the current path, then strokes it with the outline colour (path consumed).
void fillStroke(cairo_t* cr, const Rgb& fill, const Rgb& line, double width, double alpha = 1);
// A round-capped thick line with an outline: a limb.
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double thick, const Rgb& fill, const Rgb& line,
          double lineW, double alpha = 1);
// Regular star / polygon paths.
void starPath(cairo_t* cr, double cx, double cy, double r0, double r1, int points, double rot = 0);

enum class Font { Sans, SansBold, MonoBold, Pixel };
// Sets the font face (loaded from the Debian font files) on the context.
void useFont(cairo_t* cr, Font f, double size);
// Outlined text: centred on (x, y) when centre is set, else from the left baseline.
void outlinedText(cairo_t* cr, const std::string& text, double x, double y, double size, Font f, const Rgb& fill,
                  const Rgb& line, double lineW, bool centre = true, double alpha = 1);
double textWidth(cairo_t* cr, const std::string& text, double size, Font f);

// Mirrors an image left to right (for characters whose atlases the game flips).
Surface mirrored(cairo_surface_t* s);
// Nearest-neighbour scaled copy (pixel art previews, icon cells from pixel faces).
Surface scaledNearest(cairo_surface_t* s, int w, int h);

}  // namespace cg
