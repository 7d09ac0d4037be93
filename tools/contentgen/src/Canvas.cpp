/*
 * Draws outlined shapes, text and fitted art on cairo surfaces, and turns pixels into PNG bytes
 * and back. Path helpers such as roundRect and starPath add to the context's current path, which
 * fillStroke then paints and consumes. PNGs go through cairo for a whole surface, or through
 * libpng one row at a time, where errors come back by longjmp into the method that is running.
 * opaqueBox finds the visible pixels that drawFitted and fitFrames use to place art. Loaded fonts
 * are the one state kept between calls, held per thread.
 */
#include "Canvas.h"

#include <cairo-ft.h>
#include <png.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace cg {

// Builds a bluish grey of about the same brightness and moves 70% of the way to it. Black gives
// grey (0.12, 0.14, 0.3) and so (0.084, 0.098, 0.21). Bright colours can pass 1 in blue; cairo
// clamps that when the colour is set.
Rgb missTint(const Rgb& c) {
  double l = c.luma();
  Rgb grey{l * 0.75 + 0.12, l * 0.8 + 0.14, l * 0.85 + 0.3};
  return c.mix(grey, 0.7);
}

Surface newSurface(int w, int h) {
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo surface");
  return s;
}

// The context is created from the surface, so this relies on surface being declared before cr in
// the struct. The reverse order on destruction drops the context first.
Image::Image(int w_, int h_) : surface(newSurface(w_, h_)), cr(cairo_create(surface.get())), w(w_), h(h_) {
  cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
}

void Image::clear() {
  // Cleared through cairo, which then knows the surface is clear as it knows a new one is (it draws the
  // first shapes on a clear surface a little differently, and the pixels must come out the same).
  cr.reset(cairo_create(surface.get()));
  // The context was just replaced, so no clip or transform left by earlier drawing can keep part
  // of the surface from being cleared.
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr.get());
  // Another new context brings back the default operator; with CLEAR still set, later drawing
  // would erase instead of paint. Joins and caps belong to the context, so they are set again.
  cr.reset(cairo_create(surface.get()));
  cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
}

static cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// cairo hands over the encoded bytes in pieces, which appendPng joins in out through the closure
// pointer.
std::string pngBytes(cairo_surface_t* s) {
  cairo_surface_flush(s);
  std::string out;
  if (cairo_surface_write_to_png_stream(s, appendPng, &out) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("png encode");
  return out;
}

// Set up as cairo sets up its own PNG writer (same header, background chunk, compression and filter
// defaults, the same un-premultiplying of each row), so that both give the same bytes.
struct PngWriter::State {
  png_structp png = nullptr;
  png_infop info = nullptr;
  int w = 0, h = 0, rows = 0;
  std::vector<unsigned char> line;
  std::string out;
  // Also runs when the constructor throws halfway: libpng accepts pointers that are still null
  // here.
  ~State() { png_destroy_write_struct(&png, &info); }
};

static void pngAppend(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
static void pngFlush(png_structp) {}
// libpng requires that an error handler does not return. This one jumps to the setjmp of the
// method now running, so each method that calls libpng sets its own jump point first: one set by a
// method that has returned is no longer valid.
static void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
static void pngWarning(png_structp, png_const_charp) {}

PngWriter::PngWriter(int w, int h) : s_(std::make_unique<State>()) {
  s_->w = w, s_->h = h;
  s_->line.resize(static_cast<std::size_t>(w) * 4);
  s_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (s_->png) s_->info = png_create_info_struct(s_->png);
  // info stays null if either create call failed, so one test covers both.
  if (!s_->info) throw std::runtime_error("png encode");
  if (setjmp(png_jmpbuf(s_->png))) throw std::runtime_error("png encode");
  png_set_write_fn(s_->png, &s_->out, pngAppend, pngFlush);
  png_set_IHDR(s_->png, s_->info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color_16 white{};
  white.gray = white.red = white.green = white.blue = 255;
  // The background is only a hint stored in the file; it does not change the pixels.
  png_set_bKGD(s_->png, s_->info, &white);
  png_write_info(s_->png, s_->info);
}

PngWriter::~PngWriter() = default;

// Divides the alpha back out of each colour, rounding to nearest. With alpha 128 and a stored red
// of 64: (64 * 255 + 64) / 128 = 128. Colours must not exceed their alpha, as premultiplied pixels
// guarantee, or the result would not fit a byte. Alpha 0 is handled apart because it would divide
// by zero.
void PngWriter::row(const std::uint32_t* argb) {
  if (s_->rows >= s_->h) throw std::runtime_error("png encode: too many rows");
  unsigned char* b = s_->line.data();
  for (int x = 0; x < s_->w; ++x, b += 4) {
    const std::uint32_t p = argb[x];
    const unsigned a = p >> 24;
    if (a == 0) {
      b[0] = b[1] = b[2] = b[3] = 0;
    } else {
      b[0] = static_cast<unsigned char>((((p >> 16) & 0xff) * 255 + a / 2) / a);
      b[1] = static_cast<unsigned char>((((p >> 8) & 0xff) * 255 + a / 2) / a);
      b[2] = static_cast<unsigned char>(((p & 0xff) * 255 + a / 2) / a);
      b[3] = static_cast<unsigned char>(a);
    }
  }
  if (setjmp(png_jmpbuf(s_->png))) throw std::runtime_error("png encode");
  png_write_row(s_->png, s_->line.data());
  ++s_->rows;
}

// Closes the stream and moves the bytes out of the writer, so call it once, after exactly h rows.
std::string PngWriter::finish() {
  if (s_->rows != s_->h) throw std::runtime_error("png encode: missing rows");
  if (setjmp(png_jmpbuf(s_->png))) throw std::runtime_error("png encode");
  png_write_end(s_->png, s_->info);
  return std::move(s_->out);
}

struct PngReader::State {
  png_structp png = nullptr;
  png_infop info = nullptr;
  // Points at the caller's string without copying it, so the string must outlive the reader.
  const std::string* bytes = nullptr;
  std::size_t pos = 0;
  bool ok = false;
  int w = 0, h = 0, rows = 0;
  std::vector<unsigned char> line;
  ~State() { png_destroy_read_struct(&png, &info, nullptr); }
};

// ok is set on the last line, so each early return leaves the reader refusing rows. The size is
// stored before the format test, which is why it is known even for a PNG of an unsupported kind.
PngReader::PngReader(const std::string& bytes) : s_(std::make_unique<State>()) {
  s_->bytes = &bytes;
  s_->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (s_->png) s_->info = png_create_info_struct(s_->png);
  if (!s_->info) return;
  if (setjmp(png_jmpbuf(s_->png))) return;
  png_set_read_fn(s_->png, s_.get(), [](png_structp png, png_bytep data, png_size_t length) {
    auto* s = static_cast<State*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below never reads past the end of the string.
    if (s->pos + length > s->bytes->size()) png_error(png, "truncated");
    std::memcpy(data, s->bytes->data() + s->pos, length);
    s->pos += length;
  });
  png_read_info(s_->png, s_->info);
  s_->w = static_cast<int>(png_get_image_width(s_->png, s_->info));
  s_->h = static_cast<int>(png_get_image_height(s_->png, s_->info));
  if (png_get_bit_depth(s_->png, s_->info) != 8 || png_get_color_type(s_->png, s_->info) != PNG_COLOR_TYPE_RGB_ALPHA ||
      png_get_interlace_type(s_->png, s_->info) != PNG_INTERLACE_NONE)
    return;
  s_->line.resize(static_cast<std::size_t>(s_->w) * 4);
  s_->ok = true;
}

PngReader::~PngReader() = default;
bool PngReader::ok() const { return s_->ok; }
int PngReader::width() const { return s_->w; }
int PngReader::height() const { return s_->h; }

// A decoding error clears ok for good, so later calls return false too. When this returns false,
// argb has not been written.
bool PngReader::row(std::uint32_t* argb) {
  if (!s_->ok || s_->rows >= s_->h) return false;
  if (setjmp(png_jmpbuf(s_->png))) return s_->ok = false;
  png_read_row(s_->png, s_->line.data(), nullptr);
  ++s_->rows;
  // Premultiplied as cairo's reader does it, rounding included.
  auto mul = [](unsigned a, unsigned c) {
    // Divides by 255 with rounding, without a division. For a = 128 and c = 128: t = 16512, t >> 8
    // = 64, and (16512 + 64) >> 8 = 64, the value PngWriter::row turned into 128.
    const unsigned t = a * c + 0x80;
    return (t + (t >> 8)) >> 8;
  };
  const unsigned char* b = s_->line.data();
  for (int x = 0; x < s_->w; ++x, b += 4) {
    const unsigned a = b[3];
    if (a == 0) {
      argb[x] = 0;
      continue;
    }
    unsigned r = b[0], g = b[1], bl = b[2];
    if (a != 0xff) r = mul(a, r), g = mul(a, g), bl = mul(a, bl);
    argb[x] = (a << 24) | (r << 16) | (g << 8) | bl;
  }
  return true;
}

namespace {
struct ReadCursor {
  const std::string* bytes;
  std::size_t pos;
};
cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
  auto* c = static_cast<ReadCursor*>(closure);
  // Data that ends early becomes a read error, which fromPng reports as a null surface.
  if (c->pos + length > c->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, c->bytes->data() + c->pos, length);
  c->pos += length;
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

Surface fromPng(const std::string& bytes) {
  ReadCursor cur{&bytes, 0};
  Surface s(cairo_image_surface_create_from_png_stream(readPng, &cur));
  // On failure cairo returns an error surface rather than a null pointer, so the status has to be
  // asked for.
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return s;
}

// Replaces the round joins and caps that Image sets. The settings stay on the context until
// changed or restored.
void pixelMode(cairo_t* cr) {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
}

void setColor(cairo_t* cr, const Rgb& c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Keeps opposite corners from overlapping: a 10 by 4 box with r = 5 gets r = 2.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // A zero scale cannot be inverted and would put the whole context into an error state, after
  // which it draws nothing more.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // The path keeps its shape after the restore, and a later stroke uses the unscaled pen, so the
  // outline is equally wide all round.
  cairo_restore(cr);
}

// The stroke is centred on the path, so half of width covers the fill's edge and half lies outside
// it.
void fillStroke(cairo_t* cr, const Rgb& fill, const Rgb& line, double width, double alpha) {
  setColor(cr, fill, alpha);
  if (width > 0) {
    cairo_fill_preserve(cr);
    setColor(cr, line, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  } else {
    cairo_fill(cr);
  }
}

// The outline is a wider line drawn underneath: thick = 10 with lineW = 2 strokes 14 and then 10
// over it, leaving 2 visible on each side. The path is preserved between the two strokes.
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double thick, const Rgb& fill, const Rgb& line,
          double lineW, double alpha) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  if (lineW > 0) {
    setColor(cr, line, alpha);
    cairo_set_line_width(cr, thick + 2 * lineW);
    cairo_stroke_preserve(cr);
  }
  setColor(cr, fill, alpha);
  cairo_set_line_width(cr, thick);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Alternates r0 and r1 over 2 * points corners, starting straight up when rot is 0. Five points
// give ten corners 36 degrees apart.
void starPath(cairo_t* cr, double cx, double cy, double r0, double r1, int points, double rot) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    double a = rot - M_PI / 2 + i * M_PI / points;
    double r = (i % 2) ? r1 : r0;
    double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

namespace {
struct FontSet {
  FT_Library lib = nullptr;
  cairo_font_face_t* faces[4] = {};
  FontSet() {
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("freetype init");
  }
  ~FontSet() {
    for (auto* f : faces)
      if (f) cairo_font_face_destroy(f);
    // The FT_Face objects are owned by their cairo faces (released through the user-data hook).
  }
  // Loads a face on first use and keeps it. The file list is indexed by the enum's value, so its
  // order must match Font.
  cairo_font_face_t* get(Font f) {
    auto i = static_cast<int>(f);
    if (faces[i]) return faces[i];
    static const char* files[] = {CONTENTGEN_FONT_DIR "/dejavu/DejaVuSans.ttf",
                                  CONTENTGEN_FONT_DIR "/dejavu/DejaVuSans-Bold.ttf",
                                  CONTENTGEN_FONT_DIR "/dejavu/DejaVuSansMono-Bold.ttf",
                                  CONTENTGEN_FONT_DIR "/dotgothic16/DotGothic16-Regular.ttf"};
    FT_Face face = nullptr;
    if (FT_New_Face(lib, files[i], 0, &face)) throw std::runtime_error(std::string("cannot load font ") + files[i]);
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    static cairo_user_data_key_t key;
    // cairo may hold the face longer than this set does, so the FreeType face is released only
    // when cairo drops its last reference.
    cairo_font_face_set_user_data(cf, &key, face, [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
    faces[i] = cf;
    return cf;
  }
};
FontSet& fonts() {
  // FreeType libraries and faces must not be used from several threads at once without locking, so
  // each thread loads its own.
  thread_local FontSet set;
  return set;
}
}  // namespace

// With hinting off, glyph shapes and advances scale evenly with size instead of snapping to
// pixels. The font stays set on cr, so textWidth and outlinedText wrap this call in save and
// restore.
void useFont(cairo_t* cr, Font f, double size) {
  cairo_set_font_face(cr, fonts().get(f));
  cairo_set_font_size(cr, size);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

double textWidth(cairo_t* cr, const std::string& text, double size, Font f) {
  cairo_save(cr);
  useFont(cr, f, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_restore(cr);
  // The advance, unlike the ink width, counts side bearings and trailing spaces.
  return e.x_advance;
}

void outlinedText(cairo_t* cr, const std::string& text, double x, double y, double size, Font f, const Rgb& fill,
                  const Rgb& line, double lineW, bool centre, double alpha) {
  cairo_save(cr);
  useFont(cr, f, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  double px = x, py = y;
  if (centre) {
    // Centres the ink, not the advance box. For x = 100, x_bearing = 2 and width = 40, px is 78
    // and the ink covers 80 to 120. Vertically the baseline therefore shifts with the letters
    // used.
    px = x - e.x_bearing - e.width / 2;
    py = y - e.y_bearing - e.height / 2;
  }
  cairo_move_to(cr, px, py);
  cairo_text_path(cr, text.c_str());
  fillStroke(cr, fill, line, 0, alpha);
  // The second fill covers the inner half of the stroke, so letters keep their weight and lineW /
  // 2 shows outside them. Each paint consumes the path, so it is rebuilt from the same start
  // point.
  if (lineW > 0) {
    cairo_move_to(cr, px, py);
    cairo_text_path(cr, text.c_str());
    setColor(cr, line, alpha);
    cairo_set_line_width(cr, lineW);
    cairo_stroke(cr);
    cairo_move_to(cr, px, py);
    cairo_text_path(cr, text.c_str());
    setColor(cr, fill, alpha);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

Surface mirrored(cairo_surface_t* s) {
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  Surface out = newSurface(w, h);
  cairo_t* cr = cairo_create(out.get());
  // Together with the negative scale this maps x to w - x, so column 0 lands in column w - 1.
  cairo_translate(cr, w, 0);
  cairo_scale(cr, -1, 1);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_destroy(cr);
  return out;
}

Surface scaledNearest(cairo_surface_t* s, int w, int h) {
  int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
  Surface out = newSurface(w, h);
  cairo_t* cr = cairo_create(out.get());
  cairo_scale(cr, static_cast<double>(w) / sw, static_cast<double>(h) / sh);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_destroy(cr);
  return out;
}

bool opaqueBox(cairo_surface_t* s, Box& box) {
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  // Starts inside out, so the first visible pixel sets all four sides. The far sides are
  // exclusive: a lone pixel at (3, 4) gives {3, 4, 4, 5}. With no visible pixel the box stays
  // inside out and must not be used.
  box = {w, h, 0, 0};
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x)
      if (row[x] >> 24) {
        box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x + 1);
        box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y + 1);
      }
  }
  return box.x1 > box.x0;
}

void drawFitted(cairo_t* cr, cairo_surface_t* art, double x, double y, double w, double h, double margin, bool pixel) {
  Box b;
  if (!opaqueBox(art, b)) return;
  const double room = std::min((w - 2 * margin) / b.w(), (h - 2 * margin) / b.h());
  double s = std::min(1.0, room);
  // Pixel art may also grow. Room for 3.4 times gives 3, and room for 0.4 gives 1 / ceil(2.5) =
  // 1/3. The box must be larger than its two margins.
  if (pixel) s = room >= 1 ? std::floor(room) : 1.0 / std::ceil(1 / room);
  // Whole-pixel positions keep hard edges from falling between pixels.
  const double dx = std::round(x + (w - b.w() * s) / 2), dy = std::round(y + (h - b.h() * s) / 2);
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_translate(cr, dx, dy);
  cairo_scale(cr, s, s);
  // Shifts the art so that its visible box, not its canvas, starts at the origin.
  cairo_set_source_surface(cr, art, -b.x0, -b.y0);
  cairo_pattern_set_filter(cairo_get_source(cr), pixel ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo_rectangle(cr, 0, 0, b.w(), b.h());
  cairo_fill(cr);
  cairo_restore(cr);
}

// Draws each frame once just to measure it, and joins the boxes into one, so that a single
// placement suits them all.
Placement fitFrames(int n, int w, int h, double margin, const std::function<void(cairo_t*, int)>& draw) {
  Box all{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
  for (int i = 0; i < n; ++i) {
    // Three canvases across and down: room for art that strays past the one it was drawn for.
    Image scratch(3 * w, 3 * h);
    cairo_translate(scratch.c(), w, h);
    draw(scratch.c(), i);
    Box b;
    if (!opaqueBox(scratch.surface.get(), b)) continue;
    // Taking off w and h undoes the shift to the middle canvas, so art that strays left or up gets
    // negative coordinates.
    all.x0 = std::min(all.x0, b.x0 - w), all.y0 = std::min(all.y0, b.y0 - h);
    all.x1 = std::max(all.x1, b.x1 - w), all.y1 = std::max(all.y1, b.y1 - h);
  }
  Placement p;
  // Nothing visible in any frame: the default placement changes nothing.
  if (all.x1 <= all.x0) return p;
  p.scale = std::min({1.0, (w - 2 * margin) / all.w(), (h - 2 * margin) / all.h()});
  p.dx = (w - all.w() * p.scale) / 2 - all.x0 * p.scale;
  // For a 100 by 100 canvas, margin 5 and art over x -10 to 110 and y 20 to 100, scale is 90 / 120
  // = 0.75, dx = 5 + 7.5 = 12.5 and dy = 95 - 75 = 20. The art then spans x 5 to 95 and stands at
  // y = 95.
  p.dy = h - margin - all.y1 * p.scale;
  return p;
}

}  // namespace cg
