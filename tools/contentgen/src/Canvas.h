#pragma once
// Cairo drawing helpers: images, colours, outlined shapes and outlined text.
#include <cairo.h>

#include <cstdint>
#include <functional>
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
  // Cleared again, with a fresh context: as a new image of the same size, without mapping one.
  void clear();
  cairo_t* operator->() const { return cr.get(); }
  cairo_t* c() const { return cr.get(); }
};

Surface newSurface(int w, int h);
std::string pngBytes(cairo_surface_t* s);

// A PNG with alpha written row by row, top to bottom, from cairo's premultiplied ARGB32 pixels: the
// same bytes pngBytes gives for a surface that is not wholly opaque, without holding the image.
class PngWriter {
 public:
  PngWriter(int w, int h);
  ~PngWriter();
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;
  void row(const std::uint32_t* argb);  // w pixels
  std::string finish();                 // after h rows

 private:
  struct State;
  std::unique_ptr<State> s_;
};
Surface fromPng(const std::string& bytes);  // null surface when it does not decode

// A PNG read row by row, top to bottom, as the premultiplied ARGB32 pixels fromPng gives, so that a
// part of a large image is taken without decoding it whole. Opens only 8-bit RGBA PNGs without
// interlacing (what PngWriter writes); for others, and for bytes that do not decode, ok() is false
// (the size is still given when the header reads).
class PngReader {
 public:
  explicit PngReader(const std::string& bytes);
  ~PngReader();
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;
  bool ok() const;
  int width() const;
  int height() const;
  // The next row (width() pixels); false once the image is done or it fails to decode.
  bool row(std::uint32_t* argb);

 private:
  struct State;
  std::unique_ptr<State> s_;
};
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

// The box of an image's opaque pixels (alpha above 0); false when it has none.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int w() const { return x1 - x0; }
  int h() const { return y1 - y0; }
};
bool opaqueBox(cairo_surface_t* s, Box& box);
// Draws the opaque part of art centred in the box (x, y, w, h) with a clear margin all round, shrunk to
// fit when it is larger: art made freely, placed so that nothing of it is cut by the frame it lands in.
// pixel: nearest-neighbour at a whole-number scale, so pixel art stays crisp.
void drawFitted(cairo_t* cr, cairo_surface_t* art, double x, double y, double w, double h, double margin,
                bool pixel = false);

// One scale and shift for every frame of an animation, so that all its frames fit a w × h canvas with
// a clear margin (centred across, standing on the bottom margin) and the animation does not jitter.
struct Placement {
  double scale = 1, dx = 0, dy = 0;
  void apply(cairo_t* cr) const {
    cairo_translate(cr, dx, dy);
    cairo_scale(cr, scale, scale);
  }
};
// draw(cr, i) draws frame i in its own coordinates, about a w × h canvas; art is only ever shrunk.
Placement fitFrames(int n, int w, int h, double margin, const std::function<void(cairo_t*, int)>& draw);

}  // namespace cg
