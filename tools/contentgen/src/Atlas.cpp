#include "Atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace cg {

std::string Atlas::frameName(const std::string& prefix, int i) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04d", i);
  return prefix + buf;
}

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

void Atlas::add(const std::string& name, cairo_surface_t* canvas) {
  cairo_surface_flush(canvas);
  const int W = cairo_image_surface_get_width(canvas), H = cairo_image_surface_get_height(canvas);
  const int stride = cairo_image_surface_get_stride(canvas);
  const unsigned char* data = cairo_image_surface_get_data(canvas);
  int x0 = 0, y0 = 0, x1 = W, y1 = H;
  if (trim_) {
    x0 = W, y0 = H, x1 = 0, y1 = 0;
    for (int y = 0; y < H; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      for (int x = 0; x < W; ++x)
        if (row[x] >> 24) {
          x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
          y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
        }
    }
    if (x1 <= x0) x0 = 0, y0 = 0, x1 = 1, y1 = 1;  // an empty frame keeps one clear pixel
  }
  const int w = x1 - x0, h = y1 - y0;
  std::uint64_t hash = fnv1a(&w, sizeof w);
  hash = fnv1a(&h, sizeof h, hash);
  for (int y = y0; y < y1; ++y) hash = fnv1a(data + y * stride + x0 * 4, static_cast<std::size_t>(w) * 4, hash);

  int found = -1;
  for (std::size_t i = 0; i < pieces_.size() && found < 0; ++i) {
    const Piece& p = pieces_[i];
    if (p.hash != hash || p.w != w || p.h != h) continue;
    const unsigned char* pd = cairo_image_surface_get_data(p.img.get());
    const int ps = cairo_image_surface_get_stride(p.img.get());
    bool same = true;
    for (int y = 0; y < h && same; ++y)
      same = std::memcmp(pd + y * ps, data + (y0 + y) * stride + x0 * 4, static_cast<std::size_t>(w) * 4) == 0;
    if (same) found = static_cast<int>(i);
  }
  if (found < 0) {
    Piece p;
    p.img = newSurface(w, h);
    unsigned char* pd = cairo_image_surface_get_data(p.img.get());
    const int ps = cairo_image_surface_get_stride(p.img.get());
    for (int y = 0; y < h; ++y)
      std::memcpy(pd + y * ps, data + (y0 + y) * stride + x0 * 4, static_cast<std::size_t>(w) * 4);
    cairo_surface_mark_dirty(p.img.get());
    p.w = w, p.h = h, p.hash = hash;
    pieces_.push_back(std::move(p));
    found = static_cast<int>(pieces_.size() - 1);
  }
  frames_.push_back({name, found, x0, y0, W, H});
}

void Atlas::write(Sink& sink, const std::string& base) const {
  if (frames_.empty()) throw std::runtime_error("empty atlas " + base);
  // Shelf packing, tallest first; ties keep insertion order so the layout is fixed.
  std::vector<int> idx(pieces_.size());
  for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
  std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return pieces_[a].h > pieces_[b].h; });
  double area = 0;
  int widest = 0;
  for (const auto& p : pieces_) area += static_cast<double>(p.w + 2) * (p.h + 2), widest = std::max(widest, p.w + 2);
  int maxW = std::max(widest, static_cast<int>(std::ceil(std::sqrt(area) * 1.15)));
  maxW = std::min(std::max(maxW, widest), std::max(widest, 4096));
  std::vector<std::pair<int, int>> pos(pieces_.size());
  int x = 0, y = 0, shelfH = 0, pageW = 0;
  for (int i : idx) {
    const Piece& p = pieces_[i];
    if (x + p.w + 2 > maxW) x = 0, y += shelfH, shelfH = 0;
    pos[i] = {x + 1, y + 1};
    x += p.w + 2;
    shelfH = std::max(shelfH, p.h + 2);
    pageW = std::max(pageW, x);
  }
  const int pageH = y + shelfH;
  if (pageW > 8192 || pageH > 8192) throw std::runtime_error("atlas too large " + base);

  Image page(pageW, pageH);
  cairo_set_operator(page.c(), CAIRO_OPERATOR_SOURCE);
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    cairo_set_source_surface(page.c(), pieces_[i].img.get(), pos[i].first, pos[i].second);
    cairo_rectangle(page.c(), pos[i].first, pos[i].second, pieces_[i].w, pieces_[i].h);
    cairo_fill(page.c());
  }
  const std::string file = base.substr(base.rfind('/') + 1);
  sink.add(base + ".png", pngBytes(page.surface.get()));

  std::string desc;
  if (kind_ == Kind::Sparrow) {
    desc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"" + xmlEscape(file) + ".png\">\n";
    for (const auto& f : frames_) {
      const Piece& p = pieces_[f.piece];
      char buf[256];
      std::snprintf(buf, sizeof buf, " x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"", pos[f.piece].first,
                    pos[f.piece].second, p.w, p.h);
      desc += "  <SubTexture name=\"" + xmlEscape(f.name) + "\"" + buf;
      if (f.trimX || f.trimY || p.w != f.frameW || p.h != f.frameH) {
        std::snprintf(buf, sizeof buf, " frameX=\"%d\" frameY=\"%d\" frameWidth=\"%d\" frameHeight=\"%d\"", -f.trimX,
                      -f.trimY, f.frameW, f.frameH);
        desc += buf;
      }
      desc += "/>\n";
    }
    desc += "</TextureAtlas>\n";
    sink.add(base + ".xml", desc);
  } else {
    for (const auto& f : frames_) {
      const Piece& p = pieces_[f.piece];
      char buf[128];
      std::snprintf(buf, sizeof buf, " = %d %d %d %d\n", pos[f.piece].first, pos[f.piece].second, p.w, p.h);
      desc += f.name + buf;
    }
    sink.add(base + ".txt", desc);
  }
}

}  // namespace cg
