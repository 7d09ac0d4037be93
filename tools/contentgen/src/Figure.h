#pragma once
// A parametric cartoon figure: one look per character, one pose per frame.
#include <string>

#include "Canvas.h"

namespace cg {

enum class Hair { Short, Spiky, Long, Bob, Puff, Bun, Slick, Ponytail, None };
enum class Hat { None, Cap, Santa, Beanie, Bow, Helmet };
enum class Head { Human, Skull, Pumpkin, Monster };

struct Look {
  Rgb skin{1, 0.85, 0.72}, hair{0.2, 0.2, 0.3}, top{0.8, 0.2, 0.2}, bottom{0.2, 0.2, 0.5}, shoe{0.15, 0.15, 0.2};
  Rgb accent{1, 1, 1}, hatColor{1, 1, 1}, eye{0.1, 0.1, 0.15};
  Rgb outline{0.08, 0.06, 0.12};
  double headR = 0.15;      // head radius as a share of the figure's height
  double shoulders = 0.26;  // shoulder width share
  double legs = 0.40;       // leg length share
  double limb = 0.075;      // limb thickness share
  Hair hairStyle = Hair::Short;
  Hat hat = Hat::None;
  Head head = Head::Human;
  bool dress = false, shorts = false, mic = true, lashes = false, scarf = false, shades = false, beard = false;
  bool coat = false;  // a long coat (dad, monster)
  int facing = 1;     // +1 faces screen right, -1 screen left
};

struct Pose {
  double lean = 0;                // upper-body tilt, -1 (left) … 1 (right)
  double shiftX = 0, shiftY = 0;  // of the whole body, in shares of the height
  double squash = 1;              // of the legs: below 1 crouches, above 1 stretches
  double armL = -12, armR = 12;   // upper-arm angles in degrees: 0 down, 90 screen right, -90 left, 180 up
  double bendL = 0, bendR = 0;    // forearm angle added to the upper arm
  double headTilt = 0;            // degrees
  double lookX = 0, lookY = 0;    // pupils, -1 … 1
  int mouth = 0;                  // 0 smile, 1 sing, 2 wide open, 3 frown, 4 "o", 5 grin with teeth, 6 flat
  int eyes = 0;                   // 0 open, 1 happy arcs, 2 crosses, 3 worried, 4 angry, 5 closed
  bool miss = false;              // grey-blue wash, a sweat drop
  bool sweat = false;
  double glow = 0;  // blue death glow 0 … 1
  double alpha = 1;
  double hairBlow = 0;  // hair streaming sideways, -1 … 1
  bool seated = false;  // sitting (the girlfriend on her speaker)
  double kick = 0;      // seated legs swing
};

// Draws the figure with its feet at (x, y) and the given height in pixels.
// pixel: no smoothing and one-pixel outlines, for the pixel-art characters.
void drawFigure(cairo_t* cr, const Look& look, const Pose& pose, double x, double y, double height, bool pixel = false);
// Just the head (icons, portraits): centred at (x, y) with radius r.
void drawHead(cairo_t* cr, const Look& look, const Pose& pose, double x, double y, double r, bool pixel = false);

// Pixel art: outlines every opaque region of an image in one pass (1 px, 4-neighbourhood).
void pixelOutline(cairo_surface_t* s, const Rgb& line);

}  // namespace cg
