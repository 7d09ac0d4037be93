/*
 * Turns a list of frames into one PNG page and a text description saying where each frame lies.
 * Eager and lazy frames both go through measure(), whose box and hashes stand in for the pixels
 * from then on. write() folds equal frames into pieces, picks a layout from the piece sizes alone,
 * and then fills and encodes the page band by band. Pieces, positions and frame references are
 * tied together by index, so their order must not change once the first pass has built them.
 */
#include "Atlas.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>

namespace cg {

// Four digits is a minimum width: 7 gives "0007" and 12345 gives "12345".
std::string Atlas::frameName(const std::string& prefix, int i) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04d", i);
  return prefix + buf;
}

// Escapes each character once from the input, so an ampersand produced here is not escaped again.
// The result suits text inside double quotes; a single quote passes unchanged.
std::string xmlEscape(const std::string& s) {
  std::string o;
  for (char c : s) {
    switch (c) {
      case '&':
        o += "&amp;";
        break;
      case '"':
        o += "&quot;";
        break;
      case '<':
        o += "&lt;";
        break;
      case '>':
        o += "&gt;";
        break;
      default:
        o += c;
    }
  }
  return o;
}

namespace {

using Trimmed = Atlas::Trimmed;

// Finds the box to keep and hashes its pixels. The box's place on the canvas stays out of both
// hashes, so the same picture drawn at two offsets counts as equal and shares one piece.
Trimmed measure(cairo_surface_t* canvas, bool trim) {
  cairo_surface_flush(canvas);
  const int W = cairo_image_surface_get_width(canvas), H = cairo_image_surface_get_height(canvas);
  const int stride = cairo_image_surface_get_stride(canvas);
  const unsigned char* data = cairo_image_surface_get_data(canvas);
  int x0 = 0, y0 = 0, x1 = W, y1 = H;
  if (trim) {
    // The box starts inside out, so the first visible pixel sets all four edges. x1 and y1 are
    // exclusive: visible columns 3 to 7 give x0 = 3, x1 = 8 and a width of 5.
    x0 = W, y0 = H, x1 = 0, y1 = 0;
    for (int y = 0; y < H; ++y) {
      // The top byte of each 32-bit pixel is its alpha, so any pixel that isn't fully transparent
      // counts as visible.
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      for (int x = 0; x < W; ++x)
        if (row[x] >> 24) {
          x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
          y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
        }
    }
    if (x1 <= x0) x0 = 0, y0 = 0, x1 = 1, y1 = 1;  // an empty frame keeps one clear pixel
  }
  Trimmed t{x0, y0, x1 - x0, y1 - y0};
  t.hash = fnv1a(&t.w, sizeof t.w);
  t.hash = fnv1a(&t.h, sizeof t.h, t.hash);
  std::uint64_t h2 = 0x9e3779b97f4a7c15ull ^ (static_cast<std::uint64_t>(t.w) << 32 | static_cast<std::uint32_t>(t.h));
  for (int y = y0; y < y1; ++y) {
    // Hashes only the box's own bytes. Padding at the end of a stride could differ between equal
    // pictures.
    const unsigned char* row = data + y * stride + x0 * 4;
    t.hash = fnv1a(row, static_cast<std::size_t>(t.w) * 4, t.hash);
    // A multiply-shift mix over whole pixels, unrelated to FNV: both colliding at once is out of reach.
    for (int x = 0; x < t.w; ++x) {
      std::uint32_t px;
      std::memcpy(&px, row + x * 4, 4);
      h2 = (h2 ^ px) * 0xff51afd7ed558ccdull;
      h2 ^= h2 >> 29;
    }
  }
  t.hash2 = h2;
  return t;
}

// Copies the w × h rectangle at (sx, sy) of a canvas into the band at (x, y).
void copyInto(std::vector<std::uint32_t>& band, int bandW, int x, int y, cairo_surface_t* src, int sx, int sy, int w,
              int h) {
  cairo_surface_flush(src);
  const unsigned char* data = cairo_image_surface_get_data(src);
  const int stride = cairo_image_surface_get_stride(src);
  // Goes row by row because the surface's stride may be wider than its pixels, while the band is
  // packed tightly at bandW pixels a row.
  for (int r = 0; r < h; ++r)
    std::memcpy(&band[static_cast<std::size_t>(y + r) * bandW + x], data + (sy + r) * stride + sx * 4,
                static_cast<std::size_t>(w) * 4);
}

}  // namespace

void Atlas::addLazy(const std::string& name, int w, int h, Draw draw) {
  // An empty size is refused when the frame is added, long before write() would need a canvas for
  // it.
  if (w <= 0 || h <= 0) throw std::runtime_error("frame " + name + " has no size");
  Frame f;
  f.name = name, f.w = w, f.h = h, f.draw = std::move(draw);
  frames_.push_back(std::move(f));
}

void Atlas::addDrawn(const std::string& name, cairo_surface_t* canvas) {
  Frame f;
  f.name = name;
  f.w = cairo_image_surface_get_width(canvas), f.h = cairo_image_surface_get_height(canvas);
  f.trimmed = measure(canvas, trim_);
  // Pixels are stored once among the frames drawn at once. A later duplicate keeps only its
  // measurements, since write() matches it to the earlier frame and copies from there.
  bool kept = false;
  for (const auto& o : frames_) kept = kept || (!o.draw && o.pixels && o.trimmed.samePixels(f.trimmed));
  if (!kept) {
    const Trimmed& t = f.trimmed;
    f.pixels = newSurface(t.w, t.h);
    const unsigned char* data = cairo_image_surface_get_data(canvas);
    const int stride = cairo_image_surface_get_stride(canvas);
    unsigned char* pd = cairo_image_surface_get_data(f.pixels.get());
    const int ps = cairo_image_surface_get_stride(f.pixels.get());
    for (int y = 0; y < t.h; ++y)
      std::memcpy(pd + y * ps, data + (t.y0 + y) * stride + t.x0 * 4, static_cast<std::size_t>(t.w) * 4);
    // Cairo has to be told that the pixels were written directly and not through its drawing
    // calls.
    cairo_surface_mark_dirty(f.pixels.get());
  }
  frames_.push_back(std::move(f));
}

void Atlas::write(Sink& sink, const std::string& base) const {
  if (frames_.empty()) throw std::runtime_error("empty atlas " + base);
  // Pass 1: each frame's trimmed size (lazy frames are drawn for it, one at a time); frames with the
  // same pixels share one piece, placed from the first frame that shows it.
  struct Piece {
    // t is the box of the first frame that shows the piece; frame is that frame's index, from
    // which the second pass takes the pixels.
    Trimmed t;
    std::size_t frame;
  };
  struct FrameRef {
    // The trim offset belongs to the frame, not the piece, because equal pictures can sit at
    // different places on their canvases.
    int piece;
    int trimX, trimY;
  };
  std::vector<Piece> pieces;
  std::vector<FrameRef> refs;
  refs.reserve(frames_.size());
  // One canvas per frame size, cleared between frames: mapping a fresh one for each of hundreds of
  // frames costs more than drawing some of them.
  std::map<std::pair<int, int>, Image> canvases;
  // Returns a shared canvas, so the next frame of the same size overwrites it. Measure or copy the
  // result before drawing again.
  auto drawn = [&](const Frame& f) -> Image& {
    auto [it, made] = canvases.try_emplace({f.w, f.h}, f.w, f.h);
    if (!made) it->second.clear();
    f.draw(it->second);
    return it->second;
  };
  for (std::size_t f = 0; f < frames_.size(); ++f) {
    Trimmed t = frames_[f].trimmed;
    if (frames_[f].draw) t = measure(drawn(frames_[f]).surface.get(), trim_);
    int found = -1;
    for (std::size_t i = 0; i < pieces.size() && found < 0; ++i)
      if (pieces[i].t.samePixels(t)) found = static_cast<int>(i);
    if (found < 0) {
      pieces.push_back({t, f});
      found = static_cast<int>(pieces.size() - 1);
    }
    refs.push_back({found, t.x0, t.y0});
  }

  // Shelves, tallest pieces first (ties keep insertion order, so the layout is fixed); each piece goes on
  // the first shelf with room left for it. A page is a texture of its whole size, so of the widths up to
  // 4096 the one whose page comes out smallest is taken.
  std::vector<int> idx(pieces.size());
  for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
  std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return pieces[a].t.h > pieces[b].t.h; });
  int widest = 0, rowOfAll = 0;
  // Each piece takes two extra pixels both ways, leaving a one-pixel clear gutter on every side.
  for (const auto& p : pieces) widest = std::max(widest, p.t.w + 2), rowOfAll += p.t.w + 2;
  struct Shelf {
    int y, h, used;
    std::vector<int> pieces;
  };
  struct Layout {
    int w = 0, h = 0;
    std::vector<Shelf> shelves;
  };
  // The first piece on a shelf fixes its height. Later ones are no taller thanks to the sort, so
  // only the width needs checking; without that order a piece could run over its shelf.
  auto pack = [&](int maxW) {
    Layout l;
    for (int i : idx) {
      const Trimmed& p = pieces[i].t;
      auto shelf =
          std::find_if(l.shelves.begin(), l.shelves.end(), [&](const Shelf& s) { return s.used + p.w + 2 <= maxW; });
      if (shelf == l.shelves.end()) {
        l.shelves.push_back({l.h, p.h + 2, 0, {}});
        l.h += p.h + 2;
        shelf = l.shelves.end() - 1;
      }
      shelf->pieces.push_back(i);
      shelf->used += p.w + 2;
      l.w = std::max(l.w, shelf->used);
    }
    return l;
  };
  Layout page;
  // The upper limit is a single row holding everything, capped at 4096 unless one piece alone is
  // wider.
  const int widestPage = std::max(widest, std::min(rowOfAll, 4096));
  // Tries widths in steps of 4 and lands exactly on the limit: from 102 to 300 it tries 102, 106
  // and so on to 298, then 300.
  for (int maxW = widest;; maxW = std::min(maxW + 4, widestPage)) {
    Layout l = pack(maxW);
    const auto area = [](const Layout& a) { return static_cast<double>(a.w) * a.h; };
    // On equal area the shorter longest side wins: 512x512 beats 1024x256. Areas are compared as
    // doubles, so the product can't overflow an int.
    if (l.h <= 8192 && (page.shelves.empty() || area(l) < area(page) ||
                        (area(l) == area(page) && std::max(l.w, l.h) < std::max(page.w, page.h))))
      page = std::move(l);
    if (maxW == widestPage) break;
  }
  if (page.shelves.empty() || page.w > 8192) throw std::runtime_error("atlas too large " + base);
  std::vector<std::pair<int, int>> pos(pieces.size());
  for (const Shelf& shelf : page.shelves) {
    int x = 0;
    // A piece 100 wide at the start of a shelf sits at x = 1 and the next one at x = 103, each one
    // pixel inside its slot.
    for (int i : shelf.pieces) pos[i] = {x + 1, shelf.y + 1}, x += pieces[i].t.w + 2;
  }
  const std::vector<Shelf>& shelves = page.shelves;
  const int pageW = page.w, pageH = page.h;

  // Pass 2: the page, one shelf at a time. Every gutter is clear, so the page always has alpha.
  PngWriter png(pageW, pageH);
  std::vector<std::uint32_t> band;
  for (const Shelf& shelf : shelves) {
    // The band is zeroed for each shelf, which makes the gutters and the space beside shorter
    // pieces transparent.
    band.assign(static_cast<std::size_t>(pageW) * shelf.h, 0);
    for (int i : shelf.pieces) {
      const Piece& p = pieces[i];
      const Frame& f = frames_[p.frame];
      const int bx = pos[i].first, by = pos[i].second - shelf.y;
      if (!f.draw) {
        copyInto(band, pageW, bx, by, f.pixels.get(), 0, 0, p.t.w, p.t.h);
        continue;
      }
      const Image& img = drawn(f);
      const Trimmed again = measure(img.surface.get(), trim_);
      // The slot was sized from the first drawing. A changed box or changed pixels would no longer
      // match the layout or the frames sharing this piece, so it stops here.
      if (!again.samePixels(p.t) || again.x0 != p.t.x0 || again.y0 != p.t.y0)
        throw std::runtime_error("frame " + f.name + " of " + base + " draws differently the second time");
      copyInto(band, pageW, bx, by, img.surface.get(), p.t.x0, p.t.y0, p.t.w, p.t.h);
    }
    // Shelves are stacked without gaps, so their rows add up to exactly the pageH rows given to
    // the PNG writer.
    for (int r = 0; r < shelf.h; ++r) png.row(&band[static_cast<std::size_t>(r) * pageW]);
  }
  // Releases the band and the canvases before the PNG is finished, as neither is needed for the
  // text.
  band = {};
  canvases.clear();
  // Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole base is kept.
  const std::string file = base.substr(base.rfind('/') + 1);
  sink.add(base + ".png", png.finish());

  std::string desc;
  if (kind_ == Kind::Sparrow) {
    desc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"" + xmlEscape(file) + ".png\">\n";
    for (std::size_t f = 0; f < frames_.size(); ++f) {
      const FrameRef& r = refs[f];
      const Trimmed& p = pieces[r.piece].t;
      char buf[256];
      std::snprintf(buf, sizeof buf, " x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"", pos[r.piece].first,
                    pos[r.piece].second, p.w, p.h);
      desc += "  <SubTexture name=\"" + xmlEscape(frames_[f].name) + "\"" + buf;
      // The offsets are negated: a 100x80 frame whose visible 60x70 box starts at (12, 5) gets
      // frameX -12, frameY -5, frameWidth 100 and frameHeight 80. A frame that lost nothing leaves
      // these out.
      if (r.trimX || r.trimY || p.w != frames_[f].w || p.h != frames_[f].h) {
        std::snprintf(buf, sizeof buf, " frameX=\"%d\" frameY=\"%d\" frameWidth=\"%d\" frameHeight=\"%d\"", -r.trimX,
                      -r.trimY, frames_[f].w, frames_[f].h);
        desc += buf;
      }
      desc += "/>\n";
    }
    desc += "</TextureAtlas>\n";
    sink.add(base + ".xml", desc);
  } else {
    for (std::size_t f = 0; f < frames_.size(); ++f) {
      const FrameRef& r = refs[f];
      const Trimmed& p = pieces[r.piece].t;
      char buf[128];
      std::snprintf(buf, sizeof buf, " = %d %d %d %d\n", pos[r.piece].first, pos[r.piece].second, p.w, p.h);
      desc += frames_[f].name + buf;
    }
    sink.add(base + ".txt", desc);
  }
}

}  // namespace cg
