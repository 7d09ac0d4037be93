// Notes and receptors, icons, the bitmap font, menus, titles, countdown, ratings, dialogue boxes, pause art.
#include <cmath>
#include <functional>

#include "Atlas.h"
#include "Characters.h"
#include "Jobs.h"

namespace cg {

namespace {

const Rgb INK = Rgb::hex(0x14101e);
// The lane number, 0 to 3, indexes all five tables here, in the order left, down, up, right.
// Reordering one means reordering them all.
const Rgb LANE[4] = {Rgb::hex(0xc24b99), Rgb::hex(0x00c8ff), Rgb::hex(0x12d905), Rgb::hex(0xf9393f)};
const char* LANE_NAME[4] = {"purple", "blue", "green", "red"};
const char* DIR_LOWER[4] = {"left", "down", "up", "right"};
const char* DIR_UPPER[4] = {"LEFT", "DOWN", "UP", "RIGHT"};
// Cairo's y axis points down, so positive angles turn clockwise: 90 points the arrow right and -90
// left.
const double DIR_ANGLE[4] = {-90, 180, 0, 90};  // rotation of an up-pointing arrow

// An arrow pointing up inside a box of the given size, rotated to its lane.
void arrowPath(cairo_t* cr, double cx, double cy, double size, int dir) {
  // Save and restore undo the move and the rotation but keep the path, so the caller strokes it
  // with an unrotated pen. The path is added to whatever is already there, so earlier shapes must
  // have been filled or stroked first. For size 160 the tip lies 68.8 px from the centre.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, DIR_ANGLE[dir] * M_PI / 180);
  const double s = size / 2;
  cairo_move_to(cr, 0, -0.86 * s);
  cairo_line_to(cr, 0.84 * s, 0.02 * s);
  cairo_line_to(cr, 0.36 * s, 0.02 * s);
  cairo_line_to(cr, 0.36 * s, 0.8 * s);
  cairo_line_to(cr, -0.36 * s, 0.8 * s);
  cairo_line_to(cr, -0.36 * s, 0.02 * s);
  cairo_line_to(cr, -0.84 * s, 0.02 * s);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// Layers go from back to front: the glow, the ink outline, the fill, then the highlight. The glow
// ignores alpha and is skipped at 0.
void drawArrow(cairo_t* cr, double cx, double cy, double size, int dir, const Rgb& fill, double alpha = 1,
               double glow = 0) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (glow > 0) {
    arrowPath(cr, cx, cy, size * 1.12, dir);
    setColor(cr, fill.lighter(0.6), 0.45 * glow);
    cairo_set_line_width(cr, size * 0.12);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  arrowPath(cr, cx, cy, size, dir);
  setColor(cr, INK, alpha);
  cairo_set_line_width(cr, size * 0.1);
  // The stroke straddles the edge and the fill then covers its inner half. At size 142 the pen is
  // 14.2 px wide and about 7 px of ink remains outside.
  cairo_stroke_preserve(cr);
  setColor(cr, fill, alpha);
  cairo_fill(cr);
  // A highlight on the upper part reads as a glossy arrow.
  arrowPath(cr, cx, cy, size * 0.62, dir);
  setColor(cr, fill.lighter(0.45), alpha * 0.7);
  cairo_set_line_width(cr, size * 0.04);
  cairo_stroke(cr);
}

void notes(Sink& sink) {
  Atlas a;
  // Without trimming, each frame keeps its full canvas, so the 160 px width of the first arrow is
  // what gets stored.
  a.noTrim();
  // The first frame is an arrow 160 wide: the game sizes notes and receptors from it.
  for (int l = 0; l < 4; ++l)
    a.addSeq(std::string(LANE_NAME[l]) + "0", 1, 160, 160,
             [&](Image& img, int) { drawArrow(img.c(), 80, 80, 142, l, LANE[l]); });
  // The end pieces are listed whole, in lane order, because unlike the hold pieces their names
  // follow no single pattern that could be built from LANE_NAME.
  const char* END[4] = {"pruple end hold", "blue hold end", "green hold end", "red hold end"};
  for (int l = 0; l < 4; ++l) {
    // The bars run the full height with no ink across the top or bottom, so stacked copies join
    // into one unbroken trail. Ink 32 px wide under 22 px of colour leaves a 5 px edge on either
    // side.
    a.addSeq(std::string(LANE_NAME[l]) + " hold piece", 1, 50, 43, [&](Image& img, int) {
      cairo_t* cr = img.c();
      cairo_rectangle(cr, 9, 0, 32, 43);
      setColor(cr, INK);
      cairo_fill(cr);
      cairo_rectangle(cr, 14, 0, 22, 43);
      setColor(cr, LANE[l]);
      cairo_fill(cr);
      cairo_rectangle(cr, 19, 0, 6, 43);
      setColor(cr, LANE[l].lighter(0.5));
      cairo_fill(cr);
    });
    a.addSeq(END[l], 1, 50, 64, [&](Image& img, int) {
      cairo_t* cr = img.c();
      cairo_move_to(cr, 9, 0);
      cairo_line_to(cr, 41, 0);
      cairo_line_to(cr, 41, 44);
      // From 0 to pi the arc passes through the downward direction, giving a round cap that ends
      // at y 60. The inner arc has radius 11 and ends at 55, which keeps the same 5 px of ink. The
      // x positions match the hold piece, so the two meet without a step.
      cairo_arc(cr, 25, 44, 16, 0, M_PI);
      cairo_close_path(cr);
      setColor(cr, INK);
      cairo_fill(cr);
      cairo_move_to(cr, 14, 0);
      cairo_line_to(cr, 36, 0);
      cairo_line_to(cr, 36, 44);
      cairo_arc(cr, 25, 44, 11, 0, M_PI);
      cairo_close_path(cr);
      setColor(cr, LANE[l]);
      cairo_fill(cr);
      cairo_rectangle(cr, 19, 0, 6, 40);
      setColor(cr, LANE[l].lighter(0.5));
      cairo_fill(cr);
    });
  }
  const Rgb grey = Rgb::hex(0x87a3ad);
  for (int l = 0; l < 4; ++l) {
    a.addSeq(std::string("arrow") + DIR_UPPER[l], 1, 160, 160,
             [&](Image& img, int) { drawArrow(img.c(), 80, 80, 142, l, grey); });
    // The pressed arrow starts at 0.86 of the resting size, about 122 px, and grows back to 0.92
    // over four frames.
    a.addSeq(std::string(DIR_LOWER[l]) + " press", 4, 160, 160, [&](Image& img, int i) {
      drawArrow(img.c(), 80, 80, 142 * (0.86 + 0.02 * i), l, LANE[l].mix(grey, 0.55).darker(0.15));
    });
    // On frame 0 the glow arrow is 136 × 1.12, about 152 px; its tip and half its pen reach about
    // 74 px from the centre, inside the 80 available. Size, brightness and glow then all fall
    // frame by frame.
    a.addSeq(std::string(DIR_LOWER[l]) + " confirm", 4, 160, 160, [&](Image& img, int i) {
      // A confirm is the receptor's size with a glow around it, all inside its 160 px frame.
      drawArrow(img.c(), 80, 80, 136 * (1.0 - 0.015 * i), l, LANE[l].lighter(0.3 - 0.08 * i), 1, 1.0 - 0.2 * i);
    });
  }
  a.write(sink, "assets/shared/images/NOTE_assets");
}

// Pixel arrows are cut by hand from a mask, so every cell is crisp at 17 px.
void pixelArrow(cairo_t* cr, int ox, int oy, int cell, int dir, const Rgb& fill, const Rgb& line) {
  // The centre of the cell's pixel grid: 8 for a 17 px cell, so pixels 0 to 16 map to -1 to 1. An
  // odd cell size gives the arrow a true middle column.
  const double c = (cell - 1) / 2.0;
  auto inside = [&](double x, double y) {  // arrow pointing up in unit space
    x = (x - c) / c, y = (y - c) / c;
    // The head is a triangle with its tip at -0.8, and its half-width grows one for one with y, up
    // to 0.85. The shaft below has a half-width of 0.36. In a 17 px cell that makes the shaft five
    // pixels wide, columns 6 to 10.
    if (y < 0.05) return std::fabs(x) <= 0.85 * (y + 0.8) / 0.85 && y >= -0.8;
    return std::fabs(x) <= 0.36 && y <= 0.8;
  };
  for (int py = 0; py < cell; ++py)
    for (int px = 0; px < cell; ++px) {
      // Rotate the sample point back into the up-pointing frame.
      double x = px, y = py, u = x, v = y;
      // Maps the screen pixel to the place it would have in an upward arrow. For the left arrow, x
      // becomes the distance from the tip, so the leftmost pixels sample the tip. Direction 2
      // already points up and needs no change.
      if (dir == 0)
        u = cell - 1 - y, v = x;  // left
      else if (dir == 1)
        u = cell - 1 - x, v = cell - 1 - y;  // down
      else if (dir == 3)
        u = y, v = cell - 1 - x;  // right
      const bool in = inside(u, v);
      bool edge = false;
      // A pixel outside the arrow becomes outline if one of its four direct neighbours is inside.
      // Diagonal neighbours do not count, so the line is one pixel thin and its corners stay open.
      if (!in) {
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
          double uu = u, vv = v;
          int nx = px + dx[k], ny = py + dy[k];
          // Neighbours beyond the cell are ignored, so no arrow affects the next cell on the
          // sheet.
          if (nx < 0 || ny < 0 || nx >= cell || ny >= cell) continue;
          // Here x and y serve as scratch values for the neighbour, which gets the same rotation
          // as the pixel itself. That pixel's own result is already stored in in.
          x = nx, y = ny, uu = x, vv = y;
          if (dir == 0)
            uu = cell - 1 - y, vv = x;
          else if (dir == 1)
            uu = cell - 1 - x, vv = cell - 1 - y;
          else if (dir == 3)
            uu = y, vv = cell - 1 - x;
          if (inside(uu, vv)) edge = true;
        }
      }
      if (!in && !edge) continue;
      // A 1 × 1 rectangle on whole coordinates covers exactly one pixel, so the edges are hard
      // without switching on pixel mode.
      cairo_rectangle(cr, ox + px, oy + py, 1, 1);
      setColor(cr, in ? fill : line);
      cairo_fill(cr);
    }
}

void pixelNotes(Sink& sink) {
  // Four lanes across and five looks down, in cells of 17 px: 4 × 17 = 68 and 5 × 17 = 85.
  Image sheet(68, 85);
  const Rgb grey = Rgb::hex(0x87a3ad), dark = Rgb::hex(0x14101e);
  for (int row = 0; row < 5; ++row)
    for (int l = 0; l < 4; ++l) {
      // The row selects the look: the grey receptor, the plain note, the pressed arrow, then two
      // lighter tints of the lane colour.
      Rgb f = row == 0   ? grey
              : row == 1 ? LANE[l]
              : row == 2 ? LANE[l].mix(grey, 0.55)
              : row == 3 ? LANE[l].lighter(0.45)
                         : LANE[l].lighter(0.2);
      // Pressed arrows are a size smaller, centred in their cell.
      const int inset = row == 2 ? 1 : 0;
      // An inset of 1 on both sides leaves 15 px, which is still odd, so the smaller arrow stays
      // symmetrical and centred.
      pixelArrow(sheet.c(), l * 17 + inset, row * 17 + inset, 17 - 2 * inset, l, f, dark);
    }
  // The sheet is encoded once and stored under two paths, so both copies are always identical.
  const std::string png = pngBytes(sheet.surface.get());
  sink.add("assets/images/weeb/pixelUI/arrows-pixels.png", png);
  sink.add("assets/week6/images/weeb/pixelUI/arrows-pixels.png", png);

  // Four strips, each 7 px wide: the upper six rows hold the trail piece and the lower six its
  // end.
  Image ends(28, 12);
  cairo_t* cr = ends.c();
  for (int l = 0; l < 4; ++l) {
    const int x = l * 7;
    cairo_rectangle(cr, x + 1, 0, 5, 6);
    setColor(cr, dark);
    cairo_fill(cr);
    cairo_rectangle(cr, x + 2, 0, 3, 6);
    setColor(cr, LANE[l]);
    cairo_fill(cr);
    cairo_rectangle(cr, x + 1, 6, 5, 5);
    setColor(cr, dark);
    cairo_fill(cr);
    // This still paints with the dark colour set above, as the single pixel further down reuses
    // the lane colour. Together they step the cap inward so that it looks rounded.
    cairo_rectangle(cr, x + 2, 11, 3, 1);
    cairo_fill(cr);
    cairo_rectangle(cr, x + 2, 6, 3, 4);
    setColor(cr, LANE[l]);
    cairo_fill(cr);
    cairo_rectangle(cr, x + 3, 10, 1, 1);
    cairo_fill(cr);
  }
  sink.add("assets/week6/images/weeb/pixelUI/arrowEnds.png", pngBytes(ends.surface.get()));
}

void iconGrid(Sink& sink) {
  Image img(1500, 450);
  // The position in this list is the icon's number on the sheet, so new entries belong at the end:
  // inserting one would shift all the icons after it.
  const char* cells[26] = {"bf",
                           "bf",
                           "spooky",
                           "spooky",
                           "pico",
                           "pico",
                           "mom",
                           "mom",
                           "tankman",
                           "tankman",
                           "face",
                           "face",
                           "dad",
                           "dad",
                           "bf-old",
                           "bf-old",
                           "gf",
                           "parents-christmas",
                           "parents-christmas",
                           "monster",
                           "monster",
                           "bf-pixel",
                           "senpai",
                           "spirit",
                           "tovrin",
                           "tovrin"};
  // Runs parallel to cells and marks the losing face of a pair. Characters listed once, such as gf
  // and senpai, have just the normal face.
  const bool losing[26] = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1};
  // Ten icons per row: number 18 lands in column 8, row 1, at x 1200 and y 150. The loop limit and
  // both array sizes have to change together.
  for (int i = 0; i < 26; ++i) drawIcon(img.c(), cells[i], (i % 10) * 150, (i / 10) * 150, 150, losing[i]);
  sink.add("assets/images/iconGrid.png", pngBytes(img.surface.get()));
}

// Text drawn on its own image, sized to fit.
Surface textImage(const std::string& text, double size, Font font, const Rgb& fill, const Rgb& line, double lw,
                  double pad = 0) {
  // The tiny image exists to provide a context for measuring; nothing is drawn on it. The real
  // canvas can be created only once the size of the ink is known.
  Image probe(4, 4);
  cairo_save(probe.c());
  useFont(probe.c(), font, size);
  cairo_text_extents_t e;
  cairo_text_extents(probe.c(), text.c_str(), &e);
  cairo_restore(probe.c());
  // Room for the outline and the padding on both sides, plus 4 px of slack for rounding. With lw
  // 16 and pad 8 the canvas is 52 px wider than the ink.
  const int w = static_cast<int>(std::ceil(e.width + lw * 2 + pad * 2 + 4));
  const int h = static_cast<int>(std::ceil(e.height + lw * 2 + pad * 2 + 4));
  Image img(w, h);
  outlinedText(img.c(), text, w / 2.0, h / 2.0, size, font, fill, line, lw);
  // The surface is moved out of a local image that is about to end. A member is not moved
  // implicitly on return, so the explicit move is needed.
  return std::move(img.surface);
}

void addTextPng(Sink& sink, const std::string& path, const std::string& text, double size, const Rgb& fill,
                double lw = 10, Font font = Font::SansBold) {
  Surface s = textImage(text, size, font, fill, INK, lw, 8);
  sink.add(path, pngBytes(s.get()));
}

void ratings(Sink& sink) {
  struct R {
    const char* key;
    const char* text;
    std::uint32_t color;
  };
  const R rs[] = {{"sick", "SICK!!", 0x3cf0ff}, {"good", "GOOD!", 0x6cf542}, {"bad", "BAD", 0xffa53b},
                  {"shit", "SHIT", 0xa0704a},   {"miss", "MISS", 0xff4d5e},  {"combo", "COMBO", 0xffffff}};
  for (const auto& r : rs) {
    // Ratings about 400 wide: big italic-ish words.
    Image img(400, 150);
    cairo_t* cr = img.c();
    outlinedText(cr, r.text, 200, 75, std::string(r.key) == "combo" ? 80 : 96, Font::SansBold, Rgb::hex(r.color), INK,
                 14);
    sink.add(std::string("assets/shared/images/") + r.key + ".png", pngBytes(img.surface.get()));
    // Pixel ratings, drawn small without smoothing.
    Image px(62, 20);
    pixelMode(px.c());
    cairo_font_options_t* fo = cairo_font_options_create();
    // Glyph smoothing is a font setting, separate from shape smoothing, so it is switched off as
    // well. Cairo copies the options when they are set, which is why they can be destroyed right
    // away.
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
    useFont(px.c(), Font::Pixel, 16);
    cairo_set_font_options(px.c(), fo);
    cairo_font_options_destroy(fo);
    cairo_text_extents_t e;
    cairo_text_extents(px.c(), r.text, &e);
    // Centres the visible ink and not the advance box. Ink 40 wide with a bearing of 1 starts at
    // 31 - 20 - 1 = 10 and covers 11 to 51, whose middle is 31. The y bearing is negative for ink
    // above the baseline, so subtracting it moves the baseline down.
    cairo_move_to(px.c(), 31 - e.width / 2 - e.x_bearing, 10 - e.height / 2 - e.y_bearing);
    cairo_text_path(px.c(), r.text);
    setColor(px.c(), Rgb::hex(r.color));
    cairo_fill(px.c());
    // The outline has to come after the fill, because it is made from the pixels already on the
    // surface.
    pixelOutline(px.surface.get(), INK);
    sink.add(std::string("assets/images/weeb/pixelUI/") + r.key + "-pixel.png", pngBytes(px.surface.get()));
  }
  // All ten digits share one canvas size and centre, so a number keeps its spacing while its
  // digits change.
  for (int d = 0; d < 10; ++d) {
    Image img(90, 110);
    outlinedText(img.c(), std::to_string(d), 45, 55, 96, Font::SansBold, Rgb::hex(0xfff4c2), INK, 12);
    sink.add("assets/shared/images/num" + std::to_string(d) + ".png", pngBytes(img.surface.get()));
    Image px(12, 14);
    pixelMode(px.c());
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
    useFont(px.c(), Font::Pixel, 14);
    cairo_set_font_options(px.c(), fo);
    cairo_font_options_destroy(fo);
    cairo_text_extents_t e;
    const std::string t = std::to_string(d);
    cairo_text_extents(px.c(), t.c_str(), &e);
    cairo_move_to(px.c(), 6 - e.width / 2 - e.x_bearing, 7 - e.height / 2 - e.y_bearing);
    cairo_text_path(px.c(), t.c_str());
    setColor(px.c(), Rgb::hex(0xfff4c2));
    cairo_fill(px.c());
    pixelOutline(px.surface.get(), INK);
    sink.add("assets/images/weeb/pixelUI/num" + std::to_string(d) + "-pixel.png", pngBytes(px.surface.get()));
  }
}

// Follows the same steps as the pixel ratings, on a canvas chosen by the caller. Unlike textImage
// it does not grow to fit, so text wider than w is cut at the edges.
void pixelText(Sink& sink, const std::string& path, const std::string& text, int w, int h, const Rgb& color,
               double size) {
  Image px(w, h);
  pixelMode(px.c());
  useFont(px.c(), Font::Pixel, size);
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(px.c(), fo);
  cairo_font_options_destroy(fo);
  cairo_text_extents_t e;
  cairo_text_extents(px.c(), text.c_str(), &e);
  cairo_move_to(px.c(), w / 2.0 - e.width / 2 - e.x_bearing, h / 2.0 - e.height / 2 - e.y_bearing);
  cairo_text_path(px.c(), text.c_str());
  setColor(px.c(), color);
  cairo_fill(px.c());
  pixelOutline(px.surface.get(), INK);
  sink.add(path, pngBytes(px.surface.get()));
}

void countdown(Sink& sink) {
  addTextPng(sink, "assets/images/ready.png", "READY?", 150, Rgb::hex(0x7dfcff), 16);
  addTextPng(sink, "assets/images/set.png", "SET", 150, Rgb::hex(0xfff45c), 16);
  addTextPng(sink, "assets/images/go.png", "GO!", 170, Rgb::hex(0xff5ca8), 18);
  pixelText(sink, "assets/images/weeb/pixelUI/ready-pixel.png", "READY?", 70, 24, Rgb::hex(0x7dfcff), 18);
  pixelText(sink, "assets/images/weeb/pixelUI/set-pixel.png", "SET", 44, 24, Rgb::hex(0xfff45c), 18);
  // The GO! picture is stored under the name date-pixel, unlike the smooth version, which is
  // called go.
  pixelText(sink, "assets/images/weeb/pixelUI/date-pixel.png", "GO!", 44, 24, Rgb::hex(0xff5ca8), 18);
}

// ------------------------------------------------------------------ bitmap font

void alphabet(Sink& sink) {
  Atlas a;
  a.noTrim();
  a.addSeq("space", 2, 36, 60, [](Image&, int) {});  // frame 0: symbols without a glyph show it
  // Plain glyphs: as wide as their advance or their ink, whichever is more, with the ink centred.
  auto glyph = [&](const std::string& prefix, const std::string& ch, int canvasH, double baseline, double size) {
    // Measures the character first, since the frame's width follows from it. Height and baseline
    // come from the caller, so letters of one group stand on a common line.
    Image probe(4, 4);
    useFont(probe.c(), Font::SansBold, size);
    cairo_text_extents_t e;
    cairo_text_extents(probe.c(), ch.c_str(), &e);
    // For an advance of 30 and ink of 34 the width is max(30, 38) + 8 = 46. Taking the larger
    // value keeps glyphs with wide ink from being cut.
    const int w = static_cast<int>(std::ceil(std::max(e.x_advance, e.width + 4) + 8));
    // The second frame moves 1 px right and 1 px up, which makes the text jitter. The callback
    // refers to locals of this lambda, so it must not be kept after addSeq returns; a lazy
    // sequence would need them captured by value.
    a.addSeq(prefix, 2, w, canvasH, [&](Image& img, int i) {
      cairo_t* cr = img.c();
      useFont(cr, Font::SansBold, size);
      const double x = w / 2.0 - e.x_bearing - e.width / 2 + (i ? 1 : 0), y = baseline + (i ? -1 : 0);
      cairo_move_to(cr, x, y);
      cairo_text_path(cr, ch.c_str());
      setColor(cr, INK);
      cairo_fill(cr);
    });
  };
  for (char c = 'a'; c <= 'z'; ++c) glyph(std::string(1, c) + " lowercase", std::string(1, c), 70, 54, 56);
  for (char c = 'A'; c <= 'Z'; ++c) glyph(std::string(1, c) + " capital", std::string(1, c), 70, 54, 56);
  // Bold capitals set menu rows, which start 90 px in and run to the screen's edge: a replay row of the
  // longest song name ("replay-Winter Horrorland- NORMAL INVALID", 35 letters and four 40 px gaps) must
  // fit in 1280 px, so the face is condensed and each glyph is only as wide as its ink and outline.
  for (char c = 'A'; c <= 'Z'; ++c) {
    const std::string ch(1, c);
    const double size = 48, squeeze = 0.58, line = 6.5;
    Image probe(4, 4);
    useFont(probe.c(), Font::SansBold, size);
    cairo_text_extents_t e;
    cairo_text_extents(probe.c(), ch.c_str(), &e);
    // For ink 40 px wide this gives 40 × 0.58 + 6.5 + 3 = 32.7, rounded up to 33.
    const int w = static_cast<int>(std::ceil(e.width * squeeze + line + 3));
    a.addSeq(ch + " bold", 2, w, 60, [&](Image& img, int i) {
      cairo_t* cr = img.c();
      cairo_save(cr);
      cairo_translate(cr, w / 2.0, 45 + (i ? -1 : 0));
      // Squeezes just the horizontal direction, and just while the glyph path is built, with the
      // origin at the middle of the frame.
      cairo_scale(cr, squeeze, 1);
      useFont(cr, Font::SansBold, size);
      cairo_move_to(cr, -e.x_bearing - e.width / 2, 0);
      cairo_text_path(cr, ch.c_str());
      // The scale is undone before stroking. Otherwise the pen would be squeezed too, and upright
      // outlines would come out thinner than level ones.
      cairo_restore(cr);
      setColor(cr, INK);
      cairo_set_line_width(cr, line);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke_preserve(cr);
      setColor(cr, Rgb{1, 1, 1});
      cairo_fill(cr);
    });
  }
  for (char c = '0'; c <= '9'; ++c) glyph(std::string(1, c), std::string(1, c), 62, 48, 52);
  // Each pair holds the sequence name and the character to draw. The period and the underscore are
  // missing because they get canvases of their own below.
  const std::pair<const char*, const char*> syms[] = {{"exclamation point", "!"},
                                                      {"\"", "\""},
                                                      {"#", "#"},
                                                      {"$", "$"},
                                                      {"%", "%"},
                                                      {"&", "&"},
                                                      {"apostraphie", "'"},
                                                      {"(", "("},
                                                      {")", ")"},
                                                      {"+", "+"},
                                                      {"-", "-"},
                                                      {"question mark", "?"},
                                                      {"@", "@"},
                                                      {"^", "^"}};
  for (const auto& [name, ch] : syms) glyph(name, ch, 62, 48, 52);
  // These two are moved 50 px down by the text, so their canvases hold just the mark.
  a.addSeq("period", 2, 16, 16, [](Image& img, int i) {
    ellipse(img.c(), 8, 8 - i, 6, 6);
    setColor(img.c(), INK);
    cairo_fill(img.c());
  });
  a.addSeq("_", 2, 40, 10, [](Image& img, int i) {
    cairo_rectangle(img.c(), 2, 2 + i, 36, 6);
    setColor(img.c(), INK);
    cairo_fill(img.c());
  });
  a.write(sink, "assets/images/alphabet");
}

// ------------------------------------------------------------------ menus and titles

void logo(Sink& sink, const std::string& key, const std::string& top, const std::string& bottom) {
  Atlas a;
  // The title screen puts this sprite at (-150, -100): the art sits that far in (and 20 px more), so the
  // whole logo stands on screen at the top left, clear of the dancer on the right.
  a.addSeq("logo bumpin", 8, 800, 480, [&](Image& img, int i) {
    cairo_t* cr = img.c();
    // The bump is 1.06 on frame 0 and eases to exactly 1 on frame 7. The square makes it drop
    // quickly at first: frame 3 is already at about 1.02.
    const double bump = 1 + 0.06 * std::pow(1 - i / 7.0, 2);
    // The origin moves to the middle of the logo before scaling and tilting, so the bump swells
    // from the centre. With the sprite at (-150, -100) that middle is at (325, 180) on screen.
    cairo_translate(cr, 475, 280);
    cairo_scale(cr, 0.8 * bump, 0.8 * bump);
    cairo_rotate(cr, -0.08);
    roundRect(cr, -330, -150, 660, 300, 60);
    fillStroke(cr, Rgb::hex(0x2b1d5e), INK, 14);
    for (int k = 0; k < 3; ++k) {
      starPath(cr, -280 + k * 280, -150 + (k % 2) * 300, 26, 11, 5, k);
      fillStroke(cr, Rgb::hex(0xffe14a), INK, 6);
    }
    outlinedText(cr, top, 0, -45, 150, Font::SansBold, Rgb::hex(0xffe14a), INK, 20);
    outlinedText(cr, bottom, 0, 85, 72, Font::SansBold, Rgb::hex(0x7dfcff), INK, 14);
  });
  a.write(sink, "assets/images/" + key);
}

void titleDancer(Sink& sink, const std::string& key, const std::string& prefix, const std::string& id) {
  Atlas a;
  // Drawn at 7% of the screen's height down: the dance stays whole above the bottom of the screen.
  auto dancer = [&](cairo_t* cr, int i) {
    // Frames 0 to 14 dance to one side, 15 to 29 to the other, and frame 30 repeats the last pose
    // of the second half.
    Pose p = i < 15 ? dancePose(i, 15, -1) : i < 30 ? dancePose(i - 15, 15, 1) : dancePose(14, 15, 1);
    // The beat accent falls on the first frame of each half.
    const double beat = (i == 0 || i == 15) ? 1 : 0;
    drawCharacter(cr, id, p, 320, 650, id.rfind("gf", 0) == 0 ? 600 : 560, false, false, beat);
  };
  // All 31 frames are measured by running the same routine that draws them later, which gives one
  // placement for the whole dance. The lazy callbacks refer to fit and dancer, which live until
  // the atlas is written.
  const Placement fit = fitFrames(31, 640, 660, 6, dancer);
  a.addSeqLazy(prefix, 31, 640, 660, [&](Image& img, int i) {
    fit.apply(img.c());
    dancer(img.c(), i);
  });
  a.write(sink, "assets/images/" + key);
}

void titleEnter(Sink& sink) {
  Atlas a;
  // Both sequences use the same untrimmed canvas, size and centre, so the text stays in place when
  // Enter is pressed and just its colour changes.
  a.noTrim();
  a.addSeq("Press Enter to Begin", 4, 1100, 110, [](Image& img, int i) {
    outlinedText(img.c(), "PRESS ENTER TO BEGIN", 550, 55, 72, Font::SansBold,
                 Rgb::hex(0x7dfcff).mix({1, 1, 1}, 0.15 * i), INK, 10);
  });
  a.addSeq("ENTER PRESSED", 4, 1100, 110, [](Image& img, int i) {
    outlinedText(img.c(), "PRESS ENTER TO BEGIN", 550, 55, 72, Font::SansBold,
                 i % 2 ? Rgb{1, 1, 1} : Rgb::hex(0xfff45c), INK, 10);
  });
  a.write(sink, "assets/images/titleEnter");
}

// The largest font size up to `size` at which text and its outline fit in maxW.
double fittedSize(const std::string& text, double size, Font font, double maxW, double lineW) {
  Image probe(4, 4);
  const double w = textWidth(probe.c(), text, size, font);
  // Text width grows in step with the font size but the outline does not, so the outline is taken
  // off the limit before scaling. If the text measures 1000 px at size 106 with a limit of 768 and
  // a line of 22, the result is 106 × 746 / 1000, about 79. The limit has to be larger than the
  // outline.
  return w + lineW <= maxW ? size : size * (maxW - lineW) / w;
}

void mainMenu(Sink& sink) {
  // Every frame on one canvas: the menu centres each item by the width of the atlas's first frame, so
  // any other width would put that item off centre. Labels are sized to fit inside it, outline and all.
  const int W = 800, H = 160;
  const double margin = 16;
  Atlas a;
  a.noTrim();
  const std::pair<const char*, const char*> items[] = {
      {"story mode", "STORY MODE"}, {"freeplay", "FREEPLAY"}, {"donate", "DONATE"}, {"options", "OPTIONS"}};
  for (const auto& [key, label] : items) {
    const std::string text = label;
    // The selected look is 9% larger with a 22 px glow: size the plain one so that the selected one fits.
    const double white = fittedSize(text, 106, Font::SansBold, W - 2 * margin, 22), basic = white / 1.1;
    // The resting label moves up by 2 px on the middle one of its three frames.
    a.addSeq(std::string(key) + " basic", 3, W, H, [&](Image& img, int i) {
      outlinedText(img.c(), text, W / 2.0, H / 2.0 + (i == 1 ? -2 : 0), basic, Font::SansBold, Rgb::hex(0xffb52e), INK,
                   14);
    });
    a.addSeq(std::string(key) + " white", 3, W, H, [&](Image& img, int i) {
      cairo_t* cr = img.c();
      // The sizes are white - 2, white, white - 2. The pulse never goes above the size that was
      // fitted, so the glow stays on the canvas.
      const double size = white - 2 + 2 * (i % 2);
      // The wide tinted outline goes down first as the glow; the second pass covers its centre
      // with the same letters in a thin ink line.
      outlinedText(cr, text, W / 2.0, H / 2.0, size, Font::SansBold, {1, 1, 1}, Rgb::hex(0xffb52e).mix({1, 1, 1}, 0.3),
                   22);
      outlinedText(cr, text, W / 2.0, H / 2.0, size, Font::SansBold, {1, 1, 1}, INK, 6);
    });
  }
  a.write(sink, "assets/images/BPL_main_menu_assets");
}

// Story-menu sizes, from where the menu puts things: titles centred at y 480, the left arrow 10 px right
// of the first title, the difficulty 130 px right of the arrow and drawn 20 px (easy, hard) or 70 px
// (normal) left of its place, the right arrow 50 px past the difficulty sprite's width, which is the width
// of the atlas's first frame.
constexpr int WEEK_TITLE_W = 440, WEEK_TITLE_H = 90;
constexpr int DIFF_W = 165, DIFF_H = 60;  // easy and hard; normal is 100 px wider (its 50 px more offset)
constexpr int STORY_ARROW_W = 50, STORY_ARROW_H = 90;

void campaignUi(Sink& sink) {
  Atlas a;
  // The difficulties come first, easy leading: the sprite takes its width from frame 0.
  const std::pair<const char*, std::uint32_t> diffs[] = {{"EASY", 0x4cff60}, {"NORMAL", 0xffe84a}, {"HARD", 0xff4a5a}};
  // One font size serves all three words. Each pass can just lower it, so it ends at the size
  // where the tightest word fits and the labels look alike.
  double size = 72;
  for (const auto& [d, c] : diffs) {
    const int w = std::string(d) == "NORMAL" ? DIFF_W + 100 : DIFF_W;
    size = std::min(size, fittedSize(d, size, Font::SansBold, w - 16, 12));
  }
  for (const auto& [d, c] : diffs) {
    // This width has to match the one used for fitting above, or a word could overrun its frame.
    const int w = std::string(d) == "NORMAL" ? DIFF_W + 100 : DIFF_W;
    a.addSeq(d, 1, w, DIFF_H, [&](Image& img, int) {
      outlinedText(img.c(), d, w / 2.0, DIFF_H / 2.0, size, Font::SansBold, Rgb::hex(c), INK, 12);
    });
  }
  a.addSeq("lock", 1, 90, 110, [](Image& img, int) {
    cairo_t* cr = img.c();
    // With y pointing down, the arc from pi to 2 pi is the upper half of the circle. Its ends stop
    // at y 45, where the lock's body is painted over them. Ink 20 px wide under 10 px of grey
    // leaves a 5 px border.
    cairo_arc(cr, 45, 45, 26, M_PI, 2 * M_PI);
    setColor(cr, INK);
    cairo_set_line_width(cr, 20);
    cairo_stroke_preserve(cr);
    setColor(cr, Rgb::hex(0xc8c8d0));
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    roundRect(cr, 10, 45, 70, 58, 10);
    fillStroke(cr, Rgb::hex(0xffc83d), INK, 6);
    ellipse(cr, 45, 70, 8, 8);
    setColor(cr, INK);
    cairo_fill(cr);
  });
  for (int side = 0; side < 2; ++side) {
    // Directions 0 and 3 are the left and right entries of the lane tables.
    const int dir = side == 0 ? 0 : 3;
    const std::string s = side == 0 ? "left" : "right";
    const double cx = STORY_ARROW_W / 2.0, cy = STORY_ARROW_H / 2.0;
    a.addSeq("arrow " + s, 1, STORY_ARROW_W, STORY_ARROW_H, [&](Image& img, int) {
      drawArrow(img.c(), cx, cy, 42, dir, {1, 1, 1});
    });
    // The pushed arrow has the same centre and canvas but is 36 px instead of 42, so it seems to
    // sink in place.
    a.addSeq("arrow push " + s, 1, STORY_ARROW_W, STORY_ARROW_H,
             [&](Image& img, int) { drawArrow(img.c(), cx, cy, 36, dir, Rgb::hex(0xd0d0d8)); });
  }
  a.write(sink, "assets/images/campaign_menu_UI_assets");
}

void campaignCharacters(Sink& sink) {
  Atlas a;
  a.noTrim();  // one frame size for all: the figures are sized from frame 0
  struct C {
    const char* prefix;
    const char* id;
    bool hey;
  };
  const C cs[] = {{"BF idle dance white", "bf", false},
                  {"BF HEY!!", "bf", true},
                  {"GF Dancing Beat WHITE", "gf", false},
                  {"Dad idle dance BLACK LINE", "dad", false},
                  {"spooky dance idle BLACK LINES", "spooky", false},
                  {"Pico Idle Dance", "pico", false},
                  {"Mom Idle BLACK LINES", "mom", false},
                  {"Parent Christmas Idle", "parents-christmas", false},
                  {"SENPAI idle Black Lines", "senpai", false},
                  {"tovrin blacklines", "tovrin", false}};
  for (const auto& c : cs) {
    const std::string id = c.id;
    // The frame count also goes into poseOf and dancePose below as 4 or 8; all of them have to
    // agree for the move to come out whole.
    const int n = c.hey ? 4 : 8;
    // Takes c and id by value because the frames are added lazily and may be drawn after this pass
    // of the loop has ended.
    auto figure = [c, id](cairo_t* cr, int i) {
      Pose p = c.hey ? poseOf(Move::Hey, i, 4)
                     : (id.rfind("gf", 0) == 0 ? dancePose(i, 8, i < 4 ? -1 : 1) : poseOf(Move::Idle, i, 8));
      double h = id == "bf" || id == "pico" ? 300 : id == "spooky" ? 260 : id.rfind("gf", 0) == 0 ? 340 : 360;
      drawCharacter(cr, id, p, 200, 392, h, false);
    };
    const Placement fit = fitFrames(n, 400, 400, 6, figure);
    // The captures are copies for the same reason: fit and figure are locals of the loop body.
    // Capturing by reference here could leave them dangling by the time the atlas is written.
    a.addSeqLazy(c.prefix, n, 400, 400, [fit, figure](Image& img, int i) {
      fit.apply(img.c());
      figure(img.c(), i);
    });
  }
  a.write(sink, "assets/images/campaign_menu_UI_characters");
}

void menuBackgrounds(Sink& sink) {
  struct B {
    const char* key;
    std::uint32_t a, b;
  };
  for (const B& bg :
       {B{"menuBG", 0xffd34d, 0xff9a3c}, B{"menuBGBlue", 0x5fb8ff, 0x6a4cff}, B{"menuDesat", 0xf2f2f2, 0xcfcfcf}}) {
    Image img(1440, 810);
    cairo_t* cr = img.c();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 1440, 810);
    const Rgb c0 = Rgb::hex(bg.a), c1 = Rgb::hex(bg.b);
    cairo_pattern_add_color_stop_rgb(g, 0, c0.r, c0.g, c0.b);
    cairo_pattern_add_color_stop_rgb(g, 1, c1.r, c1.g, c1.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Soft rays and floating notes.
    for (int i = 0; i < 14; ++i) {
      cairo_move_to(cr, 720, 405);
      // Starting from the centre, the arc adds a straight edge and the path closes into a wedge.
      // Each covers half of its fourteenth of the circle, leaving equal gaps. The radius of 1200
      // exceeds the roughly 826 px to a corner, so the round ends are never seen.
      cairo_arc(cr, 720, 405, 1200, i * 2 * M_PI / 14, (i + 0.5) * 2 * M_PI / 14);
      cairo_close_path(cr);
      setColor(cr, {1, 1, 1}, 0.08);
      cairo_fill(cr);
    }
    for (int i = 0; i < 18; ++i) {
      double x = (i * 197) % 1440, y = (i * 331) % 810;
      drawArrow(cr, x, y, 60 + (i % 3) * 20, i % 4, c0.lighter(0.5), 0.25);
    }
    sink.add(std::string("assets/images/") + bg.key + ".png", pngBytes(img.surface.get()));
  }
  {
    Image img(1280, 720);
    cairo_t* cr = img.c();
    // Painted at 0.85 over an empty image, so the game can still be seen faintly through the pause
    // screen.
    setColor(cr, Rgb::hex(0x1a1440), 0.85);
    cairo_paint(cr);
    // Each stripe moves 720 px to the right as it falls, so the first ones must start far left of
    // the canvas to fill its lower left corner.
    for (int i = -20; i < 40; ++i) {
      cairo_move_to(cr, i * 60, 0);
      cairo_line_to(cr, i * 60 + 720, 720);
      setColor(cr, Rgb::hex(0x3a2f80), 0.5);
      cairo_set_line_width(cr, 18);
      cairo_stroke(cr);
    }
    outlinedText(cr, "PAUSED", 1000, 90, 90, Font::SansBold, Rgb::hex(0xfff45c), INK, 12);
    sink.add("assets/images/pauseAlt/pauseBG.png", pngBytes(img.surface.get()));
  }
  {
    Image img(600, 20);
    roundRect(img.c(), 1, 1, 598, 18, 6);
    fillStroke(img.c(), {1, 1, 1}, INK, 2);
    sink.add("assets/images/healthBar.png", pngBytes(img.surface.get()));
  }
  {
    Image img(500, 500);
    cairo_t* cr = img.c();
    ellipse(cr, 250, 230, 200, 200);
    fillStroke(cr, Rgb::hex(0x333a48), INK, 10);
    starPath(cr, 250, 215, 130, 55, 5);
    fillStroke(cr, Rgb::hex(0xffa024), INK, 8);
    outlinedText(cr, "PORTAL", 250, 455, 70, Font::SansBold, {1, 1, 1}, INK, 10);
    sink.add("assets/images/newgrounds_logo.png", pngBytes(img.surface.get()));
  }
  {
    Image img(900, 300);
    cairo_t* cr = img.c();
    roundRect(cr, 10, 10, 880, 280, 50);
    fillStroke(cr, Rgb::hex(0x1d2b5e), INK, 12);
    outlinedText(cr, "BREV", 450, 110, 130, Font::SansBold, Rgb::hex(0x7dfcff), INK, 14);
    outlinedText(cr, "ENGINE", 450, 225, 90, Font::SansBold, Rgb::hex(0xffe14a), INK, 12);
    sink.add("assets/images/BrevEngineLogo.png", pngBytes(img.surface.get()));
  }
  for (int w = 0; w < 2; ++w) {
    Image img(WEEK_TITLE_W, WEEK_TITLE_H);
    // Short titles keep the size of 70; one too wide for 440 - 24 = 416 px, outline included, is
    // reduced to fit.
    const std::string text = w == 0 ? "TUTORIAL" : "WEEK 1";
    outlinedText(img.c(), text, WEEK_TITLE_W / 2.0, WEEK_TITLE_H / 2.0,
                 fittedSize(text, 70, Font::SansBold, WEEK_TITLE_W - 24, 10), Font::SansBold, {1, 1, 1}, INK, 10);
    sink.add("assets/images/storymenu/week" + std::to_string(w) + ".png", pngBytes(img.surface.get()));
  }
  {
    Image img(600, 400);
    cairo_t* cr = img.c();
    roundRect(cr, 10, 10, 580, 380, 30);
    fillStroke(cr, Rgb::hex(0x2e1f3e), INK, 10);
    outlinedText(cr, "WEEK 5.4", 300, 150, 90, Font::SansBold, Rgb::hex(0xff7ab8), INK, 10);
    outlinedText(cr, "PROTOTYPE", 300, 270, 70, Font::SansBold, {1, 1, 1}, INK, 8);
    sink.add("assets/shared/images/week54prototype.png", pngBytes(img.surface.get()));
  }
}

// ------------------------------------------------------------------ dialogue

// A pixel box that grows open over its first frames and then holds. The game enlarges it ×5.4 from
// (-20, 45): the box stands in canvas rows 64-120, so on screen it runs from y 391 to 693, with the
// typed line (y 500) inside it and its bottom edge on screen.
void pixelBox(Sink& sink, const std::string& key, const std::string& prefix, int frames, int holdFrom, const Rgb& fill,
              const Rgb& border, bool spiky, bool evil) {
  Atlas a;
  a.noTrim();
  const int W = 236, H = 130, TOP = 64, BOX_H = 56;
  a.addSeq(prefix, frames, W, H, [&](Image& img, int i) {
    cairo_t* cr = img.c();
    pixelMode(cr);
    // Growth goes from 0 to 1 and is held from frame holdFrom on, which must be above 0. With
    // holdFrom 4, frame 2 gives 0.5: a box 143 wide and 33.6 high, at x 46.5 and y 75.2 before
    // rounding.
    const double t = std::min(1.0, static_cast<double>(i) / holdFrom);
    const double bw = 220 * (0.3 + 0.7 * t), bh = BOX_H * (0.2 + 0.8 * t);
    const double x = (W - bw) / 2, y = TOP + (BOX_H - bh) / 2;
    // The size changes by fractions from frame to frame; rounding puts the edges on whole pixels
    // so that they stay sharp while the box opens.
    cairo_rectangle(cr, std::round(x), std::round(y), std::round(bw), std::round(bh));
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_rectangle(cr, std::round(x) + 2, std::round(y) + 2, std::round(bw) - 4, std::round(bh) - 4);
    setColor(cr, border);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (spiky)
      for (int k = 0; k < 8; ++k) {
        // Eight spikes stand in the middle of equal slots along the top edge. Their height is 8 ×
        // t, so they rise with the box and are flat on frame 0.
        double sx = x + bw * (k + 0.5) / 8;
        cairo_move_to(cr, std::round(sx - 4), std::round(y));
        cairo_line_to(cr, std::round(sx), std::round(y - 8 * t));
        cairo_line_to(cr, std::round(sx + 4), std::round(y));
        cairo_close_path(cr);
        setColor(cr, border);
        cairo_fill(cr);
      }
    // Sparks while it spawns, scattered over the box's area and kept inside the canvas.
    if (evil && i < holdFrom)
      for (int k = 0; k < 6; ++k) {
        // The remainders keep x between 4 and 211 and y between 60 and 119. With a spark 20 wide
        // and 2 high the furthest edges are 231 and 121, inside the 236 × 130 canvas.
        cairo_rectangle(cr, 4 + (k * 53 + i * 17) % (W - 28), TOP - 4 + (k * 29 + i * 7) % (BOX_H + 4), 20, 2);
        setColor(cr, Rgb::hex(0xff3347));
        cairo_fill(cr);
      }
    // Runs last so that the outline goes round the box together with its spikes and sparks.
    pixelOutline(img.surface.get(), INK);
  });
  a.write(sink, "assets/images/" + key);
}

// Not scaled on its stage: drawn at (40, 455) at its own size, so the panel (screen y 477-677) holds the
// typed line at y 500 and its cloud edge stays inside the frame.
void tovrinBox(Sink& sink) {
  Atlas a;
  a.noTrim();
  a.addSeq("TextBoxOpen", 6, 1200, 232, [](Image& img, int i) {
    cairo_t* cr = img.c();
    const double t = std::min(1.0, i / 4.0);
    // The origin goes to the middle of the panel so that it opens outward from there. Both calls
    // must precede the drawing. Frames 4 and 5 show the full size.
    cairo_translate(cr, 600, 122);
    cairo_scale(cr, 0.3 + 0.7 * t, 0.2 + 0.8 * t);
    // A cloud-edged panel.
    roundRect(cr, -560, -100, 1120, 200, 60);
    // Nine lobes, 125 px apart, join the panel's path and are painted in one go with it. At full
    // size their tops are at y 122 - 96 - 18 = 8, within the frame.
    for (int k = 0; k < 9; ++k) ellipse(cr, -500 + k * 125, -96, 60, 18);
    fillStroke(cr, Rgb::hex(0xf6fbff), Rgb::hex(0x2d5f8a), 10);
    roundRect(cr, -544, -84, 1088, 168, 50);
    setColor(cr, Rgb::hex(0xdcefff));
    cairo_fill(cr);
  });
  a.write(sink, "assets/images/tovrin/TovrinTextBox");
}

void portraits(Sink& sink) {
  // Pixel portraits: a wide canvas (it is centred or placed at x 0) with the bust on its side.
  auto pixelBust = [&](const std::string& key, const std::string& prefix, const std::string& id, bool left) {
    Atlas a;
    a.noTrim();
    a.addSeq(prefix, 5, 236, 90, [&](Image& img, int i) {
      Look L = lookOf(id);
      L.facing = left ? 1 : -1;
      Pose p;
      p.mouth = 0;
      // It rises into place from behind the box (its bottom is cut there, hidden by the box).
      const double rise = (4 - std::min(i, 4)) * 5.0;
      drawFigure(img.c(), L, p, left ? 50 : 186, 150 + rise, 120, true);
      // Uses the character's own outline colour where the other pixel art uses INK.
      pixelOutline(img.surface.get(), L.outline);
    });
    a.write(sink, "assets/images/" + key);
  };
  pixelBust("weeb/senpaiPortrait", "Senpai Portrait Enter", "senpai", true);
  pixelBust("weeb/bfPortrait", "Boyfriend portrait enter", "bf", false);
  auto bust = [&](const std::string& key, const std::string& prefix, const std::string& id, int w, int h, double cx,
                  double size, int facing) {
    Atlas a;
    // The figure's base is placed 0.45 of its size below the frame: for a height of 380 and size
    // 560 it is at y 632. That leaves just the upper body in view.
    a.addSeq(prefix, 4, w, h, [&](Image& img, int i) {
      Look L = lookOf(id);
      L.facing = facing;
      Pose p;
      // The mouth alternates from frame to frame, so the portrait seems to talk.
      p.mouth = i % 2 ? 1 : 0;
      drawFigure(img.c(), L, p, cx, h + size * 0.45, size, false);
    });
    a.write(sink, "assets/shared/images/" + key);
  };
  // Busts are cut at their frame's bottom: the frames reach below the box's top (screen y 477, the
  // portraits stand at y 121 and 241), so the cut always lies behind the box.
  bust("tovrin/tovrinDialogueIcon", "tovrinDialogueIcon", "tovrin", 1100, 380, 220, 560, 1);
  bust("tovrin/bfDialogueIcon", "BFDialogueIcon", "bf", 420, 270, 230, 360, -1);
  {
    Atlas a;
    a.addSeq("Senpai Pre Explosion", 24, 150, 120, [](Image& img, int i) {
      // The change happens at frame 12. In the second half this look supplies just the outline
      // colour, because drawCharacter gets its figure from the id.
      Look L = lookOf(i < 12 ? "senpai-angry" : "spirit");
      Pose p;
      // The shake switches sides every frame and grows with i, from 0 on the first frame to 0.02 ×
      // 23 / 6, about 0.077, on the last.
      p.eyes = 4, p.mouth = i % 2 ? 2 : 3, p.shiftX = (i % 2 ? 0.02 : -0.02) * (i / 6.0);
      if (i < 12)
        drawFigure(img.c(), L, p, 75, 112, 90, true);
      else
        drawCharacter(img.c(), "spirit", p, 75, 108, 84, true);
      pixelOutline(img.surface.get(), L.outline);
    });
    a.write(sink, "assets/images/weeb/senpaiCrazy");
  }
  {
    Image hand(24, 20);
    pixelMode(hand.c());
    cairo_t* cr = hand.c();
    cairo_rectangle(cr, 2, 7, 14, 7);
    cairo_rectangle(cr, 14, 5, 8, 4);
    setColor(cr, Rgb::hex(0xffe1c4));
    cairo_fill(cr);
    // The outline is added before the hand is enlarged, so it doubles in thickness with the rest
    // and the pixels stay one uniform size.
    pixelOutline(hand.surface.get(), INK);
    // Shown unscaled at (1152, 648), in the box's lower right corner: drawn at the box's pixel size
    // would run off the screen, so it is doubled, which keeps it inside the box (bottom at y 693).
    Surface big = scaledNearest(hand.surface.get(), 48, 40);
    sink.add("assets/images/weeb/pixelUI/hand_textbox.png", pngBytes(big.get()));
    Image face(44, 44);
    Pose p;
    p.eyes = 0, p.mouth = 3;
    // Placed at y 52 on a canvas 44 high, so the lower part is cut off and the picture is taken up
    // by the face.
    drawCharacter(face.c(), "spirit", p, 22, 52, 44, true);
    pixelOutline(face.surface.get(), INK);
    sink.add("assets/images/weeb/spiritFaceForward.png", pngBytes(face.surface.get()));
  }
}

void pauseArt(Sink& sink) {
  {
    Atlas a;
    a.addSeq("funnyThing", 13, 320, 360, [](Image& img, int i) {
      // Thirteen frames in two uneven parts: seven steps to one side, then six to the other.
      Pose p = dancePose(i % 7, 7, i < 7 ? -1 : 1);
      // The arms are set after dancePose and replace its own: they swing by 30 around -120 and
      // 120, one by sine and one by cosine, so they are out of step.
      p.eyes = 1, p.mouth = 2, p.armL = -120 + 30 * std::sin(i), p.armR = 120 - 30 * std::cos(i);
      drawCharacter(img.c(), "bf", p, 160, 350, 300);
    });
    a.write(sink, "assets/images/pauseAlt/bfLol");
  }
  {
    Atlas a;
    // All buttons go into the one atlas and differ just in name, label and colour. The inner
    // callback refers to these parameters, so it relies on addSeq drawing before it returns.
    auto button = [&](const std::string& prefix, const std::string& label, bool yellow) {
      a.addSeq(prefix, 1, 420, 130, [&](Image& img, int) {
        roundRect(img.c(), 8, 8, 404, 114, 30);
        fillStroke(img.c(), yellow ? Rgb::hex(0xffd84a) : Rgb::hex(0x3c8cff), INK, 8);
        outlinedText(img.c(), label, 210, 65, 64, Font::SansBold, {1, 1, 1}, INK, 8);
      });
    };
    button("bluereplay", "REPLAY", false);
    button("yellowreplay", "REPLAY", true);
    button("bluecancel", "CANCEL", false);
    button("cancelyellow", "CANCEL", true);
    a.write(sink, "assets/images/pauseAlt/pauseUI");
  }
}

}  // namespace

void addUiJobs(std::vector<Job>& jobs) {
  // Wraps each generator so that functions and small lambdas with fixed arguments can be queued
  // alike. Nothing is drawn until a job runs with its sink, and the string arguments inside the
  // lambdas are literals, so nothing dangles by then.
  auto add = [&](std::string name, double cost, std::function<void(Sink&)> f) {
    jobs.push_back({std::move(name), cost, std::move(f)});
  };
  add("atlas:shared/NOTE_assets", 0.3, notes);
  add("image:assets/images/weeb/pixelUI/arrows-pixels", 0.01, pixelNotes);
  add("image:assets/images/iconGrid", 0.3, iconGrid);
  add("image:ratings", 0.3, ratings);
  add("image:countdown", 0.2, countdown);
  add("atlas:alphabet", 0.4, alphabet);
  add("atlas:logoBumpin", 0.3, [](Sink& s) { logo(s, "logoBumpin", "BOPPLE", "SING IT BACK"); });
  add("atlas:BrevEngineLogoBumpin", 0.3, [](Sink& s) { logo(s, "BrevEngineLogoBumpin", "BOPPLE", "BREV ENGINE"); });
  add("atlas:tvrnDanceTitle", 1.0, [](Sink& s) { titleDancer(s, "tvrnDanceTitle", "tvrnDance", "tovrin"); });
  add("atlas:gfDanceTitle", 1.0, [](Sink& s) { titleDancer(s, "gfDanceTitle", "gfDance", "gf"); });
  add("atlas:titleEnter", 0.2, titleEnter);
  add("atlas:BPL_main_menu_assets", 0.3, mainMenu);
  add("atlas:campaign_menu_UI_assets", 0.1, campaignUi);
  add("atlas:campaign_menu_UI_characters", 0.8, campaignCharacters);
  add("image:menus", 0.6, menuBackgrounds);
  // In these box jobs the two numbers are the frame count and the frame where growth stops: 6 and
  // 4 leave two full-size frames at the end, as do 13 and 11 for the evil box.
  add("atlas:dialogueBox-pixel", 0.05, [](Sink& s) {
    pixelBox(s, "weeb/pixelUI/dialogueBox-pixel", "Text Box Appear", 6, 4, Rgb::hex(0xfff6e6), Rgb::hex(0xd89494),
             false, false);
  });
  add("atlas:dialogueBox-senpaiMad", 0.05, [](Sink& s) {
    pixelBox(s, "weeb/pixelUI/dialogueBox-senpaiMad", "SENPAI ANGRY IMPACT SPEECH", 6, 4, Rgb::hex(0xfff0f0),
             Rgb::hex(0xd7263d), true, false);
  });
  add("atlas:dialogueBox-evil", 0.05, [](Sink& s) {
    pixelBox(s, "weeb/pixelUI/dialogueBox-evil", "Spirit Textbox spawn", 13, 11, Rgb::hex(0x2a0a10), Rgb::hex(0xff3347),
             false, true);
  });
  add("atlas:TovrinTextBox", 0.2, tovrinBox);
  add("atlas:portraits", 0.4, portraits);
  add("atlas:pauseAlt", 0.4, pauseArt);
}

}  // namespace cg
