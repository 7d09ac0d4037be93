#include "Characters.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Atlas.h"
#include "Jobs.h"

namespace cg {

Look lookOf(const std::string& id) {
  Look L;
  auto bfBase = [] {
    Look b;
    b.skin = Rgb::hex(0xffdcc2), b.hair = Rgb::hex(0x3fc1e8), b.top = Rgb::hex(0x2f6fd6), b.bottom = Rgb::hex(0x1b2a4a);
    b.shoe = Rgb::hex(0xe53935), b.hat = Hat::Cap, b.hatColor = Rgb::hex(0xf4f4f4), b.accent = Rgb::hex(0xe53935);
    b.hair = Rgb::hex(0x3fc1e8), b.facing = -1, b.headR = 0.17, b.legs = 0.36, b.shorts = true;
    b.eye = Rgb::hex(0x16202c);
    b.hairStyle = Hair::Spiky;
    return b;
  };
  auto gfBase = [] {
    Look g;
    g.skin = Rgb::hex(0xffe0cf), g.hair = Rgb::hex(0x9c1f35), g.top = Rgb::hex(0xe8334a), g.bottom = Rgb::hex(0xe8334a);
    g.shoe = Rgb::hex(0x6a0f22), g.dress = true, g.lashes = true, g.mic = false, g.hair = Rgb::hex(0x9c1f35);
    g.hat = Hat::Bow, g.hatColor = Rgb::hex(0xffd1dc), g.accent = Rgb::hex(0xffd1dc), g.facing = 1, g.headR = 0.16;
    g.legs = 0.4;
    g.hairStyle = Hair::Long;
    return g;
  };
  if (id == "bf" || id == "bf-pixel" || id == "bf-pixel-dead") return bfBase();
  if (id == "bf-car") {
    L = bfBase();
    L.scarf = true, L.accent = Rgb::hex(0xff9800);
    return L;
  }
  if (id == "bf-christmas") {
    L = bfBase();
    L.hat = Hat::Santa, L.scarf = true, L.accent = Rgb::hex(0x2e9b4f), L.top = Rgb::hex(0x2f6fd6), L.shorts = false;
    return L;
  }
  if (id == "bf-old") {
    L = bfBase();
    L.hat = Hat::None, L.hair = Rgb::hex(0x2b4fa0), L.hairStyle = Hair::Slick;
    return L;
  }
  if (id == "gf" || id == "gf-car" || id == "gf-pixel") {
    L = gfBase();
    return L;
  }
  if (id == "gf-christmas") {
    L = gfBase();
    L.hat = Hat::Santa, L.top = Rgb::hex(0xc62828), L.accent = Rgb::hex(0xffffff);
    return L;
  }
  if (id == "dad") {
    L.skin = Rgb::hex(0xe2d3f5), L.hair = Rgb::hex(0x1b1024), L.top = Rgb::hex(0x6a2fa8), L.bottom = Rgb::hex(0x3a1a63);
    L.shoe = Rgb::hex(0x1b1024), L.accent = Rgb::hex(0xe0c3ff), L.coat = true, L.facing = 1, L.headR = 0.11;
    L.shoulders = 0.3, L.legs = 0.45, L.limb = 0.07, L.eye = Rgb::hex(0x1b1024);
    L.hairStyle = Hair::Slick, L.beard = true;
    return L;
  }
  if (id == "tovrin") {
    L.skin = Rgb::hex(0xe8b98a), L.hair = Rgb::hex(0xf4f7ff), L.top = Rgb::hex(0xf2b632), L.bottom = Rgb::hex(0x6b4e16);
    L.shoe = Rgb::hex(0x3d2b0a), L.accent = Rgb::hex(0x7fd3ff), L.scarf = true, L.coat = true, L.facing = 1;
    L.headR = 0.12, L.legs = 0.44, L.shoulders = 0.28, L.hairStyle = Hair::Puff;
    return L;
  }
  if (id == "mom" || id == "mom-car") {
    L.skin = Rgb::hex(0xf6d2c0), L.hair = Rgb::hex(0x1a1014), L.top = Rgb::hex(0xff4fa3), L.bottom = Rgb::hex(0xff4fa3);
    L.shoe = Rgb::hex(0x8a0f4d), L.accent = Rgb::hex(0xffe0f0), L.dress = true, L.lashes = true, L.facing = 1;
    L.headR = 0.12, L.legs = 0.46, L.shoulders = 0.24, L.hairStyle = Hair::Long;
    return L;
  }
  if (id == "monster" || id == "monster-christmas") {
    L.skin = Rgb::hex(0xc8d94a), L.top = Rgb::hex(0x3d3550), L.bottom = Rgb::hex(0x2a2438), L.shoe = Rgb::hex(0x1a1622);
    L.accent = Rgb::hex(0xc8d94a), L.head = Head::Monster, L.coat = true, L.facing = 1, L.headR = 0.14, L.legs = 0.44;
    L.limb = 0.06, L.shoulders = 0.24, L.hairStyle = Hair::None;
    if (id == "monster-christmas") L.hat = Hat::Santa, L.top = Rgb::hex(0x6d1b2a);
    return L;
  }
  if (id == "pico") {
    L.skin = Rgb::hex(0xf5c9a0), L.hair = Rgb::hex(0xff8a1e), L.top = Rgb::hex(0x3aa655), L.bottom = Rgb::hex(0x1e2d5a);
    L.shoe = Rgb::hex(0xf0f0f0), L.accent = Rgb::hex(0xffffff), L.facing = -1, L.headR = 0.17, L.legs = 0.37;
    L.hairStyle = Hair::Spiky;
    return L;
  }
  if (id == "senpai" || id == "senpai-angry") {
    L.skin = id == "senpai" ? Rgb::hex(0xffe1c4) : Rgb::hex(0xf7a08a);
    L.hair = Rgb::hex(0xffd447), L.top = Rgb::hex(0x8ec9ff), L.bottom = Rgb::hex(0x28325a), L.shoe = Rgb::hex(0x3a2a1a);
    L.accent = Rgb::hex(0xd7263d), L.facing = 1, L.headR = 0.17, L.legs = 0.38, L.hairStyle = Hair::Bob;
    return L;
  }
  if (id == "spirit") {
    L.skin = Rgb::hex(0x7a1424), L.hair = Rgb::hex(0x1a0508), L.top = Rgb::hex(0x2a0a10), L.bottom = Rgb::hex(0x2a0a10);
    L.eye = Rgb::hex(0xffffff), L.accent = Rgb::hex(0xff3347), L.mic = false, L.facing = 1, L.hairStyle = Hair::Long;
    return L;
  }
  if (id == "spooky-skull") {
    L.head = Head::Skull, L.top = Rgb::hex(0x9a9aa8), L.bottom = Rgb::hex(0x3b3b48), L.shoe = Rgb::hex(0x22222a);
    L.accent = Rgb::hex(0xcfcfe0), L.facing = 1, L.headR = 0.18, L.legs = 0.36, L.mic = false,
    L.skin = Rgb::hex(0xf2efe6);
    L.hairStyle = Hair::None;
    return L;
  }
  if (id == "spooky-pumpkin") {
    L.head = Head::Pumpkin, L.top = Rgb::hex(0x2c2535), L.bottom = Rgb::hex(0x4a3a20), L.shoe = Rgb::hex(0x22222a);
    L.accent = Rgb::hex(0xf28c28), L.facing = 1, L.headR = 0.19, L.legs = 0.36, L.mic = true,
    L.skin = Rgb::hex(0xd8b48a);
    L.hairStyle = Hair::None;
    return L;
  }
  if (id == "xmas-dad") {
    L = lookOf("dad");
    L.top = Rgb::hex(0xc62828), L.accent = Rgb::hex(0xffffff), L.hat = Hat::Santa, L.bottom = Rgb::hex(0x3a1a63);
    return L;
  }
  if (id == "xmas-mom") {
    L = lookOf("mom");
    L.top = Rgb::hex(0x2e9b4f), L.bottom = Rgb::hex(0x2e9b4f), L.accent = Rgb::hex(0xffffff), L.scarf = true;
    return L;
  }
  if (id == "tankman") {
    L.skin = Rgb::hex(0xe0b48a), L.hat = Hat::Helmet, L.hatColor = Rgb::hex(0x556b2f), L.top = Rgb::hex(0x556b2f);
    L.shades = true, L.hairStyle = Hair::None;
    return L;
  }
  if (id == "face") {
    L.skin = Rgb::hex(0xffd93b), L.hairStyle = Hair::None;
    return L;
  }
  return bfBase();
}

// ------------------------------------------------------------------ poses

static double easeOut(double t) { return 1 - (1 - t) * (1 - t); }

Pose poseOf(Move m, int i, int n, bool miss) {
  Pose p;
  const double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0;
  // Sing poses hit hard on their first frames and settle a little after.
  const double k = i == 0 ? 0.9 : 1.0 - 0.18 * easeOut(t);
  const double a = miss ? 0.75 : 1.0;
  switch (m) {
    case Move::Idle: {
      const double dip = std::pow(1 - t, 2.0);
      p.squash = 1 - 0.07 * dip;
      p.shiftY = 0;
      p.armL = -12 - 6 * dip, p.armR = 12 + 6 * dip;
      p.bendL = 20 * dip, p.bendR = -20 * dip;
      p.headTilt = 4 * dip;
      break;
    }
    case Move::Left:
      p.lean = -0.85 * k * a, p.shiftX = -0.05 * k * a;
      p.armL = -95, p.bendL = -8, p.armR = 30, p.bendR = -40;
      p.headTilt = -10 * k, p.lookX = -1, p.mouth = 1;
      break;
    case Move::Right:
      p.lean = 0.85 * k * a, p.shiftX = 0.05 * k * a;
      p.armR = 95, p.bendR = 8, p.armL = -30, p.bendL = 40;
      p.headTilt = 10 * k, p.lookX = 1, p.mouth = 1;
      break;
    case Move::Up:
      p.squash = 1 + 0.1 * k * a, p.shiftY = -0.02 * k;
      p.armL = -35, p.bendL = 20, p.armR = 168, p.bendR = -10;
      p.headTilt = -4 * k, p.lookY = -1, p.mouth = 2;
      break;
    case Move::Down:
      p.squash = 1 - 0.28 * k * a;
      p.armL = -45, p.bendL = 25, p.armR = 40, p.bendR = -25;
      p.headTilt = 12 * k, p.lookY = 1, p.mouth = 1;
      break;
    case Move::Hey:
    case Move::Cheer:
      p.armL = -150 + 10 * (i % 2), p.armR = 150 - 10 * (i % 2), p.bendL = -15, p.bendR = 15;
      p.squash = 1.04, p.mouth = 2, p.eyes = 1;
      break;
    case Move::Sad:
      p.squash = 0.92 - 0.04 * t, p.armL = -5, p.armR = 5, p.bendL = 15, p.bendR = -15;
      p.headTilt = 12, p.eyes = 3, p.mouth = 3, p.lookY = 1, p.lean = 0.1 * std::sin(t * M_PI);
      break;
    case Move::Fear:
    case Move::Shake:
      p.shiftX = (i % 2 ? 0.012 : -0.012), p.armL = -140, p.armR = 140, p.bendL = -60, p.bendR = 60;
      p.eyes = 3, p.mouth = 4, p.sweat = true, p.squash = 0.96;
      break;
    case Move::Die: {
      if (i < 4) {
        const double u = i / 3.0;
        p.lean = 0.4 * u, p.shiftX = 0.03 * u, p.armL = -60 - 50 * u, p.armR = 60 + 50 * u;
        p.eyes = 2, p.mouth = 4;
      } else {
        const double u = std::min(1.0, (i - 4) / 6.0);
        p.squash = 1 - 0.4 * u, p.lean = 0.4 - 0.7 * u, p.shiftX = 0.03 - 0.05 * u;
        p.armL = -20, p.armR = 20, p.bendL = 30, p.bendR = -30, p.headTilt = 25 * u;
        p.eyes = i < 9 ? 2 : 5, p.mouth = 3;
        p.glow = std::max(0.0, (i - 8) / 7.0);
      }
      break;
    }
    case Move::DeadLoop:
      p.squash = 0.6, p.lean = -0.3, p.shiftX = -0.02, p.armL = -20, p.armR = 20, p.bendL = 30, p.bendR = -30;
      p.headTilt = 25, p.eyes = 5, p.mouth = 3, p.glow = 0.6 + 0.3 * std::sin(t * 2 * M_PI);
      break;
    case Move::DeadConfirm: {
      const double u = easeOut(std::min(1.0, t * 1.6));
      p.squash = 0.6 + 0.45 * u, p.armL = -20 - 130 * u, p.armR = 20 + 130 * u, p.eyes = 1, p.mouth = 2;
      p.glow = 1, p.alpha = 1 - 0.6 * std::max(0.0, (t - 0.6) / 0.4);
      break;
    }
  }
  if (miss) {
    p.miss = true, p.eyes = 3, p.mouth = 3;
    p.shiftX += (i % 2 ? 0.006 : -0.006);
  }
  return p;
}

Pose dancePose(int i, int n, int side) {
  Pose p;
  const double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0;
  const double hit = std::pow(1 - t, 1.5);
  p.squash = 1 - 0.08 * hit;
  p.lean = side * 0.35 * std::sin(M_PI * std::min(1.0, 0.25 + t));
  p.headTilt = side * 14 * std::sin(M_PI * std::min(1.0, 0.2 + t * 0.9));
  p.hairBlow = -side * 0.25 * hit;
  p.armL = -25 - 20 * (side < 0 ? 1 - t : 0), p.armR = 25 + 20 * (side > 0 ? 1 - t : 0);
  p.bendL = 40, p.bendR = -40;
  p.kick = side * (1 - t);
  p.eyes = 0;
  return p;
}

// ------------------------------------------------------------------ whole characters

static void speaker(cairo_t* cr, double cx, double bottom, double w, double h, double thump, bool pixel,
                    const Rgb& line) {
  const double lw = pixel ? 0 : std::max(2.0, w * 0.012);
  roundRect(cr, cx - w / 2, bottom - h, w, h, pixel ? 0 : w * 0.05);
  fillStroke(cr, Rgb::hex(0x3b3e4a), line, lw);
  for (int c = 0; c < 2; ++c) {
    const double r = (c == 0 ? h * 0.28 : h * 0.14) * (1 + 0.06 * thump);
    const double y = c == 0 ? bottom - h * 0.34 : bottom - h * 0.78;
    for (int s = -1; s <= 1; s += 2) {
      ellipse(cr, cx + s * w * 0.25, y, r, r);
      fillStroke(cr, Rgb::hex(0x1d1f27), line, lw);
      ellipse(cr, cx + s * w * 0.25, y, r * 0.45, r * 0.45);
      fillStroke(cr, Rgb::hex(0x70758a), line, lw * 0.7);
    }
  }
}

static void spiritFace(cairo_t* cr, const Pose& p, double cx, double cy, double s, bool pixel) {
  // A floating, glitching face with a curtain of hair.
  const Look L = lookOf("spirit");
  const double wob = p.shiftX * s * 4;
  for (int i = -3; i <= 3; ++i) {
    double x = cx + i * s * 0.16 + wob * (1 - std::abs(i) * 0.2);
    cairo_move_to(cr, x - s * 0.09, cy - s * 0.35);
    cairo_line_to(cr, x + s * 0.09 + p.hairBlow * s * 0.1, cy - s * 0.35);
    cairo_line_to(cr, x + (i % 2 ? 0.04 : -0.04) * s + p.hairBlow * s * 0.3, cy + s * (0.55 + 0.08 * (i % 3)));
    cairo_close_path(cr);
  }
  setColor(cr, p.miss ? missTint(L.hair) : L.hair, p.alpha);
  cairo_fill(cr);
  Pose face = p;
  face.eyes = p.eyes == 0 ? 0 : p.eyes;
  drawHead(cr, L, face, cx + wob, cy - s * 0.15, s * 0.3, pixel);
  // Red glitch streaks.
  setColor(cr, L.accent, 0.8 * p.alpha);
  for (int i = 0; i < 3; ++i) {
    cairo_rectangle(cr, cx - s * 0.45 + ((i * 37) % 11) * s * 0.02 + wob, cy - s * 0.2 + i * s * 0.17, s * 0.18,
                    pixel ? 1 : s * 0.02);
    cairo_fill(cr);
  }
}

void drawCharacter(cairo_t* cr, const std::string& id, const Pose& pose, double x, double y, double H, bool pixel,
                   bool second, double beat) {
  if (id.rfind("gf", 0) == 0) {
    const Look L = lookOf(id);
    const double sw = H * 0.62, sh = H * 0.4;
    speaker(cr, x, y, sw, sh, beat, pixel, L.outline);
    Pose p = pose;
    p.seated = true;
    const double fh = H * 0.86;
    drawFigure(cr, L, p, x - fh * 0.12, y - sh + L.legs * fh * p.squash + fh * 0.02, fh, pixel);
    return;
  }
  if (id == "spooky") {
    // Both kids strike the same pose, so the pair reads as one singer.
    Pose a = pose, b = pose;
    drawFigure(cr, lookOf("spooky-skull"), a, x - H * 0.3, y, H * 0.8, pixel);
    drawFigure(cr, lookOf("spooky-pumpkin"), b, x + H * 0.3, y, H * 0.74, pixel);
    return;
  }
  if (id == "parents-christmas") {
    Pose idle = poseOf(Move::Idle, 6, 12);
    drawFigure(cr, lookOf("xmas-dad"), second ? idle : pose, x - H * 0.33, y, H, pixel);
    drawFigure(cr, lookOf("xmas-mom"), second ? pose : idle, x + H * 0.3, y, H * 0.9, pixel);
    return;
  }
  if (id == "spirit") {
    spiritFace(cr, pose, x + pose.shiftX * H + pose.lean * H * 0.15,
               y - H * 0.55 + pose.shiftY * H - (pose.squash - 1) * H, H * 0.9, pixel);
    return;
  }
  drawFigure(cr, lookOf(id), pose, x, y, H, pixel);
}

void drawIcon(cairo_t* cr, const std::string& id, double x, double y, double size, bool losing) {
  const bool pixel = id == "bf-pixel" || id == "senpai" || id == "senpai-angry" || id == "spirit";
  Pose p;
  p.mouth = 0;
  if (losing)
    p.eyes = 3, p.mouth = 3, p.sweat = true;
  else if (id == "monster" || id == "monster-christmas")
    p.mouth = 5;
  if (id == "senpai-angry") p.eyes = 4;
  auto head = [&](cairo_t* c, const std::string& who, double cx, double cy, double r, bool px) {
    Look L = lookOf(who);
    L.facing = 1;
    drawHead(c, L, p, cx, cy, r, px);
  };
  // Each face is drawn on a roomy canvas and then fitted into its cell: hair, hats and caps reach past
  // the head, and a cell shows only what lies inside it. The play screen centres the icons on the health
  // bar, which puts a cell 7 px past the bottom of the screen (bar below) or 21 px past its top (bar above,
  // downscroll): the face keeps to the cell's rows 21 to 143.
  const double top = size * 0.14, high = size * 0.81, margin = 2;
  if (pixel) {
    // Drawn small and blown up by a whole number, so the icon matches its pixel-art character.
    const int n = 30, room = 44;
    Image small(room, room);
    const double ox = (room - n) / 2.0;
    if (id == "spirit") {
      Pose sp = p;
      spiritFace(small.c(), sp, ox + n / 2.0, ox + n * 0.62, n * 0.95, true);
    } else {
      head(small.c(), id, ox + n / 2.0, ox + n * 0.56, n * 0.3, true);
    }
    pixelOutline(small.surface.get(), lookOf(id).outline);
    drawFitted(cr, small.surface.get(), x, y + top, size, high, margin, true);
    return;
  }
  const int room = static_cast<int>(size * 2);
  Image big(room, room);
  const double cx = room / 2.0, cy = room / 2.0 + size * 0.05;
  cairo_t* c = big.c();
  if (id == "spooky") {
    head(c, "spooky-skull", cx - size * 0.2, cy + size * 0.05, size * 0.24, false);
    head(c, "spooky-pumpkin", cx + size * 0.2, cy - size * 0.02, size * 0.25, false);
  } else if (id == "parents-christmas") {
    head(c, "xmas-dad", cx - size * 0.18, cy, size * 0.24, false);
    head(c, "xmas-mom", cx + size * 0.2, cy + size * 0.04, size * 0.22, false);
  } else {
    head(c, id, cx, cy, size * 0.3, false);
  }
  drawFitted(cr, big.surface.get(), x, y + top, size, high, margin);
}

// ------------------------------------------------------------------ atlases

namespace {

enum class Kind { Pose, Miss, Dance, DanceHalf, GfBlow, GfLand, SpookyDance };

// Which poses an animation draws (see heldFrame): every frame its own; each pose on two frames; each
// pose one frame longer than the one before (for a bounce that eases out); or the hit on the first two
// frames and the pose it settles into on the rest.
enum class Hold { Every, Twos, EaseOut, HitThenRest };

struct AnimSpec {
  std::string prefix;
  Kind kind;
  Move move;
  int frames;
  double offX, offY;  // the draw offset the game applies to this prefix's animation
  int side = 1;       // dance swing, or the duo member (parents: 1 = the second singer)
  Hold hold = Hold::Every;
};

struct CharSpec {
  std::string atlas;     // pack path without extension
  std::string id;        // which character is drawn
  double height;         // figure height: pixels, or native pixels when scaled
  int scale = 1;         // the game scales pixel characters by 6
  bool flipped = false;  // the game draws it with flipX in its main use
  bool packer = false;
  std::vector<AnimSpec> anims;
  double padTop = 0;
};

// The frame whose pose frame i shows. A held pose is the same picture, which the atlas stores once: long
// loops drawn on twos cost half the texture. A two-way dance holds within each half, so both swings
// still start on their beat and end on their own last pose.
int heldFrame(const AnimSpec& a, int i) {
  switch (a.hold) {
    case Hold::Every:
      return i;
    case Hold::Twos:
      return a.kind == Kind::Dance && i < 30 ? i / 15 * 15 + i % 15 / 2 * 2 : i / 2 * 2;
    case Hold::EaseOut: {
      int key = 0;
      for (int held = 1; key + held <= i; ++held) key += held;  // poses at frames 0, 1, 3, 6, 10, ...
      return key;
    }
    case Hold::HitThenRest:
      return i < 2 ? 0 : a.frames - 1;
  }
  return i;
}

Pose framePose(const AnimSpec& a, int i, const std::string& id) {
  Pose p;
  switch (a.kind) {
    case Kind::Pose:
      p = poseOf(a.move, i, a.frames);
      break;
    case Kind::Miss:
      p = poseOf(a.move, i, a.frames, true);
      break;
    case Kind::Dance:  // a whole two-way dance: frames 0-14 to the left, 15-29 to the right, 30 leads in
      if (i < 15)
        p = dancePose(i, 15, -1);
      else if (i < 30)
        p = dancePose(i - 15, 15, 1);
      else
        p = dancePose(14, 15, 1);
      break;
    case Kind::DanceHalf:
      p = dancePose(i, a.frames, a.side);
      break;
    case Kind::SpookyDance:  // frames 0-6 one way, 8-14 the other; the game samples a few of them
      p = dancePose(i < 7 ? i : i - 7, 8, i < 7 ? -1 : 1);
      break;
    case Kind::GfBlow:
      p = dancePose(7, 15, 1);
      p.hairBlow = 1 + 0.15 * (i % 2), p.eyes = 5, p.lean = -0.2;
      break;
    case Kind::GfLand: {
      const double t = static_cast<double>(i) / std::max(1, a.frames - 1);
      p = dancePose(i, a.frames, 1);
      p.hairBlow = 1 - t;
      break;
    }
  }
  if (id == "gf-car" && a.kind == Kind::Dance) p.hairBlow = 0.8 + 0.1 * (i % 3);
  if (id == "monster" || id == "monster-christmas") {
    if (p.mouth == 0) p.mouth = 5;
  }
  if (id == "senpai-angry" || id.find("Angry") != std::string::npos) p.eyes = p.miss ? 3 : 4;
  return p;
}

std::vector<AnimSpec> bfAnims(bool hey, bool death) {
  std::vector<AnimSpec> v = {
      {"BF idle dance", Kind::Pose, Move::Idle, 14, -5, 0},
      {"BF NOTE UP0", Kind::Pose, Move::Up, 5, -29, 27},
      {"BF NOTE LEFT0", Kind::Pose, Move::Left, 5, 12, -6},
      {"BF NOTE RIGHT0", Kind::Pose, Move::Right, 5, -38, -7},
      {"BF NOTE DOWN0", Kind::Pose, Move::Down, 5, -10, -50},
      {"BF NOTE UP MISS", Kind::Miss, Move::Up, 4, -29, 27},
      {"BF NOTE LEFT MISS", Kind::Miss, Move::Left, 4, 12, 24},
      {"BF NOTE RIGHT MISS", Kind::Miss, Move::Right, 4, -30, 21},
      {"BF NOTE DOWN MISS", Kind::Miss, Move::Down, 4, -11, -19},
  };
  if (hey) v.push_back({"BF HEY", Kind::Pose, Move::Hey, 6, 7, 4});
  if (death) {
    v.push_back({"BF dies", Kind::Pose, Move::Die, 16, 37, 11});
    v.push_back({"BF Dead Loop", Kind::Pose, Move::DeadLoop, 8, 37, 5});
    v.push_back({"BF Dead confirm", Kind::Pose, Move::DeadConfirm, 10, 37, 69});
    v.push_back({"BF idle shaking", Kind::Pose, Move::Shake, 4, -4, 0});
  }
  return v;
}

std::vector<AnimSpec> gfAnims() {
  return {
      {"GF Cheer", Kind::Pose, Move::Cheer, 6, 0, 0},
      {"GF left note", Kind::Pose, Move::Left, 5, 0, -19},
      {"GF Right Note", Kind::Pose, Move::Right, 5, 0, -20},
      {"GF Up Note", Kind::Pose, Move::Up, 5, 0, 4},
      {"GF Down Note", Kind::Pose, Move::Down, 5, 0, -20},
      {"GF FEAR", Kind::Pose, Move::Fear, 4, -2, -17},
      {"gf sad", Kind::Pose, Move::Sad, 13, -2, -2},
      {"GF Dancing Beat", Kind::Dance, Move::Idle, 31, 0, -9},
      {"GF Dancing Beat Hair blowing", Kind::GfBlow, Move::Idle, 4, 45, -8},
      {"GF Dancing Beat Hair Landing", Kind::GfLand, Move::Idle, 12, 0, -9},
  };
}

std::vector<CharSpec> characterSpecs() {
  std::vector<CharSpec> v;
  v.push_back({"assets/shared/images/characters/BOYFRIEND", "bf", 330, 1, false, false, bfAnims(true, true)});
  v.push_back({"assets/images/characters/bfCar", "bf-car", 330, 1, false, false, bfAnims(false, false)});
  v.push_back({"assets/images/characters/bfChristmas", "bf-christmas", 330, 1, false, false, bfAnims(true, false)});
  v.push_back({"assets/images/characters/bfPixel",
               "bf-pixel",
               40,
               6,
               false,
               false,
               {{"BF IDLE", Kind::Pose, Move::Idle, 14, 0, 0},
                {"BF UP NOTE", Kind::Pose, Move::Up, 4, 0, 0},
                {"BF LEFT NOTE", Kind::Pose, Move::Left, 4, 0, 0},
                {"BF RIGHT NOTE", Kind::Pose, Move::Right, 4, 0, 0},
                {"BF DOWN NOTE", Kind::Pose, Move::Down, 4, 0, 0},
                {"BF UP MISS", Kind::Miss, Move::Up, 4, 0, 0},
                {"BF LEFT MISS", Kind::Miss, Move::Left, 4, 0, 0},
                {"BF RIGHT MISS", Kind::Miss, Move::Right, 4, 0, 0},
                {"BF DOWN MISS", Kind::Miss, Move::Down, 4, 0, 0}}});
  v.push_back({"assets/images/characters/bfPixelsDEAD",
               "bf-pixel-dead",
               40,
               6,
               false,
               false,
               {{"BF Dies pixel", Kind::Pose, Move::Die, 16, 0, 0},
                {"Retry Loop", Kind::Pose, Move::DeadLoop, 8, -37, 0},
                {"RETRY CONFIRM", Kind::Pose, Move::DeadConfirm, 10, -37, 0}}});
  v.push_back({"assets/shared/images/characters/DADDY_DEAREST",
               "dad",
               620,
               1,
               false,
               false,
               {{"Dad idle dance", Kind::Pose, Move::Idle, 14, 0, 0},
                {"Dad Sing Note UP", Kind::Pose, Move::Up, 5, -6, 50},
                {"Dad Sing Note RIGHT", Kind::Pose, Move::Right, 5, 0, 27},
                {"Dad Sing Note DOWN", Kind::Pose, Move::Down, 5, 0, -30},
                {"Dad Sing Note LEFT", Kind::Pose, Move::Left, 5, -10, 10}}});
  v.push_back({"assets/images/characters/GF_assets", "gf", 600, 1, false, false, gfAnims()});
  v.push_back({"assets/images/characters/gfChristmas", "gf-christmas", 600, 1, false, false, gfAnims()});
  v.push_back({"assets/images/characters/gfCar",
               "gf-car",
               600,
               1,
               false,
               false,
               {{"GF Dancing Beat Hair blowing CAR", Kind::Dance, Move::Idle, 31, 0, 0}}});
  v.push_back({"assets/images/characters/gfPixel",
               "gf-pixel",
               64,
               6,
               false,
               false,
               {{"GF IDLE", Kind::Dance, Move::Idle, 31, 0, 0}}});
  v.push_back({"assets/images/tovrin/tovrin_assets",
               "tovrin",
               600,
               1,
               false,
               false,
               {{"tovrin idle", Kind::Pose, Move::Idle, 14, 0, 0},
                {"tovrin up", Kind::Pose, Move::Up, 5, 0, 0},
                {"tovrin down", Kind::Pose, Move::Down, 5, 0, 0},
                {"tovrin left", Kind::Pose, Move::Left, 5, 0, 0},
                {"tovrin right", Kind::Pose, Move::Right, 5, 0, 0}}});
  for (const char* key : {"Mom_Assets", "momCar"})
    v.push_back({std::string("assets/images/characters/") + key,
                 std::string(key) == "momCar" ? "mom-car" : "mom",
                 560,
                 1,
                 false,
                 false,
                 {{"Mom Idle", Kind::Pose, Move::Idle, 14, 0, 0},
                  {"Mom Up Pose", Kind::Pose, Move::Up, 5, 14, 71},
                  {"MOM DOWN POSE", Kind::Pose, Move::Down, 5, 20, -160},
                  {"Mom Left Pose", Kind::Pose, Move::Left, 5, 250, -23},
                  {"Mom Pose Left", Kind::Pose, Move::Right, 5, 10, -60}}});
  for (const char* key : {"Monster_Assets", "monsterChristmas"}) {
    const bool xmas = std::string(key) == "monsterChristmas";
    v.push_back({std::string("assets/images/characters/") + key,
                 xmas ? "monster-christmas" : "monster",
                 560,
                 1,
                 false,
                 false,
                 {{"monster idle", Kind::Pose, Move::Idle, 14, 0, 0},
                  {"monster up note", Kind::Pose, Move::Up, 5, -20, 50},
                  {"monster down", Kind::Pose, Move::Down, 5, xmas ? -40.0 : -30.0, xmas ? -94.0 : -40.0},
                  {"Monster left note", Kind::Pose, Move::Left, 5, -30, 0},
                  {"Monster Right note", Kind::Pose, Move::Right, 5, -51, 0}}});
  }
  v.push_back({"assets/images/characters/mom_dad_christmas_assets",
               "parents-christmas",
               600,
               1,
               false,
               false,
               {{"Parent Christmas Idle", Kind::Pose, Move::Idle, 14, 0, 0},
                {"Parent Up Note Dad", Kind::Pose, Move::Up, 5, -47, 24, 0},
                {"Parent Down Note Dad", Kind::Pose, Move::Down, 5, -31, -29, 0},
                {"Parent Left Note Dad", Kind::Pose, Move::Left, 5, -30, 16, 0},
                {"Parent Right Note Dad", Kind::Pose, Move::Right, 5, -1, -23, 0},
                {"Parent Up Note Mom", Kind::Pose, Move::Up, 5, -47, 24, 1},
                {"Parent Down Note Mom", Kind::Pose, Move::Down, 5, -30, -27, 1},
                {"Parent Left Note Mom", Kind::Pose, Move::Left, 5, -30, 15, 1},
                {"Parent Right Note Mom", Kind::Pose, Move::Right, 5, -1, -24, 1}}});
  // Drawn as the opponent sees it: flipped, so "Note Right" frames point left on screen.
  v.push_back({"assets/images/characters/Pico_BPL_assetss",
               "pico",
               330,
               1,
               true,
               false,
               {{"Pico Idle Dance", Kind::Pose, Move::Idle, 14, 0, 0},
                {"pico Up note0", Kind::Pose, Move::Up, 5, -29, 27},
                {"Pico Down Note0", Kind::Pose, Move::Down, 5, 200, -70},
                {"Pico NOTE LEFT0", Kind::Pose, Move::Right, 5, -68, -7},
                {"Pico Note Right0", Kind::Pose, Move::Left, 5, 65, 9},
                {"Pico Note Right Miss", Kind::Miss, Move::Left, 4, 62, 64},
                {"Pico NOTE LEFT miss", Kind::Miss, Move::Right, 4, -60, 41},
                {"pico Up note miss", Kind::Miss, Move::Up, 4, -19, 67},
                {"Pico Down Note MISS", Kind::Miss, Move::Down, 4, 210, -28}}});
  {
    CharSpec s{"assets/images/characters/senpai",
               "senpai",
               58,
               6,
               false,
               false,
               {{"Senpai Idle", Kind::Pose, Move::Idle, 14, 0, 0},
                {"SENPAI UP NOTE", Kind::Pose, Move::Up, 4, 5, 37},
                {"SENPAI LEFT NOTE", Kind::Pose, Move::Left, 4, 40, 0},
                {"SENPAI RIGHT NOTE", Kind::Pose, Move::Right, 4, 0, 0},
                {"SENPAI DOWN NOTE", Kind::Pose, Move::Down, 4, 14, 0},
                {"Angry Senpai Idle", Kind::Pose, Move::Idle, 14, 0, 0},
                {"Angry Senpai UP NOTE", Kind::Pose, Move::Up, 4, 5, 37},
                {"Angry Senpai LEFT NOTE", Kind::Pose, Move::Left, 4, 40, 0},
                {"Angry Senpai RIGHT NOTE", Kind::Pose, Move::Right, 4, 0, 0},
                {"Angry Senpai DOWN NOTE", Kind::Pose, Move::Down, 4, 14, 0}}};
    s.padTop = 30;
    v.push_back(s);
  }
  v.push_back({"assets/images/characters/spirit",
               "spirit",
               64,
               6,
               false,
               true,
               {{"idle spirit_", Kind::Pose, Move::Idle, 8, -220, -280},
                {"up_", Kind::Pose, Move::Up, 4, -220, -240},
                {"right_", Kind::Pose, Move::Right, 4, -220, -280},
                {"left_", Kind::Pose, Move::Left, 4, -200, -280},
                {"spirit down_", Kind::Pose, Move::Down, 4, 170, 110}}});
  v.push_back({"assets/images/characters/spooky_kids_assets",
               "spooky",
               300,
               1,
               false,
               false,
               {{"spooky UP NOTE", Kind::Pose, Move::Up, 5, -20, 26},
                {"spooky DOWN note", Kind::Pose, Move::Down, 5, -50, -130},
                {"note sing left", Kind::Pose, Move::Left, 5, 130, -10},
                {"spooky sing right", Kind::Pose, Move::Right, 5, -130, -14},
                {"spooky dance idle", Kind::SpookyDance, Move::Idle, 15, 0, 0}}});
  // The long loops of the full-size characters (idles, the two-way dances and the girlfriend's landing)
  // are drawn on twos: 12 poses a second read as smooth for a bounce or a swing at 24 frames a second,
  // and the atlases of the largest characters cost about a quarter less.
  for (auto& c : v)
    for (auto& a : c.anims)
      if (c.scale == 1 &&
          (a.kind == Kind::Dance || a.kind == Kind::GfLand || (a.kind == Kind::Pose && a.move == Move::Idle)))
        a.hold = Hold::Twos;
  // The Christmas mall holds the pack's two largest atlases at once (the singing parents are two whole
  // figures in every frame), so those two draw fewer poses still:
  //  - sing poses show the hit and then the pose it settles into: a sing plays its five frames in a fifth
  //    of a second and then holds its last, so the settle in between is barely seen;
  //  - the parents' idle and the girlfriend's sad slump ease out: the early poses stay, the slow end is
  //    held longer;
  //  - the girlfriend's hair landing (only a passing train blows her hair) shows it up, then down.
  for (auto& c : v) {
    if (c.id != "parents-christmas" && c.id != "gf-christmas") continue;
    for (auto& a : c.anims) {
      const bool sing = a.move == Move::Left || a.move == Move::Right || a.move == Move::Up || a.move == Move::Down;
      if (a.kind == Kind::Pose && sing) a.hold = Hold::HitThenRest;
      if (a.kind == Kind::Pose && (a.move == Move::Idle || a.move == Move::Sad)) a.hold = Hold::EaseOut;
      if (a.kind == Kind::GfLand) a.hold = Hold::HitThenRest;
    }
  }
  return v;
}

// Every frame of a character shares one canvas. Each animation's figure is placed so that, after
// the game subtracts that animation's draw offset, the feet land on the same world point.
void buildCharacter(const CharSpec& c, Sink& sink) {
  const double s = c.scale;
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const auto& a : c.anims) {
    minX = std::min(minX, a.offX / s), maxX = std::max(maxX, a.offX / s);
    minY = std::min(minY, a.offY / s), maxY = std::max(maxY, a.offY / s);
  }
  const bool pixel = c.scale > 1;
  const bool duo = c.id == "parents-christmas" || c.id == "spooky";
  const bool gf = c.id.rfind("gf", 0) == 0;
  const double H = c.height;
  const double halfW = H * (duo ? 0.95 : gf ? 0.55 : 0.62);
  const double up = H * (c.id == "spirit" ? 0.95 : 1.22);
  const double margin = pixel ? 2 : 8;
  double footX = std::round(margin + halfW - minX);
  double footY = std::round(margin + up - minY + c.padTop);
  int W = static_cast<int>(std::ceil(footX + maxX + halfW + margin));
  int Hc = static_cast<int>(std::ceil(footY + maxY + margin + (pixel ? 2 : H * 0.04)));
  // Frame i of animation a with its feet at (fx, fy); returns the id drawn.
  auto drawFrame = [&](cairo_t* cr, const AnimSpec& a, int i, double fx, double fy) {
    Pose p = framePose(a, i, c.id);
    if (c.anims[0].prefix.rfind("Angry", 0) == 0 || a.prefix.rfind("Angry", 0) == 0) p.eyes = p.miss ? 3 : 4;
    const bool second = c.id == "parents-christmas" && a.side == 1;
    double beat = 0;
    if (gf) beat = a.kind == Kind::Dance ? ((i == 0 || i == 15) ? 1 : (i == 1 || i == 16) ? 0.5 : 0) : 0;
    std::string who = c.id;
    if (a.prefix.rfind("Angry", 0) == 0) who = "senpai-angry";
    drawCharacter(cr, who, p, fx, fy, H, pixel, second, beat);
    return who;
  };
  // The canvas above is a guess from the figure's height; poses reach further (an arm thrown out, hair
  // streaming). Quarter-size drafts of every frame show where the art really goes, and the canvas grows
  // to hold it with its margin, so no frame is cut by its own edges. Every pose is drafted, held or not:
  // what an animation holds leaves the canvas, and so where the figure stands, as it was.
  {
    const double q = pixel ? 1 : 0.25, pad = H;
    const int DW = static_cast<int>(std::ceil((W + 2 * pad) * q)), DH = static_cast<int>(std::ceil((Hc + 2 * pad) * q));
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const auto& a : c.anims)
      for (int i = 0; i < a.frames; ++i) {
        Image d(DW, DH);
        cairo_scale(d.c(), q, q);
        drawFrame(d.c(), a, i, pad + footX + std::round(a.offX / s), pad + footY + std::round(a.offY / s));
        Box b;
        if (!opaqueBox(d.surface.get(), b)) continue;
        x0 = std::min(x0, b.x0 / q - pad), y0 = std::min(y0, b.y0 / q - pad);
        x1 = std::max(x1, b.x1 / q - pad), y1 = std::max(y1, b.y1 / q - pad);
      }
    // A draft pixel is 4 canvas pixels, and pixel art gains its one-pixel outline afterwards.
    const double slack = pixel ? 1 : 4;
    const int growL = static_cast<int>(std::ceil(std::max(0.0, margin + slack - x0)));
    const int growT = static_cast<int>(std::ceil(std::max(0.0, margin + slack - y0)));
    const int growR = static_cast<int>(std::ceil(std::max(0.0, x1 + slack + margin - W)));
    const int growB = static_cast<int>(std::ceil(std::max(0.0, y1 + slack + margin - Hc)));
    footX += growL, footY += growT;
    W += growL + growR, Hc += growT + growB;
  }
  // Each frame is drawn when the atlas is written (twice: once to size it, once into its place).
  Atlas atlas(c.packer ? Atlas::Kind::Packer : Atlas::Kind::Sparrow);
  for (const auto& a : c.anims) {
    const double fx = footX + std::round(a.offX / s), fy = footY + std::round(a.offY / s);
    for (int i = 0; i < a.frames; ++i)
      atlas.addLazy(Atlas::frameName(a.prefix, i), W, Hc, [&, fx, fy, i](Image& img) {
        const std::string who = drawFrame(img.c(), a, heldFrame(a, i), fx, fy);
        if (pixel) pixelOutline(img.surface.get(), lookOf(who).outline);
        if (!c.flipped) return;
        Surface m = mirrored(img.surface.get());
        Context cr(cairo_create(img.surface.get()));
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr.get(), m.get(), 0, 0);
        cairo_paint(cr.get());
      });
  }
  atlas.write(sink, c.atlas);
}

}  // namespace

void addCharacterJobs(std::vector<Job>& jobs) {
  const auto designs = characterSpecs();
  for (std::size_t i = 0; i < designs.size(); ++i) {
    double frames = 0;
    for (const auto& a : designs[i].anims) frames += a.frames;
    const double cost = frames * (designs[i].scale > 1 ? 0.02 : designs[i].height * designs[i].height / 4e5);
    jobs.push_back({"char:" + designs[i].id + ":" + designs[i].atlas.substr(designs[i].atlas.rfind('/') + 1), cost,
                    [i](Sink& sink) { buildCharacter(characterSpecs()[i], sink); }});
    // A frame canvas or two and one shelf of the page: at most 18 MB (the Christmas parents), pixel art
    // a megabyte.
    jobs.back().memory = (designs[i].scale > 1 ? 4 : 20) * MB;
  }
}

}  // namespace cg
