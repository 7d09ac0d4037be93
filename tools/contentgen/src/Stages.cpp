// Stage backdrops and their animated props.
#include <cmath>
#include <functional>

#include "Atlas.h"
#include "Audio.h"
#include "Characters.h"
#include "Jobs.h"

namespace cg {

namespace {

const Rgb INK = Rgb::hex(0x14101e);

// The gradient axis is vertical, from y to y + h, so the colours depend on height alone and x and
// w just bound the filled area. The pattern is created and destroyed here; cairo holds its own
// reference while it is the source, so nothing is left for the caller to free.
void vGradient(cairo_t* cr, double x, double y, double w, double h, const Rgb& top, const Rgb& bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// Four overlapping ellipses go into one path and are filled once, so a translucent cloud has no
// darker patches where its lobes meet. With lw above 0 the path is first stroked at twice that
// width and then filled, which hides the inner half and the lines between lobes: lw 6 strokes 12
// px and leaves 6 outside. With lw 0 the line colour is never used. The middle lobe rises 0.2 of h
// above y, so y is not the topmost edge.
void cloud(cairo_t* cr, double x, double y, double w, const Rgb& c, const Rgb& line, double lw, double alpha = 1) {
  const double h = w * 0.32;
  cairo_new_path(cr);
  ellipse(cr, x + w * 0.5, y + h * 0.55, w * 0.5, h * 0.45);
  ellipse(cr, x + w * 0.3, y + h * 0.4, w * 0.22, h * 0.4);
  ellipse(cr, x + w * 0.55, y + h * 0.25, w * 0.25, h * 0.45);
  ellipse(cr, x + w * 0.78, y + h * 0.45, w * 0.2, h * 0.35);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  if (lw > 0) {
    setColor(cr, line, alpha);
    cairo_set_line_width(cr, lw * 2);
    cairo_stroke_preserve(cr);
  }
  setColor(cr, c, alpha);
  cairo_fill(cr);
}

// Encodes the finished surface and hands the bytes to the sink under the given path. Call it after
// the last drawing step, since later strokes on the image would not reach the encoded bytes.
void png(Sink& sink, const std::string& path, const Image& img) { sink.add(path, pngBytes(img.surface.get())); }

// ------------------------------------------------------------------ the default stage

void defaultStage(Sink& sink) {
  {
    // Each picture of this stage is built in its own block, so its surface is released before the
    // next one is allocated. Merging the blocks would hold several full backdrops at once and
    // break the memory figure set in addStageJobs.
    Image img(2560, 1440);
    cairo_t* cr = img.c();
    vGradient(cr, 0, 0, 2560, 1440, Rgb::hex(0x241a3a), Rgb::hex(0x3f2d5c));
    // Brick wall and two spotlights.
    for (int row = 0; row < 30; ++row)
      for (int col = 0; col < 34; ++col) {
        // Bricks are 74 × 44 on an 80 × 50 grid, which leaves 6 px of mortar. Odd rows shift by
        // 40, half a brick, and the -40 start makes even rows begin off the left edge so no gap
        // shows there.
        roundRect(cr, col * 80 + (row % 2) * 40 - 40, row * 50, 74, 44, 6);
        // The shade comes from the brick's position instead of a random number, so every run gives
        // the same wall. Row 1, column 2 gives (7 + 26) % 5 = 3, a mix of 3 / 8 = 0.375; the
        // largest possible mix is 0.5.
        setColor(cr, Rgb::hex(0x4a3870).mix(Rgb::hex(0x2e2248), ((row * 7 + col * 13) % 5) / 8.0), 0.9);
        cairo_fill(cr);
      }
    // Each beam widens from 120 px at the top to 840 px at the floor, centred on x 660 or 1900.
    // The low alpha keeps the bricks visible, so the beams have to be painted after the wall.
    for (int s = 0; s < 2; ++s) {
      const double cx = s ? 1900 : 660;
      cairo_move_to(cr, cx - 60, 0);
      cairo_line_to(cr, cx + 60, 0);
      cairo_line_to(cr, cx + 420, 1440);
      cairo_line_to(cr, cx - 420, 1440);
      cairo_close_path(cr);
      setColor(cr, Rgb::hex(0xfff2b0), 0.12);
      cairo_fill(cr);
    }
    outlinedText(cr, "BOPPLE LIVE", 1280, 300, 150, Font::SansBold, Rgb::hex(0xff7ab8), INK, 16, true, 0.8);
    png(sink, "assets/shared/images/stageback.png", img);
  }
  {
    Image img(2400, 800);
    cairo_t* cr = img.c();
    vGradient(cr, 0, 0, 2400, 800, Rgb::hex(0x9c6b3c), Rgb::hex(0x5a3a1e));
    // Board seams every 52 px, the last at y 780. The seam at y 0 disappears under the dark front
    // edge painted afterwards.
    for (int i = 0; i < 16; ++i) {
      cairo_move_to(cr, 0, i * 52);
      cairo_line_to(cr, 2400, i * 52);
      setColor(cr, Rgb::hex(0x3e2712), 0.6);
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
    }
    cairo_rectangle(cr, 0, 0, 2400, 26);
    setColor(cr, Rgb::hex(0x2a1a0c));
    cairo_fill(cr);
    png(sink, "assets/shared/images/stagefront.png", img);
  }
  {
    Image img(2600, 1500);
    cairo_t* cr = img.c();
    // One set of offsets draws both curtains: dir mirrors them, so the top inner corner lands at 0
    // + 520 = 520 on the left and 2600 - 520 = 2080 on the right. The middle of the picture is
    // left unpainted for the stage behind to show through.
    for (int side = 0; side < 2; ++side) {
      const double x0 = side ? 2600 : 0, dir = side ? -1 : 1;
      cairo_move_to(cr, x0, 0);
      cairo_line_to(cr, x0 + dir * 520, 0);
      cairo_curve_to(cr, x0 + dir * 380, 600, x0 + dir * 460, 1100, x0 + dir * 300, 1500);
      cairo_line_to(cr, x0, 1500);
      cairo_close_path(cr);
      fillStroke(cr, Rgb::hex(0xb3132b), INK, 8);
      // The folds lean inward as they fall, from f * 90 at the top to f * 60 at the bottom. The
      // fourth goes from 360 to 240, which stays inside the curtain's own edge (520 at the top,
      // 300 at the bottom).
      for (int f = 1; f < 5; ++f) {
        cairo_move_to(cr, x0 + dir * f * 90, 0);
        cairo_curve_to(cr, x0 + dir * f * 80, 500, x0 + dir * f * 85, 1000, x0 + dir * f * 60, 1500);
        setColor(cr, Rgb::hex(0x6e0a1a), 0.7);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
      }
    }
    // The valance comes last so that it covers the top 150 px of both curtains and their folds.
    cairo_rectangle(cr, 0, 0, 2600, 150);
    fillStroke(cr, Rgb::hex(0x8e0f22), INK, 8);
    png(sink, "assets/shared/images/stagecurtains.png", img);
  }
}

void cloudsville(Sink& sink) {
  Image img(2800, 1800);
  cairo_t* cr = img.c();
  vGradient(cr, 0, 0, 2800, 1800, Rgb::hex(0x6ec6ff), Rgb::hex(0xffe3f3));
  ellipse(cr, 2200, 330, 180, 180);
  setColor(cr, Rgb::hex(0xfff3a0));
  cairo_fill(cr);
  // Multiplying the index by a constant and taking the remainder scatters the clouds the same way
  // on every run. Cloud 7 gets x = 3017 % 2700 - 100 = 217. The range starts at -100 so that some
  // clouds can be cut by the left edge. They pass a width of 0 for the outline, so they are soft
  // shapes without a border.
  for (int i = 0; i < 14; ++i)
    cloud(cr, (i * 431) % 2700 - 100, 120 + (i * 173) % 700, 300 + (i % 4) * 90, Rgb{1, 1, 1}, {}, 0, 0.55);
  // Floating castle spires far away.
  for (int i = 0; i < 5; ++i) {
    const double x = 300 + i * 520, h = 260 + (i % 3) * 90;
    // Tower and roof form one path with a single fill, so both get the same translucent tint. The
    // roof triangle is left open because cairo closes open subpaths when it fills. Its base
    // overhangs the 70 px tower by 15 px on either side.
    cairo_rectangle(cr, x, 900 - h, 70, h);
    cairo_move_to(cr, x - 15, 900 - h);
    cairo_line_to(cr, x + 35, 900 - h - 90);
    cairo_line_to(cr, x + 85, 900 - h);
    setColor(cr, Rgb::hex(0xb7a6e8), 0.8);
    cairo_fill(cr);
  }
  // The cloud platforms the singers stand on.
  cloud(cr, 250, 1000, 1000, Rgb::hex(0xf7fbff), Rgb::hex(0x7a9fd0), 6);
  cloud(cr, 1500, 1090, 1100, Rgb::hex(0xf7fbff), Rgb::hex(0x7a9fd0), 6);
  // The middle platform spans x 900 to 1600 and overlaps both neighbours (250 to 1250 and 1500 to
  // 2600). Drawn last, it lies in front of them.
  cloud(cr, 900, 930, 700, Rgb::hex(0xeef5ff), Rgb::hex(0x7a9fd0), 6);
  png(sink, "assets/images/cloudsville_bg.png", img);
}

// ------------------------------------------------------------------ week 2

void halloween(Sink& sink) {
  Atlas a;
  // Paints the whole scene for one flash strength from 0 to 1, and both sequences below use it, so
  // idle and strike frames line up exactly. The flash whitens parts by different amounts: the
  // windows fully, the upper sky by 0.8 of it, the house by 0.4. The moon, shed, tree and ground
  // keep their colours at any strength.
  auto house = [](cairo_t* cr, double flash) {
    vGradient(cr, 0, 0, 2000, 1150, Rgb::hex(0x10162e).mix({1, 1, 1}, flash * 0.8),
              Rgb::hex(0x2a2a4a).mix({1, 1, 1}, flash * 0.6));
    ellipse(cr, 1650, 200, 110, 110);
    setColor(cr, Rgb::hex(0xfff6c8));
    cairo_fill(cr);
    // The haunted house.
    cairo_move_to(cr, 250, 1150);
    cairo_line_to(cr, 250, 500);
    cairo_line_to(cr, 700, 180);
    cairo_line_to(cr, 1150, 500);
    cairo_line_to(cr, 1150, 1150);
    cairo_close_path(cr);
    fillStroke(cr, Rgb::hex(0x3a2b45).mix({1, 1, 1}, flash * 0.4), INK, 10);
    // Two rows of three windows: the remainder picks the column and the quotient the row. Window 5
    // is column 2, row 1, at x 850 and y 830.
    for (int w = 0; w < 6; ++w) {
      roundRect(cr, 350 + (w % 3) * 250, 600 + (w / 3) * 230, 140, 160, 20);
      fillStroke(cr, Rgb::hex(0xffd35a).mix({1, 1, 1}, flash), INK, 8);
    }
    roundRect(cr, 1300, 850, 500, 300, 20);
    fillStroke(cr, Rgb::hex(0x4a2f1e), INK, 8);
    // Bare tree.
    cairo_move_to(cr, 1500, 1150);
    cairo_line_to(cr, 1540, 700);
    cairo_line_to(cr, 1450, 500);
    // Moving back to the fork starts a second subpath, so one stroke call draws the trunk and both
    // branches.
    cairo_move_to(cr, 1540, 700);
    cairo_line_to(cr, 1650, 520);
    setColor(cr, INK);
    cairo_set_line_width(cr, 30);
    cairo_stroke(cr);
    // The ground strip is painted after the house and the tree to cover their lower ends.
    cairo_rectangle(cr, 0, 1080, 2000, 70);
    setColor(cr, Rgb::hex(0x1b2a1b));
    cairo_fill(cr);
  };
  // The callbacks hold house by reference. It lives in this function until after the atlas is
  // written, so they stay valid even if the frames are drawn as late as the write.
  a.addSeqLazy("halloweem bg0", 2, 2000, 1150, [&](Image& img, int) { house(img.c(), 0); });
  // The strike flashes white and fades: its last frame is the idle picture, since nothing replays idle.
  a.addSeqLazy("halloweem bg lightning strike", 5, 2000, 1150, [&](Image& img, int i) {
    // Flash strength by frame. The closing 0 makes frame 4 the same drawing as bg0; any other last
    // value would leave the scene tinted once the strike ends.
    const double f[5] = {1, 0.7, 0.35, 0.12, 0};
    house(img.c(), f[i]);
    // The bolt shows on the two brightest frames alone, painted over the finished scene. It has
    // its own fixed colour, so the fading flash does not dim it.
    if (i < 2) {
      cairo_t* cr = img.c();
      cairo_move_to(cr, 1200, 0);
      cairo_line_to(cr, 1120, 200);
      cairo_line_to(cr, 1200, 220);
      cairo_line_to(cr, 1080, 480);
      setColor(cr, {1, 1, 0.8});
      cairo_set_line_width(cr, 16);
      cairo_stroke(cr);
    }
  });
  a.write(sink, "assets/week2/images/halloween_bg");
}

// ------------------------------------------------------------------ week 3

void philly(Sink& sink) {
  {
    Image img(1600, 900);
    vGradient(img.c(), 0, 0, 1600, 900, Rgb::hex(0x1c1446), Rgb::hex(0xb4508a));
    for (int i = 0; i < 60; ++i) {
      // The stars keep to the upper 500 px, with radii of 2 to 4 px that cycle with the index.
      ellipse(img.c(), (i * 263) % 1600, (i * 97) % 500, 2 + i % 3, 2 + i % 3);
      setColor(img.c(), {1, 1, 1}, 0.8);
      cairo_fill(img.c());
    }
    png(sink, "assets/week3/images/philly/sky.png", img);
  }
  // The city skyline and five overlays of its windows, each lit in one colour.
  const int W = 1600, H = 900;
  struct B {
    double x, w, h;
  };
  // One list serves the skyline and the five window overlays; a change here moves buildings and
  // lit windows together. Building 0 starts at x -20 with width 100 and height 300, and the last
  // one runs to 1514 + 101 = 1615, past the right edge, so the row leaves no gap at either side.
  std::vector<B> blds;
  for (int i = 0; i < 14; ++i) blds.push_back({i * 118.0 - 20, 100.0 + (i * 37) % 60, 300.0 + (i * 131) % 380});
  {
    Image img(W, H);
    cairo_t* cr = img.c();
    for (const auto& b : blds) {
      cairo_rectangle(cr, b.x, H - b.h, b.w, b.h);
      fillStroke(cr, Rgb::hex(0x2b2540), INK, 4);
      // Windows start 20 px below the roof and 14 px in from the wall, then repeat every 40 px
      // down and 30 px across. The overlay loops further down use the same starts, steps and
      // limits and must keep doing so, or the lit windows would slide off the dark ones.
      for (double wy = H - b.h + 20; wy < H - 30; wy += 40)
        for (double wx = b.x + 14; wx < b.x + b.w - 20; wx += 30) {
          cairo_rectangle(cr, wx, wy, 14, 20);
          setColor(cr, Rgb::hex(0x17132a));
          cairo_fill(cr);
        }
    }
    png(sink, "assets/week3/images/philly/city.png", img);
  }
  const std::uint32_t lit[5] = {0x31a2fd, 0x31fd8c, 0xfb33f5, 0xfd4531, 0xfba633};
  for (int k = 0; k < 5; ++k) {
    Image img(W, H);
    cairo_t* cr = img.c();
    // Numbers the windows in the same order for every overlay, counting the unlit ones too. The
    // test (n * 7 + k * 3) % 5 == 0 holds exactly when n % 5 equals k: for k = 1, window 6 gives
    // 42 + 3 = 45. Each window is therefore lit in one overlay and dark in the other four.
    // Skipping the increment for some windows would break that split.
    int n = 0;
    for (const auto& b : blds)
      for (double wy = H - b.h + 20; wy < H - 30; wy += 40)
        for (double wx = b.x + 14; wx < b.x + b.w - 20; wx += 30)
          if ((++n * 7 + k * 3) % 5 == 0) {
            cairo_rectangle(cr, wx, wy, 14, 20);
            setColor(cr, Rgb::hex(lit[k]));
            cairo_fill(cr);
          }
    png(sink, "assets/week3/images/philly/win" + std::to_string(k) + ".png", img);
  }
  {
    Image img(2000, 800);
    cairo_t* cr = img.c();
    // Painting begins at y 300; the part above is left empty so that the layers behind stay
    // visible.
    cairo_rectangle(cr, 0, 300, 2000, 500);
    setColor(cr, Rgb::hex(0x3b3550));
    cairo_fill(cr);
    for (int i = 0; i < 2; ++i) {
      cairo_rectangle(cr, 0, 560 + i * 60, 2000, 14);
      setColor(cr, Rgb::hex(0x8a8a99));
      cairo_fill(cr);
    }
    for (int i = 0; i < 40; ++i) {
      cairo_rectangle(cr, i * 50, 550, 20, 100);
      setColor(cr, Rgb::hex(0x4a3020));
      cairo_fill(cr);
    }
    png(sink, "assets/week3/images/philly/behindTrain.png", img);
  }
  {
    Image img(2400, 360);
    cairo_t* cr = img.c();
    // Cars repeat every 600 px and are 580 wide, which leaves a 20 px coupling gap. The leftmost
    // one has its own colour. Five windows at a 105 px step end 550 px into the car, before its
    // right wall at 590.
    for (int c = 0; c < 4; ++c) {
      roundRect(cr, c * 600 + 10, 20, 580, 300, 30);
      fillStroke(cr, c == 0 ? Rgb::hex(0x3e7bd6) : Rgb::hex(0x9aa3b8), INK, 8);
      for (int w = 0; w < 5; ++w) {
        roundRect(cr, c * 600 + 50 + w * 105, 70, 80, 90, 10);
        fillStroke(cr, Rgb::hex(0xffe28a), INK, 5);
      }
      for (int wh = 0; wh < 2; ++wh) {
        ellipse(cr, c * 600 + 120 + wh * 360, 320, 38, 38);
        fillStroke(cr, Rgb::hex(0x333333), INK, 6);
      }
    }
    png(sink, "assets/week3/images/philly/train.png", img);
  }
  {
    // The road runs on below what the camera sees (it looks down on the singers from y 850 on).
    Image img(2000, 1200);
    cairo_t* cr = img.c();
    // The rectangle overshoots the canvas by 10 px left and right and by 20 px below. Its outline
    // is cut off on those three sides, so just the line along the top of the road appears.
    cairo_rectangle(cr, -10, 620, 2020, 600);
    fillStroke(cr, Rgb::hex(0x5a5468), INK, 6);
    for (int i = 0; i < 10; ++i) {
      cairo_rectangle(cr, i * 220, 700, 120, 12);
      setColor(cr, Rgb::hex(0xe8e0a0));
      cairo_fill(cr);
    }
    // The lamp post ends at y 620, exactly where the road begins.
    cairo_rectangle(cr, 60, 200, 30, 420);
    setColor(cr, Rgb::hex(0x2a2a33));
    cairo_fill(cr);
    ellipse(cr, 120, 210, 50, 20);
    setColor(cr, Rgb::hex(0xfff0a0));
    cairo_fill(cr);
    png(sink, "assets/week3/images/philly/street.png", img);
  }
}

// ------------------------------------------------------------------ week 4

void limo(Sink& sink) {
  {
    Image img(1800, 1000);
    vGradient(img.c(), 0, 0, 1800, 1000, Rgb::hex(0xff7b54), Rgb::hex(0xffd56b));
    ellipse(img.c(), 900, 700, 300, 300);
    setColor(img.c(), Rgb::hex(0xffef9a));
    cairo_fill(img.c());
    for (int i = 0; i < 6; ++i) cloud(img.c(), i * 320 - 60, 150 + (i % 3) * 120, 380, Rgb::hex(0xff9e7a), {}, 0, 0.7);
    // The sun reaches down to y 1000; this strip is painted over it from y 820, so the sun appears
    // to set behind the ground.
    cairo_rectangle(img.c(), 0, 820, 1800, 180);
    setColor(img.c(), Rgb::hex(0x5a2e5e));
    cairo_fill(img.c());
    png(sink, "assets/week4/images/limo/limoSunset.png", img);
  }
  // All parts are fractions of the given box, so one routine draws both the distant car and the
  // large one the dancers ride with. The cabin is painted after the hull to hide the hull's top
  // edge under it. The wheels reach 1.01 of h below y, so the canvas needs a little room under the
  // box.
  auto limoBody = [](cairo_t* cr, double x, double y, double w, double h, const Rgb& c, double wheelSpin) {
    roundRect(cr, x, y + h * 0.25, w, h * 0.6, h * 0.2);
    fillStroke(cr, c, INK, 8);
    roundRect(cr, x + w * 0.1, y, w * 0.8, h * 0.4, h * 0.15);
    fillStroke(cr, c.lighter(0.15), INK, 8);
    for (int k = 0; k < 6; ++k) {
      roundRect(cr, x + w * 0.13 + k * w * 0.125, y + h * 0.06, w * 0.1, h * 0.26, 8);
      fillStroke(cr, Rgb::hex(0x4a3a6e), INK, 5);
    }
    for (int k = 0; k < 4; ++k) {
      const double wx = x + w * (0.12 + k * 0.25);
      ellipse(cr, wx, y + h * 0.85, h * 0.16, h * 0.16);
      fillStroke(cr, Rgb::hex(0x222222), INK, 6);
      // One spoke per wheel makes the turning visible. The angle is in radians, and adding k sets
      // the four wheels at different angles so they do not look copied. At 0.12 of h the spoke
      // stays inside the 0.16 radius.
      cairo_move_to(cr, wx, y + h * 0.85);
      cairo_line_to(cr, wx + std::cos(wheelSpin + k) * h * 0.12, y + h * 0.85 + std::sin(wheelSpin + k) * h * 0.12);
      setColor(cr, Rgb::hex(0xaaaaaa));
      cairo_set_line_width(cr, 6);
      cairo_stroke(cr);
    }
  };
  {
    Atlas a;
    a.addSeq("background limo pink", 3, 2200, 320,
             [&](Image& img, int i) { limoBody(img.c(), 20, 20, 2160, 280, Rgb::hex(0xff6fb5), i * 0.7); });
    a.write(sink, "assets/week4/images/limo/bgLimo");
  }
  {
    Atlas a;
    a.addSeq("Limo stage", 3, 2000, 560, [&](Image& img, int i) {
      limoBody(img.c(), 20, 140, 1960, 400, Rgb::hex(0xe63f8e), i * 0.7);
      // Wind streaks.
      for (int k = 0; k < 6; ++k) {
        // Every streak moves 90 px to the right per frame, and the remainder would bring it back
        // at 2000. The heights run from 40 to 130, in the free band above the car, whose box
        // starts at y 140.
        cairo_move_to(img.c(), (k * 331 + i * 90) % 2000, 40 + k * 18);
        cairo_rel_line_to(img.c(), 160, 0);
        setColor(img.c(), {1, 1, 1}, 0.5);
        cairo_set_line_width(img.c(), 4);
        cairo_stroke(img.c());
      }
    });
    a.write(sink, "assets/week4/images/limo/limoDrive");
  }
  {
    Atlas a;
    Look L;
    L.skin = Rgb::hex(0xffd6e8), L.hair = Rgb::hex(0xff4fa3), L.top = Rgb::hex(0xff8cc8), L.bottom = Rgb::hex(0x7a2d8a);
    L.dress = true, L.mic = false, L.hairStyle = Hair::Ponytail, L.lashes = true;
    // Thirty frames are two halves of 15, danced to opposite sides. The arms are set after
    // dancePose because they replace the ones it chose: one arm is thrown up to 150 degrees and
    // the other held at 40, and they swap at frame 15. The drawing depends on i alone, so
    // measuring it and drawing it give the same figure.
    auto dancer = [&](cairo_t* cr, int i) {
      Pose p = dancePose(i % 15, 15, i < 15 ? -1 : 1);
      p.armL = i < 15 ? -150 : -40, p.armR = i < 15 ? 40 : 150;
      drawFigure(cr, L, p, 110, 412, 360);
    };
    // Arms thrown up and out: one placement that keeps every frame of the dance whole.
    const Placement fit = fitFrames(30, 220, 420, 4, dancer);
    // The same placement has to be applied before drawing in each frame. Fitting the frames one by
    // one would make the dancer jump about as the arms move.
    a.addSeq("bg dancer sketch PINK", 30, 220, 420, [&](Image& img, int i) {
      fit.apply(img.c());
      dancer(img.c(), i);
    });
    a.write(sink, "assets/week4/images/limo/limoDancer");
  }
  {
    Image img(620, 220);
    cairo_t* cr = img.c();
    roundRect(cr, 10, 70, 600, 110, 40);
    fillStroke(cr, Rgb::hex(0x3aa0ff), INK, 8);
    roundRect(cr, 150, 20, 300, 80, 30);
    fillStroke(cr, Rgb::hex(0x8fd0ff), INK, 8);
    for (int k = 0; k < 2; ++k) {
      ellipse(cr, 130 + k * 360, 180, 36, 36);
      fillStroke(cr, Rgb::hex(0x222222), INK, 6);
    }
    png(sink, "assets/week4/images/limo/fastCarLol.png", img);
  }
}

// ------------------------------------------------------------------ week 5

void crowd(cairo_t* cr, double w, double h, int count, double bop, std::uint32_t seed, bool lower) {
  // The generator restarts from the same seed on each call, so every frame shows the same people.
  // Each person takes eight numbers in a fixed order, and none of those draws depends on bop;
  // adding, removing or reordering one changes everybody who comes after.
  Noise rng(seed);
  for (int i = 0; i < count; ++i) {
    Look L;
    L.skin = Rgb::hex(0xffdcc2).mix(Rgb::hex(0x8a5a3a), rng.uniform() * 0.7);
    L.hair = Rgb::hex(0x3a2a1a).mix(Rgb::hex(0xffd447), rng.uniform() * 0.5);
    L.top = Rgb{0.3 + 0.6 * rng.uniform(), 0.2 + 0.5 * rng.uniform(), 0.3 + 0.6 * rng.uniform()};
    L.hat = rng.uniform() < 0.3 ? Hat::Santa : Hat::None, L.mic = false, L.facing = i % 2 ? 1 : -1;
    L.hairStyle = rng.uniform() < 0.5 ? Hair::Short : Hair::Long;
    Pose p;
    // At full bop odd people squash to 0.92 and even ones to 0.952, so the row does not move as
    // one block.
    p.squash = 1 - 0.08 * bop * (i % 2 ? 1 : 0.6);
    // The comparisons count as 0 or 1. With bop at 1 every third person swings the left arm from
    // -20 to -140, the next one the right arm from 20 to 140, and the third keeps both down.
    p.armL = -20 - 120 * bop * (i % 3 == 0), p.armR = 20 + 120 * bop * (i % 3 == 1);
    p.mouth = bop > 0.5 ? 2 : 0;
    // People stand in the middle of equal slots: 14 across 2000 px puts the first at about x 71.
    // Heights then vary between 85 and 100 percent of fh.
    const double x = (i + 0.5) * w / count, fh = h * (lower ? 0.9 : 0.75);
    drawFigure(cr, L, p, x, h - 4, fh * (0.85 + 0.15 * rng.uniform()));
  }
}

void mall(Sink& sink) {
  {
    // At (-1000, -500), ×0.8 and scroll factor 0.2, the walls must reach past x 1600 to fill the view
    // while the camera stands on the player: 3600 px wide.
    Image img(3600, 1600);
    cairo_t* cr = img.c();
    vGradient(cr, 0, 0, 3600, 1600, Rgb::hex(0xf4e6d0), Rgb::hex(0xd8b890));
    for (int i = 0; i < 9; ++i) {
      roundRect(cr, 80 + i * 390, 300, 300, 400, 20);
      fillStroke(cr, Rgb::hex(0xffefc2), INK, 8);
      outlinedText(cr, i % 2 ? "SALE" : "GIFTS", 230 + i * 390, 260, 60, Font::SansBold, Rgb::hex(0xd32f2f), INK, 6);
    }
    for (int i = 0; i < 38; ++i) {
      ellipse(cr, 50 + i * 95, 120 + (i % 2) * 30, 22, 22);
      setColor(cr, i % 3 == 0 ? Rgb::hex(0xff3b3b) : i % 3 == 1 ? Rgb::hex(0x3bff6b) : Rgb::hex(0xffe23b));
      cairo_fill(cr);
    }
    png(sink, "assets/week5/images/christmas/bgWalls.png", img);
  }
  {
    Image img(3600, 1600);
    cairo_t* cr = img.c();
    for (int s = 0; s < 2; ++s) {
      const double x = s ? 1900 : 300;
      cairo_move_to(cr, x, 1600);
      cairo_line_to(cr, x + 600, 700);
      cairo_line_to(cr, x + 750, 700);
      cairo_line_to(cr, x + 150, 1600);
      cairo_close_path(cr);
      fillStroke(cr, Rgb::hex(0xa0a8b8), INK, 8);
    }
    // The landing is wider than the canvas, so its outline has no visible ends, and it is painted
    // last to cover the tops of the escalators.
    cairo_rectangle(cr, -10, 660, 3620, 60);
    fillStroke(cr, Rgb::hex(0x8a7a66), INK, 6);
    png(sink, "assets/week5/images/christmas/bgEscalator.png", img);
  }
  {
    Image img(600, 1000);
    cairo_t* cr = img.c();
    // The tiers are 260 px tall but just 190 px apart, so each covers the lowest 70 px of the one
    // above. They have to be drawn from the top down for that overlap to look right.
    for (int t = 0; t < 4; ++t) {
      const double y = 150 + t * 190, half = 120 + t * 55;
      cairo_move_to(cr, 300, y - 120);
      cairo_line_to(cr, 300 + half, y + 140);
      cairo_line_to(cr, 300 - half, y + 140);
      cairo_close_path(cr);
      fillStroke(cr, Rgb::hex(0x2e8b3e), INK, 8);
    }
    cairo_rectangle(cr, 260, 880, 80, 110);
    fillStroke(cr, Rgb::hex(0x6a4020), INK, 6);
    starPath(cr, 300, 50, 55, 22, 5);
    fillStroke(cr, Rgb::hex(0xffe23b), INK, 6);
    for (int i = 0; i < 16; ++i) {
      ellipse(cr, 300 + ((i * 53) % 300) - 150, 250 + (i * 47) % 600, 14, 14);
      fillStroke(cr, i % 2 ? Rgb::hex(0xff3b3b) : Rgb::hex(0x3bb0ff), INK, 3);
    }
    png(sink, "assets/week5/images/christmas/christmasTree.png", img);
  }
  {
    Image img(3000, 500);
    cairo_t* cr = img.c();
    cairo_move_to(cr, 0, 100);
    // The limit is inclusive so that the ridge reaches x 3000; one step less would slope from 2900
    // straight to the lower right corner. The heights swing between 50 and 110.
    for (int i = 0; i <= 30; ++i) cairo_line_to(cr, i * 100, 80 + 30 * std::sin(i * 0.9));
    cairo_line_to(cr, 3000, 500);
    cairo_line_to(cr, 0, 500);
    cairo_close_path(cr);
    fillStroke(cr, Rgb::hex(0xf4f8ff), Rgb::hex(0x9ab0d0), 6);
    png(sink, "assets/week5/images/christmas/fgSnow.png", img);
  }
  {
    Atlas a;
    // The crowds bop up on frames 0-1 and are back down from frame 2: a held pose is stored once, and
    // these are wide.
    a.addSeqLazy("Upper Crowd Bob", 5, 2000, 420,
                 [](Image& img, int i) { crowd(img.c(), 2000, 420, 14, i < 2 ? 1.0 : 0.0, 71, false); });
    a.write(sink, "assets/week5/images/christmas/upperBop");
  }
  {
    Atlas a;
    // Fewer people in a wider picture, each up to 0.9 of its height against 0.75 above, make this
    // row look nearer. The other seed gives it different people.
    a.addSeqLazy("Bottom Level Boppers", 5, 2200, 560,
                 [](Image& img, int i) { crowd(img.c(), 2200, 560, 9, i < 2 ? 1.0 : 0.0, 72, true); });
    a.write(sink, "assets/week5/images/christmas/bottomBop");
  }
  {
    Atlas a;
    // The frame count given here and the one passed to poseOf have to agree, since the pose is
    // worked out from the frame's place in the whole move.
    a.addSeq("santa idle in fear", 5, 520, 720, [](Image& img, int i) {
      Look L;
      L.skin = Rgb::hex(0xffdcc2), L.hair = Rgb{1, 1, 1}, L.top = Rgb::hex(0xd32f2f), L.bottom = Rgb::hex(0xd32f2f);
      L.hat = Hat::Santa, L.beard = true, L.mic = false, L.coat = true, L.shoulders = 0.34, L.hairStyle = Hair::Short;
      Pose p = poseOf(Move::Fear, i, 5);
      drawFigure(img.c(), L, p, 260, 704, 632);
    });
    a.write(sink, "assets/week5/images/christmas/santa");
  }
  // The evil mall.
  {
    Image img(2600, 1400);
    cairo_t* cr = img.c();
    vGradient(cr, 0, 0, 2600, 1400, Rgb::hex(0x05030a), Rgb::hex(0x2a0a14));
    for (int i = 0; i < 7; ++i) {
      roundRect(cr, 80 + i * 360, 400, 280, 380, 20);
      fillStroke(cr, Rgb::hex(0x1a0e16), Rgb::hex(0x6a1020), 8);
    }
    for (int i = 0; i < 20; ++i) {
      ellipse(cr, (i * 233) % 2600, 150 + (i * 71) % 200, 10, 10);
      setColor(cr, Rgb::hex(0xff2a3a), 0.8);
      cairo_fill(cr);
    }
    png(sink, "assets/week5/images/christmas/evilBG.png", img);
  }
  {
    Image img(800, 1100);
    cairo_t* cr = img.c();
    for (int t = 0; t < 4; ++t) {
      const double y = 160 + t * 210, half = 140 + t * 60;
      cairo_move_to(cr, 400, y - 130);
      cairo_line_to(cr, 400 + half, y + 150);
      cairo_line_to(cr, 400 - half, y + 150);
      cairo_close_path(cr);
      fillStroke(cr, Rgb::hex(0x1a1a1a), Rgb::hex(0x8a1020), 8);
    }
    cairo_rectangle(cr, 350, 960, 100, 130);
    fillStroke(cr, Rgb::hex(0x2a1010), INK, 6);
    // Six lights go down the tree, switching between x 300 and 500, each on its own row 110 px
    // below the last.
    for (int e = 0; e < 6; ++e) {
      ellipse(cr, 300 + (e % 2) * 200, 300 + e * 110, 18, 10);
      setColor(cr, Rgb::hex(0xff2a3a));
      cairo_fill(cr);
    }
    png(sink, "assets/week5/images/christmas/evilTree.png", img);
  }
  {
    Image img(2600, 500);
    cairo_t* cr = img.c();
    cairo_move_to(cr, 0, 120);
    for (int i = 0; i <= 26; ++i) cairo_line_to(cr, i * 100, 90 + 40 * std::sin(i * 1.3));
    cairo_line_to(cr, 2600, 500);
    cairo_line_to(cr, 0, 500);
    cairo_close_path(cr);
    fillStroke(cr, Rgb::hex(0xcfd8e8), Rgb::hex(0x6a1020), 6);
    png(sink, "assets/week5/images/christmas/evilSnow.png", img);
  }
}

// ------------------------------------------------------------------ week 6 (pixel art, one base width)

// The base width of every school layer (the game sizes them all to the sky's width × 6): wide enough
// that the street and the trees still fill the view with the camera on the player.
constexpr int BASE = 320;

// Outlines the shapes in the surface itself before encoding, which is why the image is taken by
// non-const reference. It suits layers with cut-out shapes; the sky fills its whole canvas and
// goes through png directly.
void pixelPng(Sink& sink, const std::string& path, Image& img) {
  pixelOutline(img.surface.get(), INK);
  png(sink, path, img);
}

void school(Sink& sink) {
  {
    Image img(BASE, 144);
    // The pixel mode belongs to the drawing context, so every new image needs the call again
    // before anything is drawn on it.
    pixelMode(img.c());
    vGradient(img.c(), 0, 0, BASE, 144, Rgb::hex(0x7ec8ff), Rgb::hex(0xffd6ec));
    for (int i = 0; i < 5; ++i) {
      cairo_rectangle(img.c(), (i * 61) % BASE, 10 + (i * 17) % 40, 30, 6);
      setColor(img.c(), {1, 1, 1});
      cairo_fill(img.c());
    }
    png(sink, "assets/week6/images/weeb/weebSky.png", img);
  }
  {
    Image img(BASE, 144);
    cairo_t* cr = img.c();
    pixelMode(cr);
    cairo_rectangle(cr, 40, 40, 176, 70);
    setColor(cr, Rgb::hex(0xf2e6d8));
    cairo_fill(cr);
    cairo_rectangle(cr, 110, 20, 36, 22);
    setColor(cr, Rgb::hex(0xd96a6a));
    cairo_fill(cr);
    // Two rows of five windows: window 9 is column 4, row 1, at x 184 and y 78.
    for (int w = 0; w < 10; ++w) {
      cairo_rectangle(cr, 48 + (w % 5) * 34, 52 + (w / 5) * 26, 20, 14);
      setColor(cr, Rgb::hex(0x6ab0e0));
      cairo_fill(cr);
    }
    pixelPng(sink, "assets/week6/images/weeb/weebSchool.png", img);
  }
  {
    // The road runs on below the other layers: the camera, down on the singers, sees past row 144.
    Image img(BASE, 200);
    cairo_t* cr = img.c();
    pixelMode(cr);
    cairo_rectangle(cr, 0, 110, BASE, 90);
    setColor(cr, Rgb::hex(0xb8a890));
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i) {
      cairo_rectangle(cr, i * 34, 124, 20, 2);
      setColor(cr, Rgb::hex(0x8a7a66));
      cairo_fill(cr);
    }
    pixelPng(sink, "assets/week6/images/weeb/weebStreet.png", img);
  }
  {
    Image img(BASE, 144);
    cairo_t* cr = img.c();
    pixelMode(cr);
    for (int i = 0; i < 6; ++i) {
      ellipse(cr, 20 + i * 45, 80, 24, 30);
      setColor(cr, Rgb::hex(0x5fae5a));
      cairo_fill(cr);
      cairo_rectangle(cr, 17 + i * 45, 100, 6, 14);
      setColor(cr, Rgb::hex(0x7a5030));
      cairo_fill(cr);
    }
    pixelPng(sink, "assets/week6/images/weeb/weebTreesBack.png", img);
  }
  {
    // The big swaying tree: 19 frames that loop.
    Atlas a(Atlas::Kind::Packer);
    a.addSeq("trees_", 19, BASE, 200, [](Image& img, int i) {
      cairo_t* cr = img.c();
      pixelMode(cr);
      // One full sine turn is spread over 19 frames, so frame 19 would equal frame 0 and the loop
      // closes without a repeated picture. If the frame count changes, this divisor has to change
      // with it.
      const double sway = 4 * std::sin(i * 2 * M_PI / 19);
      cairo_rectangle(cr, 120, 110, 16, 90);
      setColor(cr, Rgb::hex(0x7a5030));
      cairo_fill(cr);
      for (int k = 0; k < 5; ++k) {
        // The clumps of blossom move by different amounts, from 1 to 1.8 times the sway, so the
        // crown bends while the trunk stands still. At its strongest that is about 7 px.
        ellipse(cr, 128 + sway * (1 + k * 0.2) + (k - 2) * 26, 70 + (k % 2) * 20, 40, 34);
        setColor(cr, Rgb::hex(0xff9ec8).mix(Rgb::hex(0xffd0e4), (k % 3) / 3.0));
        cairo_fill(cr);
      }
      pixelOutline(img.surface.get(), INK);
    });
    a.write(sink, "assets/week6/images/weeb/weebTrees");
  }
  {
    Atlas a;
    a.addSeq("PETALS ALL", 12, BASE, 144, [](Image& img, int i) {
      cairo_t* cr = img.c();
      pixelMode(cr);
      for (int k = 0; k < 18; ++k) {
        // Petals drift 5 px right and fall 6 px per frame, with a sine wobble of up to 10 px, and
        // wrap round at the canvas size. Petal 17 on frame 11 has y = 457 modulo 144 = 25.
        const double x = std::fmod(k * 37 + i * 5.0 + 10 * std::sin(k + i * 0.5), BASE),
                     y = std::fmod(k * 23 + i * 6.0, 144);
        // Positions are rounded to whole pixels so that the 3 × 2 petals keep a crisp, constant
        // shape.
        cairo_rectangle(cr, std::round(x), std::round(y), 3, 2);
        setColor(cr, Rgb::hex(0xffb3d1));
        cairo_fill(cr);
      }
    });
    a.write(sink, "assets/week6/images/weeb/petals");
  }
  {
    Atlas a;
    // Both moods share the dance and the spacing, so frame i of one matches frame i of the other
    // and a switch between them causes no jump.
    auto girls = [](Image& img, int i, bool scared) {
      cairo_t* cr = img.c();
      for (int g = 0; g < 3; ++g) {
        Look L;
        L.skin = Rgb::hex(0xffe1c4), L.hair = g == 0   ? Rgb::hex(0x6a3a2a)
                                              : g == 1 ? Rgb::hex(0x2a2a3a)
                                                       : Rgb::hex(0xd8a040);
        L.top = Rgb::hex(0xf4f4ff), L.bottom = Rgb::hex(0x3a4a8a), L.dress = true, L.mic = false, L.lashes = true;
        L.hairStyle = g == 1 ? Hair::Bob : Hair::Long;
        Pose p = dancePose(i % 15, 15, i < 15 ? -1 : 1);
        // These changes come after dancePose since the lean is scaled from the value it returned:
        // the girls keep swaying, at 0.3 of the usual amount.
        if (scared) p.eyes = 3, p.mouth = 4, p.lean *= 0.3, p.sweat = true;
        drawFigure(cr, L, p, 22 + g * 38, 56, 51, true);
      }
      // The outline is added once, after all three girls are drawn, so it follows the group as a
      // whole.
      pixelOutline(img.surface.get(), INK);
    };
    a.addSeq("BG girls group", 30, 120, 60, [&](Image& img, int i) { girls(img, i, false); });
    a.addSeq("BG fangirls dissuaded", 30, 120, 60, [&](Image& img, int i) { girls(img, i, true); });
    a.write(sink, "assets/week6/images/weeb/bgFreaks");
  }
  {
    Atlas a;
    a.addSeq("background 2", 6, 200, 120, [](Image& img, int i) {
      cairo_t* cr = img.c();
      pixelMode(cr);
      vGradient(cr, 0, 0, 200, 120, Rgb::hex(0x1a0508), Rgb::hex(0x4a0a14));
      cairo_rectangle(cr, 30, 30, 140, 60);
      setColor(cr, Rgb::hex(0x2a0a10));
      cairo_fill(cr);
      for (int w = 0; w < 8; ++w) {
        cairo_rectangle(cr, 38 + (w % 4) * 34, 40 + (w / 4) * 24, 18, 12);
        // The lit windows shift by one place per frame and the pattern repeats after three, so it
        // runs through exactly twice in the six frames.
        setColor(cr, (w + i) % 3 == 0 ? Rgb::hex(0xff3347) : Rgb::hex(0x5a0a14));
        cairo_fill(cr);
      }
      for (int k = 0; k < 4; ++k) {
        cairo_rectangle(cr, (k * 53 + i * 31) % 200, (k * 29 + i * 11) % 120, 40, 1);
        setColor(cr, Rgb::hex(0xff3347));
        cairo_fill(cr);
      }
    });
    a.write(sink, "assets/week6/images/weeb/animatedEvilSchool");
  }
}

}  // namespace

// Queues the stages without drawing anything; each function runs later, when its job is given a
// sink.
void addStageJobs(std::vector<Job>& jobs) {
  jobs.push_back({"stage:stage", 1.5, defaultStage});
  jobs.push_back({"stage:cloudsville", 1.0, cloudsville});
  jobs.push_back({"stage:halloween", 2.0, halloween});
  jobs.push_back({"stage:philly", 1.5, philly});
  jobs.push_back({"stage:limo", 1.5, limo});
  jobs.push_back({"stage:mall", 3.0, mall});
  jobs.push_back({"stage:school", 0.3, school});
  // Each holds one backdrop (up to 3600 × 1600) or one atlas shelf at a time, and its files: 23 MB at most.
  for (auto& job : jobs)
    if (job.name.rfind("stage:", 0) == 0) job.memory = 24 * MB;
}

}  // namespace cg
