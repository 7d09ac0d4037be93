/*
 * Draws cartoon characters with cairo from a Look, which holds the fixed appearance, and a Pose,
 * which holds what changes from frame to frame. drawFigure works upwards from the feet to hip,
 * neck and head and then paints in layers, while drawHead paints a head alone. Both pack the
 * context, outline width, tint and alpha into an Ink, and both go through headAt, which stacks the
 * parts of the head. The helpers build a cairo path and paint it at once, so each one relies on
 * the path being empty when it starts. pixelOutline is a separate pass over the pixels of a
 * finished image.
 */
#include "Figure.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cg {

namespace {

constexpr double DEG = M_PI / 180;

// Serves both as a point and as an offset. As in cairo, y grows downwards, so "up" is negative
// throughout.
struct P {
  double x, y;
};
P add(P a, P b) { return {a.x + b.x, a.y + b.y}; }
// The result has length 1, so scaling it by a limb's length gives the offset to the next joint.
// Growing degrees turn anticlockwise on screen, the opposite of rot and cairo_rotate.
P dirOf(double deg) { return {std::sin(deg * DEG), std::cos(deg * DEG)}; }  // 0 = down, 90 = right
P scale(P a, double s) { return {a.x * s, a.y * s}; }
// Positive degrees turn clockwise on screen, as with cairo_rotate: {0, -1} turned by 90 becomes
// {1, 0}. Joints computed here therefore line up with shapes drawn under a cairo rotation of the
// same angle.
P rot(P p, double deg) {
  double c = std::cos(deg * DEG), s = std::sin(deg * DEG);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// The paint settings shared by all parts of one figure. It borrows the cairo context and never
// destroys it. It is filled by position in drawHead and drawFigure, so reordering the fields means
// changing both.
struct Ink {
  cairo_t* cr;
  double lw;  // outline width (0 in pixel mode)
  bool miss;
  double glow;
  double alpha;
  Rgb line;
  // The miss tint goes on first and the glow over it, so a pose with both still shows the glow. A
  // glow of 1 is mixed in with weight 0.6, which keeps some of the part's own colour.
  Rgb c(const Rgb& in) const {
    Rgb v = miss ? missTint(in) : in;
    if (glow > 0) v = v.mix(Rgb{0.55, 0.8, 1.0}, glow * 0.6);
    return v;
  }
  // Paints the current path. Only the fill colour goes through c(); the outline keeps its colour
  // during a miss or a glow.
  void fill(const Rgb& col) const { fillStroke(cr, c(col), line, lw, alpha); }
  // Fills without an outline, for details such as pupils and teeth. cairo_fill also clears the
  // path for the next part.
  void flat(const Rgb& col) const {
    setColor(cr, c(col), alpha);
    cairo_fill(cr);
  }
  void limbLine(P a, P b, double thick, const Rgb& col) const {
    limb(cr, a.x, a.y, b.x, b.y, thick, c(col), line, lw, alpha);
  }
  void circle(P p, double r, const Rgb& col) const {
    ellipse(cr, p.x, p.y, r, r);
    fill(col);
  }
};

// Hair behind the head (long styles) and in front (fringes, spikes).
void hairBack(const Ink& k, const Look& L, const Pose& ps, P h, double r) {
  cairo_t* cr = k.cr;
  // The wind moves x only, and by more the further down the hair goes. In long hair the roots at
  // 1.05 r have no wind term, while the bottom shifts by 2.4 r at a blow of 1, so the hair swings
  // without leaving the head.
  const double blow = ps.hairBlow;
  switch (L.hairStyle) {
    case Hair::Long: {
      cairo_move_to(cr, h.x - r * 1.05, h.y - r * 0.2);
      cairo_curve_to(cr, h.x - r * 1.3 + blow * r * 1.6, h.y + r * 1.2, h.x - r * 0.9 + blow * r * 2.2, h.y + r * 2.2,
                     h.x - r * 0.2 + blow * r * 2.4, h.y + r * 2.0);
      cairo_line_to(cr, h.x + r * 0.3 + blow * r * 2.4, h.y + r * 2.0);
      cairo_curve_to(cr, h.x + r * 1.0 + blow * r * 2.2, h.y + r * 2.2, h.x + r * 1.3 + blow * r * 1.6, h.y + r * 1.2,
                     h.x + r * 1.05, h.y - r * 0.2);
      cairo_close_path(cr);
      k.fill(L.hair);
      break;
    }
    case Hair::Ponytail: {
      // The tail hangs on the side away from the face, and each x offset is multiplied by this
      // sign to mirror the shape.
      const double side = -L.facing;
      cairo_move_to(cr, h.x + side * r * 0.7, h.y - r * 0.5);
      cairo_curve_to(cr, h.x + side * r * 1.9 + blow * r, h.y - r * 0.6, h.x + side * r * 2.0 + blow * r * 1.5,
                     h.y + r * 0.8, h.x + side * r * 1.5 + blow * r * 2, h.y + r * 1.5);
      cairo_curve_to(cr, h.x + side * r * 1.2 + blow * r, h.y + r * 0.6, h.x + side * r * 1.0, h.y,
                     h.x + side * r * 0.6, h.y - r * 0.1);
      cairo_close_path(cr);
      k.fill(L.hair);
      break;
    }
    case Hair::Puff: {
      for (int i = 0; i < 7; ++i) {
        // Seven tufts in steps of 50 degrees from -150 to 150, with 0 to the right. The ring stays
        // open by 60 degrees around the left side.
        double a = -150 + i * 50;
        P c = add(h, scale(P{std::cos(a * DEG), std::sin(a * DEG)}, r * 0.95));
        ellipse(cr, c.x + blow * r * 0.3, c.y - r * 0.15, r * 0.55, r * 0.5);
        k.fill(L.hair);
      }
      break;
    }
    case Hair::Bun:
      // The bun reaches from 1.6 r to 0.7 r above the head's centre. The head is painted later and
      // its top is at about 1.02 r, so the lower part of the bun vanishes behind it.
      k.circle({h.x - L.facing * r * 0.3, h.y - r * 1.15}, r * 0.45, L.hair);
      break;
    default:
      break;
  }
}

// Runs after the head shape and before the face, so eyes and mouth stay on top of a fringe.
void hairFront(const Ink& k, const Look& L, const Pose& ps, P h, double r) {
  cairo_t* cr = k.cr;
  const double f = L.facing, blow = ps.hairBlow;
  switch (L.hairStyle) {
    case Hair::Spiky: {
      cairo_move_to(cr, h.x - r * 1.0, h.y - r * 0.05);
      const int n = 6;
      for (int i = 0; i <= n; ++i) {
        // Seven points from 195 to 345 degrees, 25 apart, go over the top of the head from left to
        // right. Even ones are tips at 1.55 r and odd ones valleys at 1.05 r, so the row begins
        // and ends with a tip; an odd n would end it in a valley.
        double a = 195 + i * (150.0 / n);
        double rr = (i % 2) ? r * 1.05 : r * 1.55;
        double x = h.x + std::cos(a * DEG) * rr - f * r * 0.15 + blow * r * 0.4;
        double y = h.y + std::sin(a * DEG) * rr;
        cairo_line_to(cr, x, y);
      }
      cairo_line_to(cr, h.x + r * 1.0, h.y - r * 0.05);
      cairo_curve_to(cr, h.x + r * 0.6, h.y - r * 0.7, h.x - r * 0.6, h.y - r * 0.7, h.x - r * 1.0, h.y - r * 0.05);
      cairo_close_path(cr);
      k.fill(L.hair);
      break;
    }
    case Hair::Short:
    case Hair::Long:
    case Hair::Ponytail:
    case Hair::Bun:
    case Hair::Bob: {
      // The styles in this group share one cap of hair, since hairBack adds what sets long hair,
      // ponytail and bun apart. Only the bob comes down beside the face, to 0.55 r below the
      // centre instead of 0.1 r.
      const double drop = L.hairStyle == Hair::Bob ? 0.55 : 0.1;
      cairo_move_to(cr, h.x - r * 1.06, h.y + r * drop);
      cairo_curve_to(cr, h.x - r * 1.2, h.y - r * 1.35, h.x + r * 1.2, h.y - r * 1.35, h.x + r * 1.06, h.y + r * drop);
      // A fringe that sweeps away from the face.
      cairo_curve_to(cr, h.x + r * 0.8, h.y - r * 0.35, h.x + f * r * 0.2, h.y - r * 0.55,
                     h.x - f * r * 0.2 + blow * r * 0.2, h.y - r * 0.35);
      cairo_curve_to(cr, h.x - r * 0.5, h.y - r * 0.5, h.x - r * 0.9, h.y - r * 0.2, h.x - r * 1.06, h.y + r * drop);
      cairo_close_path(cr);
      k.fill(L.hair);
      break;
    }
    case Hair::Slick: {
      cairo_move_to(cr, h.x - r * 1.04, h.y);
      cairo_curve_to(cr, h.x - r * 1.1, h.y - r * 1.4, h.x + r * 1.3, h.y - r * 1.3, h.x + r * 1.04, h.y - r * 0.1);
      cairo_curve_to(cr, h.x + r * 0.5, h.y - r * 0.6, h.x - r * 0.4, h.y - r * 0.6, h.x - r * 1.04, h.y);
      cairo_close_path(cr);
      k.fill(L.hair);
      break;
    }
    case Hair::Puff: {
      ellipse(cr, h.x, h.y - r * 0.75, r * 0.95, r * 0.45);
      k.fill(L.hair);
      break;
    }
    default:
      break;
  }
}

// Painted after the face, so a low edge covers the hair and brow. Offsets multiplied by f mirror
// with the facing side; the others are symmetric.
void hat(const Ink& k, const Look& L, P h, double r) {
  cairo_t* cr = k.cr;
  const double f = L.facing;
  switch (L.hat) {
    case Hat::Cap: {
      cairo_move_to(cr, h.x - r * 1.02, h.y - r * 0.25);
      cairo_curve_to(cr, h.x - r * 1.0, h.y - r * 1.45, h.x + r * 1.0, h.y - r * 1.45, h.x + r * 1.02, h.y - r * 0.25);
      cairo_close_path(cr);
      k.fill(L.hatColor);
      // Brim towards the facing side.
      cairo_move_to(cr, h.x + f * r * 0.2, h.y - r * 0.4);
      cairo_curve_to(cr, h.x + f * r * 1.2, h.y - r * 0.5, h.x + f * r * 1.75, h.y - r * 0.3, h.x + f * r * 1.7,
                     h.y - r * 0.15);
      cairo_line_to(cr, h.x + f * r * 0.4, h.y - r * 0.2);
      cairo_close_path(cr);
      k.fill(L.accent);
      ellipse(cr, h.x - f * r * 0.1, h.y - r * 0.85, r * 0.25, r * 0.2);
      k.fill(L.accent);
      break;
    }
    case Hat::Santa: {
      cairo_move_to(cr, h.x - r * 1.05, h.y - r * 0.45);
      // The curve ends at the tip, 1.5 r away from the facing side and 1.3 r up. The pompom below
      // is centred on the same point, so the two have to move together.
      cairo_curve_to(cr, h.x - r * 0.8, h.y - r * 1.6, h.x + r * 0.6, h.y - r * 1.8, h.x - f * r * 1.5, h.y - r * 1.3);
      cairo_curve_to(cr, h.x + r * 0.6, h.y - r * 1.3, h.x + r * 1.0, h.y - r * 1.0, h.x + r * 1.05, h.y - r * 0.45);
      cairo_close_path(cr);
      k.fill(Rgb::hex(0xd32f2f));
      // The band spans 0.65 r to 0.23 r above the centre and so covers the red part's lower edge
      // at 0.45 r.
      roundRect(cr, h.x - r * 1.15, h.y - r * 0.65, r * 2.3, r * 0.42, r * 0.2);
      k.fill(Rgb{1, 1, 1});
      k.circle({h.x - f * r * 1.5, h.y - r * 1.3}, r * 0.24, Rgb{1, 1, 1});
      break;
    }
    case Hat::Beanie: {
      cairo_move_to(cr, h.x - r * 1.05, h.y - r * 0.3);
      cairo_curve_to(cr, h.x - r * 1.05, h.y - r * 1.5, h.x + r * 1.05, h.y - r * 1.5, h.x + r * 1.05, h.y - r * 0.3);
      cairo_close_path(cr);
      k.fill(L.hatColor);
      k.circle({h.x, h.y - r * 1.28}, r * 0.22, L.accent);
      break;
    }
    case Hat::Bow: {
      // Both loops start at this point and are painted as one path; the knot comes last and hides
      // where they meet.
      P b{h.x - f * r * 0.55, h.y - r * 0.95};
      cairo_move_to(cr, b.x, b.y);
      cairo_line_to(cr, b.x - r * 0.5, b.y - r * 0.35);
      cairo_line_to(cr, b.x - r * 0.5, b.y + r * 0.3);
      cairo_close_path(cr);
      cairo_move_to(cr, b.x, b.y);
      cairo_line_to(cr, b.x + r * 0.5, b.y - r * 0.35);
      cairo_line_to(cr, b.x + r * 0.5, b.y + r * 0.3);
      cairo_close_path(cr);
      k.fill(L.hatColor);
      k.circle(b, r * 0.14, L.hatColor.darker(0.2));
      break;
    }
    case Hat::Helmet: {
      cairo_move_to(cr, h.x - r * 1.2, h.y - r * 0.2);
      cairo_curve_to(cr, h.x - r * 1.2, h.y - r * 1.55, h.x + r * 1.2, h.y - r * 1.55, h.x + r * 1.2, h.y - r * 0.2);
      cairo_close_path(cr);
      k.fill(L.hatColor);
      break;
    }
    default:
      break;
  }
}

// The skull and the pumpkin have fixed eyes and ignore ps.eyes; the pumpkin ignores ps.mouth too.
void face(const Ink& k, const Look& L, const Pose& ps, P h, double r, bool pixel) {
  cairo_t* cr = k.cr;
  const double f = L.facing;
  const P fc{h.x + f * r * 0.22, h.y + r * 0.05};  // the face sits towards the facing side
  const double er = r * 0.2;
  const Rgb dark = L.eye;
  // Pixel mode uses a width of 1 at every size. Otherwise the width grows with the head once r
  // passes about 14 and is held at 1 below that.
  const double lw = std::max(pixel ? 1.0 : r * 0.07, 1.0);
  // Strokes the current path and clears it. That clearing matters to the arcs below, because
  // cairo_arc draws a line from the current point to its start if there is one.
  auto stroke = [&](double w) {
    setColor(cr, k.c(dark), k.alpha);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
  };
  for (int side = -1; side <= 1; side += 2) {
    P e{fc.x + side * r * 0.36, fc.y - r * 0.12};
    if (L.head == Head::Skull) {
      ellipse(cr, e.x, e.y, er * 1.2, er * 1.3);
      k.flat(Rgb{0.1, 0.1, 0.12});
      continue;
    }
    if (L.head == Head::Pumpkin) {
      cairo_move_to(cr, e.x - er, e.y + er * 0.7);
      cairo_line_to(cr, e.x, e.y - er);
      cairo_line_to(cr, e.x + er, e.y + er * 0.7);
      cairo_close_path(cr);
      k.flat(Rgb{0.2, 0.1, 0.0});
      continue;
    }
    switch (ps.eyes) {
      // cairo measures angles clockwise from the right, so 1.1 to 1.9 pi runs over the top and
      // gives an arch.
      case 1:  // happy arcs
        cairo_arc(cr, e.x, e.y + er * 0.4, er, M_PI * 1.1, M_PI * 1.9);
        stroke(lw * 1.4);
        break;
      case 2:  // crosses
        cairo_move_to(cr, e.x - er, e.y - er), cairo_line_to(cr, e.x + er, e.y + er);
        cairo_move_to(cr, e.x + er, e.y - er), cairo_line_to(cr, e.x - er, e.y + er);
        stroke(lw * 1.3);
        break;
      case 5:
        cairo_move_to(cr, e.x - er, e.y), cairo_line_to(cr, e.x + er, e.y);
        stroke(lw * 1.3);
        break;
      // Also catches 3 and 4, which are open eyes with tilted brows, and any value without a case
      // of its own.
      default: {
        const Rgb white = L.head == Head::Monster ? Rgb::hex(0xfff3a0) : Rgb{1, 1, 1};
        ellipse(cr, e.x, e.y, er * 0.85, er * 1.1);
        if (pixel)
          k.flat(white);
        else
          k.fill(white);
        const Rgb pupil = L.head == Head::Monster ? Rgb::hex(0xc0171d) : dark;
        // Even with lookX at 0 the pupil sits 0.15 er towards the facing side; looking fully that
        // way adds 0.35 er.
        ellipse(cr, e.x + ps.lookX * er * 0.35 + f * er * 0.15, e.y + ps.lookY * er * 0.4, er * 0.45, er * 0.6);
        k.flat(pupil);
        // Brows tell worried from angry.
        if (ps.eyes == 3 || ps.eyes == 4 || L.lashes) {
          // Multiplying by side mirrors the brows. For the left eye (side -1) at value 4, the
          // outer end is 0.95 er above the eye's centre and the inner end 1.95 er, so the inner
          // ends rise. Value 3 lowers them instead. Lashes alone give a level line.
          double tilt = ps.eyes == 4 ? 0.5 : ps.eyes == 3 ? -0.45 : 0;
          cairo_move_to(cr, e.x - er, e.y - er * 1.45 - side * tilt * er);
          cairo_line_to(cr, e.x + er, e.y - er * 1.45 + side * tilt * er);
          stroke(lw * 1.2);
        }
      }
    }
  }
  // Painted after the eyes so that the bar lies over them.
  if (L.shades) {
    roundRect(cr, fc.x - r * 0.7, fc.y - r * 0.32, r * 1.4, r * 0.36, r * 0.1);
    k.flat(Rgb{0.05, 0.05, 0.08});
  }
  // Mouth.
  const P m{fc.x + f * r * 0.05, fc.y + r * 0.45};
  const double mw = r * 0.34;
  // Seven points, evenly spaced across 2.6 mw, alternate between 0.5 and 0.1 mw below the mouth's
  // centre and make the jagged lower edge. The return also skips the beard.
  if (L.head == Head::Pumpkin) {
    cairo_move_to(cr, m.x - mw * 1.3, m.y - mw * 0.3);
    for (int i = 0; i <= 6; ++i)
      cairo_line_to(cr, m.x - mw * 1.3 + i * mw * 2.6 / 6, m.y + ((i % 2) ? mw * 0.1 : mw * 0.5));
    cairo_line_to(cr, m.x + mw * 1.3, m.y - mw * 0.3);
    cairo_close_path(cr);
    k.flat(Rgb{0.2, 0.1, 0.0});
    return;
  }
  switch (ps.mouth) {
    case 1:
    case 2:
    case 4: {
      // Value 2 opens widest, 1 is lower at the same width, and 4 is narrow and rounder. The
      // tongue is drawn for 1 and 2 only, and not in pixel mode.
      const double open = ps.mouth == 2 ? 1.0 : ps.mouth == 4 ? 0.7 : 0.65;
      const double wide = ps.mouth == 4 ? 0.55 : 1.0;
      ellipse(cr, m.x, m.y + mw * 0.2, mw * wide, mw * open);
      k.flat(Rgb{0.35, 0.05, 0.1});
      if (!pixel && ps.mouth != 4) {
        ellipse(cr, m.x, m.y + mw * 0.2 + mw * open * 0.45, mw * wide * 0.55, mw * open * 0.35);
        k.flat(Rgb{0.9, 0.4, 0.45});
      }
      break;
    }
    // This arc runs over the top, so the corners turn down; the one under default runs along the
    // bottom and smiles.
    case 3:
      cairo_arc(cr, m.x, m.y + mw * 0.7, mw * 0.8, M_PI * 1.15, M_PI * 1.85);
      stroke(lw * 1.3);
      break;
    case 5: {
      cairo_move_to(cr, m.x - mw * 1.2, m.y - mw * 0.2);
      cairo_curve_to(cr, m.x - mw * 0.5, m.y + mw * 0.9, m.x + mw * 0.5, m.y + mw * 0.9, m.x + mw * 1.2,
                     m.y - mw * 0.2);
      cairo_close_path(cr);
      k.flat(Rgb{0.3, 0.0, 0.05});
      // Five teeth stand 0.5 mw apart, from -1 to 1 mw, and point down from the upper lip.
      for (int i = 0; i < 5; ++i) {
        double x = m.x - mw * 1.0 + i * mw * 0.5;
        cairo_move_to(cr, x - mw * 0.18, m.y - mw * 0.12);
        cairo_line_to(cr, x + mw * 0.18, m.y - mw * 0.12);
        cairo_line_to(cr, x, m.y + mw * 0.3);
        cairo_close_path(cr);
        k.flat(Rgb{1, 1, 0.95});
      }
      break;
    }
    case 6:
      cairo_move_to(cr, m.x - mw * 0.6, m.y + mw * 0.2);
      cairo_line_to(cr, m.x + mw * 0.6, m.y + mw * 0.2);
      stroke(lw * 1.2);
      break;
    default:
      cairo_arc(cr, m.x, m.y - mw * 0.2, mw * 0.75, M_PI * 0.15, M_PI * 0.85);
      stroke(lw * 1.3);
  }
  // Both curves span the jaw. In the middle the beard lies between about 0.68 r and 1.13 r below
  // the head's centre, which leaves the mouth's centre at 0.5 r free.
  if (L.beard) {
    cairo_move_to(cr, h.x - r * 0.8, h.y + r * 0.3);
    cairo_curve_to(cr, h.x - r * 0.6, h.y + r * 1.4, h.x + r * 0.6, h.y + r * 1.4, h.x + r * 0.8, h.y + r * 0.3);
    cairo_curve_to(cr, h.x + r * 0.4, h.y + r * 0.8, h.x - r * 0.4, h.y + r * 0.8, h.x - r * 0.8, h.y + r * 0.3);
    k.fill(L.hair);
  }
}

// Layers the head from back to front: back hair, head shape, front hair, face, hat, sweat drop.
// Pass withBack as false if the back hair has already been drawn behind the body.
void headAt(const Ink& k, const Look& L, const Pose& ps, P h, double r, bool pixel, bool withBack = true) {
  cairo_t* cr = k.cr;
  cairo_save(cr);
  // Moving the origin to h, turning and moving back makes the head turn about its own centre,
  // while the parts go on using canvas coordinates.
  cairo_translate(cr, h.x, h.y);
  cairo_rotate(cr, ps.headTilt * DEG);
  cairo_translate(cr, -h.x, -h.y);
  if (withBack) hairBack(k, L, ps, h, r);
  switch (L.head) {
    case Head::Skull:
      ellipse(cr, h.x, h.y - r * 0.05, r * 1.0, r * 1.05);
      k.fill(Rgb::hex(0xf2efe6));
      break;
    case Head::Pumpkin:
      for (int i = -1; i <= 1; ++i) {
        ellipse(cr, h.x + i * r * 0.45, h.y, r * 0.62, r * 0.95);
        k.fill(Rgb::hex(0xf28c28).darker(i == 0 ? 0 : 0.1));
      }
      roundRect(cr, h.x - r * 0.12, h.y - r * 1.3, r * 0.24, r * 0.4, r * 0.05);
      k.fill(Rgb::hex(0x3f7a2a));
      break;
    case Head::Monster:
      cairo_move_to(cr, h.x - r * 0.95, h.y + r * 0.3);
      cairo_curve_to(cr, h.x - r * 1.1, h.y - r * 1.5, h.x + r * 1.1, h.y - r * 1.5, h.x + r * 0.95, h.y + r * 0.3);
      cairo_curve_to(cr, h.x + r * 0.9, h.y + r * 1.2, h.x - r * 0.9, h.y + r * 1.2, h.x - r * 0.95, h.y + r * 0.3);
      k.fill(L.skin);
      break;
    default:
      ellipse(cr, h.x, h.y, r, r * 1.02);
      k.fill(L.skin);
  }
  // Skulls and pumpkins get no front hair, whatever style the look names, but a hat is still drawn
  // on them.
  if (L.head == Head::Human || L.head == Head::Monster) hairFront(k, L, ps, h, r);
  face(k, L, ps, h, r, pixel);
  hat(k, L, h, r);
  // A miss brings the drop even if the pose does not ask for sweat. Its blue does not go through
  // k.c, so neither the miss tint nor the glow changes it.
  if (ps.sweat || ps.miss) {
    const P d{h.x - L.facing * r * 0.85, h.y - r * 0.55};
    cairo_move_to(cr, d.x, d.y - r * 0.35);
    cairo_curve_to(cr, d.x + r * 0.25, d.y, d.x + r * 0.2, d.y + r * 0.2, d.x, d.y + r * 0.2);
    cairo_curve_to(cr, d.x - r * 0.2, d.y + r * 0.2, d.x - r * 0.25, d.y, d.x, d.y - r * 0.35);
    fillStroke(cr, Rgb{0.6, 0.85, 1.0}, k.line, k.lw * 0.7, k.alpha);
  }
  cairo_restore(cr);
}

}  // namespace

// (x, y) is the centre of the head, not the feet as in drawFigure. The save and restore keep the
// drawing state set here from reaching the caller.
void drawHead(cairo_t* cr, const Look& look, const Pose& pose, double x, double y, double r, bool pixel) {
  cairo_save(cr);
  if (pixel) pixelMode(cr);
  // The outline is 9% of the radius but at least 1.5, which takes over below a radius of about 17.
  // In pixel mode it is 0, and pixelOutline can ink the edge of the finished picture.
  Ink k{cr, pixel ? 0 : std::max(1.5, r * 0.09), pose.miss, pose.glow, pose.alpha, look.outline};
  headAt(k, look, pose, {x, y}, r, pixel);
  cairo_restore(cr);
}

// (x, y) is the ground point between the feet and H the standing height. The positions are worked
// out from the feet up, and the order of painting decides what covers what, so moving a block
// changes the picture.
void drawFigure(cairo_t* cr, const Look& L, const Pose& ps, double x, double y, double H, bool pixel) {
  cairo_save(cr);
  if (pixel) pixelMode(cr);
  Ink k{cr, pixel ? 0 : std::max(2.0, H * 0.012), ps.miss, ps.glow, ps.alpha, L.outline};
  const double r = L.headR * H, limbW = L.limb * H, legLen = L.legs * H;
  // The torso gets the height that legs and head leave over. With legs 0.45 and headR 0.12 that is
  // 0.55 - 0.228 = 0.322 of H. A look must keep 1 - legs above 1.9 times headR, or no torso
  // remains.
  const double torsoH = (1 - L.legs) * H - 2 * r * 0.95;
  const P feet{x + ps.shiftX * H, y};
  // Squash scales the hip's height above the ground: legs of 100 and a squash of 0.8 put it 80 up.
  // shiftX carries the feet along, but shiftY moves only the hip and what hangs on it, so standing
  // feet stay planted.
  const P hip{feet.x, y - legLen * ps.squash + ps.shiftY * H};
  const double leanDeg = ps.lean * 16;
  // Turns a point measured from the hip into a canvas point, leaned like the torso path below.
  // Neck, shoulders and scarf go through it so that they stay attached when the figure leans.
  auto up = [&](P local) { return add(hip, rot(local, leanDeg)); };

  const double torsoTop = -torsoH;
  const P neck0 = up({0, torsoTop});
  // The head's centre swings about the neck by only 0.3 of the tilt, while headAt turns the head
  // by all of it. A tilt of 10 degrees moves the centre by 3.
  const P headC = add(neck0, rot({0, -r * 0.92}, ps.headTilt * 0.3));
  // Long hair hangs behind everything else.
  {
    // The same turn as in headAt. The two must match, or the back hair would come apart from the
    // head drawn later.
    cairo_save(cr);
    cairo_translate(cr, headC.x, headC.y);
    cairo_rotate(cr, ps.headTilt * DEG);
    cairo_translate(cr, -headC.x, -headC.y);
    hairBack(k, L, ps, headC, r);
    cairo_restore(cr);
  }
  // Legs: planted feet, knees that bend out as the body drops.
  const double hipW = L.shoulders * H * 0.38;
  // Each leg adds two segments, upper then lower, so even indices are thighs and odd ones shins.
  // The colours and the shoes below depend on that order.
  std::vector<std::pair<P, P>> legs;
  for (int side = -1; side <= 1; side += 2) {
    P hj{hip.x + side * hipW, hip.y};
    // The feet stand slightly wider than the hips, and the ankle ends above the ground to leave
    // room for the shoe.
    P ft{feet.x + side * hipW * (ps.seated ? 0.8 : 1.25), y - limbW * 0.45};
    if (ps.seated) {
      // Sitting: thighs forward, shins hanging down and swinging.
      P knee{hj.x + L.facing * legLen * 0.45, hj.y + limbW * 0.2};
      // The kick swings the shins in opposite directions. Facing right with a kick of 1, the left
      // shin goes 17 degrees forward and the right one 33 back; at 0 both hang 8 degrees back.
      P foot = add(knee, scale(dirOf(-L.facing * (8 + ps.kick * 25 * side)), legLen * 0.5));
      legs.push_back({hj, knee});
      legs.push_back({knee, foot});
      continue;
    }
    // The knee is the tip of a triangle with two equal sides, each half the leg's length, over the
    // line from hip to foot.
    const double d = std::hypot(ft.x - hj.x, ft.y - hj.y);
    const double half = legLen / 2;
    // Standing legs stay nearly straight; only a crouch pushes the knees out.
    const double crouch = std::clamp((1 - ps.squash) * 4, 0.15, 1.0);
    // With a leg of 100 and d at 80 the tip lies sqrt(2500 - 1600) = 30 off the line; a squash of
    // 0.8 gives a crouch of 0.8 and so a bend of 24. A foot out of reach gives 0, a straight leg.
    // The inner max guards the root against rounding below zero.
    const double bend = (d < 2 * half ? std::sqrt(std::max(0.0, half * half - d * d / 4)) : 0) * crouch;
    P mid{(hj.x + ft.x) / 2 + side * bend, (hj.y + ft.y) / 2};
    legs.push_back({hj, mid});
    legs.push_back({mid, ft});
  }
  // A dress bares the whole leg, shorts only the lower half.
  const Rgb legUpper = L.dress ? L.skin : L.bottom;
  const Rgb legLower = (L.dress || L.shorts) ? L.skin : L.bottom;
  for (std::size_t i = 0; i < legs.size(); ++i)
    k.limbLine(legs[i].first, legs[i].second, limbW * 1.1, (i % 2) ? legLower : legUpper);
  // Starts at 1 and steps by 2 to visit the shins only, whose second point is the foot.
  for (std::size_t i = 1; i < legs.size(); i += 2) {
    P ft = legs[i].second;
    ellipse(cr, ft.x + L.facing * limbW * 0.45, ft.y + limbW * 0.1, limbW * 1.0, limbW * 0.55);
    k.fill(L.shoe);
  }

  // Torso.
  const double shW = L.shoulders * H;
  // cairo stores path points already transformed, and restore does not drop the path. The leaned
  // shape therefore survives the restore and is painted under the normal matrix.
  cairo_save(cr);
  cairo_translate(cr, hip.x, hip.y);
  cairo_rotate(cr, leanDeg * DEG);
  cairo_move_to(cr, -shW * 0.42, limbW * 0.3);
  cairo_curve_to(cr, -shW * 0.5, -torsoH * 0.5, -shW * 0.62, -torsoH * 0.85, -shW * 0.5, -torsoH);
  cairo_line_to(cr, shW * 0.5, -torsoH);
  cairo_curve_to(cr, shW * 0.62, -torsoH * 0.85, shW * 0.5, -torsoH * 0.5, shW * 0.42, limbW * 0.3);
  cairo_close_path(cr);
  cairo_restore(cr);
  k.fill(L.top);
  if (L.dress || L.coat) {
    cairo_save(cr);
    cairo_translate(cr, hip.x, hip.y);
    // The skirt or coat tail takes half of the lean, so it hangs straighter than the torso. If a
    // look has both, the coat decides length and colour.
    cairo_rotate(cr, leanDeg * DEG * 0.5);
    const double len = L.coat ? legLen * 0.45 : legLen * 0.5;
    cairo_move_to(cr, -shW * 0.42, -limbW * 0.3);
    cairo_line_to(cr, -shW * 0.65 - ps.hairBlow * shW * 0.2, len);
    cairo_curve_to(cr, -shW * 0.2, len * 1.08, shW * 0.2, len * 1.08, shW * 0.65 - ps.hairBlow * shW * 0.2, len);
    cairo_line_to(cr, shW * 0.42, -limbW * 0.3);
    cairo_close_path(cr);
    cairo_restore(cr);
    k.fill(L.coat ? L.top.darker(0.15) : L.top);
  }
  // A belt / collar line in the accent colour.
  {
    cairo_save(cr);
    cairo_translate(cr, hip.x, hip.y);
    cairo_rotate(cr, leanDeg * DEG);
    // A V from the shoulder line down a fifth of the torso. It is stroked directly instead of
    // through Ink's painting methods, so the tint and alpha are applied by hand.
    cairo_move_to(cr, -shW * 0.2, -torsoH);
    cairo_line_to(cr, 0, -torsoH * 0.8);
    cairo_line_to(cr, shW * 0.2, -torsoH);
    cairo_restore(cr);
    setColor(cr, k.c(L.accent), ps.alpha);
    cairo_set_line_width(cr, std::max(1.0, limbW * 0.35));
    cairo_stroke(cr);
  }
  if (L.scarf) {
    P n = up({0, -torsoH});
    roundRect(cr, n.x - shW * 0.42, n.y - limbW * 0.5, shW * 0.84, limbW * 0.9, limbW * 0.4);
    k.fill(L.accent);
    // The loose end starts under the band on the side away from the face, and hairBlow moves it as
    // well.
    P tail = up({-L.facing * shW * 0.3, -torsoH + limbW * 0.4});
    k.limbLine(tail, add(tail, {-L.facing * shW * 0.45 + ps.hairBlow * shW * 0.3, limbW * 1.8}), limbW * 0.6, L.accent);
  }

  // Arms are drawn over the torso; the head goes last so the face always reads.
  auto arm = [&](int side, double a, double b, bool holdsMic) {
    // The shoulder leans with the torso, but the arm's angles are measured on the canvas: 0 hangs
    // down and 90 points right for either arm, so the left one reaches outwards at -90. The bend
    // adds to the first angle at the elbow; 90 and 90 make the forearm point straight up.
    P s = up({side * shW * 0.5, -torsoH + limbW * 0.55});
    P e = add(s, scale(dirOf(a), H * 0.16));
    P h = add(e, scale(dirOf(a + b), H * 0.155));
    k.limbLine(s, e, limbW, L.top);
    k.limbLine(e, h, limbW * 0.9, L.coat ? L.top : L.skin);
    k.circle(h, limbW * 0.62, L.skin);
    if (holdsMic) {
      P d = dirOf(a + b);
      P tip = add(h, scale(P{-d.y * side, d.x * side}, 0));
      // The microphone points straight up from the hand, whatever the angle of the forearm.
      P top = add(tip, scale(P{0, -1}, limbW * 1.1));
      k.limbLine(tip, top, limbW * 0.45, Rgb{0.18, 0.18, 0.22});
      k.circle(top, limbW * 0.42, Rgb{0.55, 0.58, 0.62});
    }
  };
  // The microphone goes into the hand on the facing side, and only if the look has one.
  const bool micRight = L.facing > 0;
  // False because the back hair was already painted behind the body; drawing it again here would
  // put it over the torso.
  headAt(k, L, ps, headC, r, pixel, false);
  arm(-1, ps.armL, ps.bendL, L.mic && !micRight);
  arm(1, ps.armR, ps.bendR, L.mic && micRight);
  cairo_restore(cr);
}

// Gives a picture hard edges and a one-pixel outline, in place. The surface must be an image with
// 32-bit ARGB pixels. The flush before reading and the mark_dirty after writing are what cairo
// asks for when pixels are touched directly.
void pixelOutline(cairo_surface_t* s, const Rgb& line) {
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  unsigned char* d = cairo_image_surface_get_data(s);
  // The tests read this copy, not the surface. Otherwise fresh outline pixels would count as part
  // of the figure and the ink would spread along the scan.
  std::vector<std::uint32_t> src(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      src[static_cast<std::size_t>(y) * w + x] = reinterpret_cast<std::uint32_t*>(d + y * stride)[x];
  // Alpha is full, so the premultiplied colour equals the plain one. Channels have to lie in 0 to
  // 1, as a larger value would spill into the neighbouring byte; the casts round down, so 0.5
  // becomes 127.
  const std::uint32_t ink = 0xff000000u | (static_cast<std::uint32_t>(line.r * 255) << 16) |
                            (static_cast<std::uint32_t>(line.g * 255) << 8) | static_cast<std::uint32_t>(line.b * 255);
  auto opaque = [&](int x, int y) {
    // A pixel belongs to the figure from alpha 101 upwards. Positions off the surface count as
    // empty, and no ink can be put there, so a figure needs a free pixel around it for a closed
    // outline.
    return x >= 0 && y >= 0 && x < w && y < h && (src[static_cast<std::size_t>(y) * w + x] >> 24) > 100;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* px = reinterpret_cast<std::uint32_t*>(d + y * stride) + x;
      if (opaque(x, y)) {
        *px |= 0xff000000u;  // pixel art keeps hard alpha
        continue;
      }
      // Only the four direct neighbours count, so a pixel that touches the figure just at a corner
      // gets no ink. Everything else is cleared, including faint edge pixels that failed the alpha
      // test.
      if (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1))
        *px = ink;
      else
        *px = 0;
    }
  cairo_surface_mark_dirty(s);
}

}  // namespace cg
