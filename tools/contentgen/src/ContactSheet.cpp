#include "ContactSheet.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "Canvas.h"
#include "Pack.h"

namespace cg {

namespace {

struct Sub {
  std::string name;
  int x, y, w, h;
};

int attr(const std::string& tag, const char* key) {
  const std::string k = std::string(" ") + key + "=\"";
  auto at = tag.find(k);
  return at == std::string::npos ? 0 : std::atoi(tag.c_str() + at + k.size());
}

// The frames of a Sparrow list, read just far enough for previews.
std::vector<Sub> subTextures(const std::string& xml) {
  std::vector<Sub> out;
  for (std::size_t at = 0; (at = xml.find("<SubTexture", at)) != std::string::npos;) {
    auto end = xml.find("/>", at);
    const std::string tag = xml.substr(at, end - at);
    auto n = tag.find("name=\"");
    std::string name = tag.substr(n + 6, tag.find('"', n + 6) - n - 6);
    out.push_back({name, attr(tag, "x"), attr(tag, "y"), attr(tag, "width"), attr(tag, "height")});
    at = end;
  }
  return out;
}

// An atlas shown as the first frame of each of its animations, side by side: easier to read than the page.
Surface animationStrip(cairo_surface_t* page, const std::string& xml) {
  std::vector<Sub> firsts;
  std::string last;
  for (const auto& s : subTextures(xml)) {
    const std::string prefix = s.name.size() > 4 ? s.name.substr(0, s.name.size() - 4) : s.name;
    if (prefix == last) continue;
    last = prefix;
    firsts.push_back(s);
  }
  if (firsts.size() > 12) {
    std::vector<Sub> pick;
    for (std::size_t i = 0; i < 12; ++i) pick.push_back(firsts[i * firsts.size() / 12]);
    firsts = pick;
  }
  if (firsts.empty()) return nullptr;
  int H = 1, W = 0;
  for (const auto& f : firsts) H = std::max(H, f.h);
  for (const auto& f : firsts) W += f.w + 8;
  Surface strip = newSurface(std::max(1, W), H);
  cairo_t* cr = cairo_create(strip.get());
  int x = 0;
  for (const auto& f : firsts) {
    cairo_set_source_surface(cr, page, x - f.x, H - f.h - f.y);
    cairo_rectangle(cr, x, H - f.h, f.w, f.h);
    cairo_fill(cr);
    x += f.w + 8;
  }
  cairo_destroy(cr);
  return strip;
}

// Labelled cells of the given images, laid out in order under a title.
std::string sheetOf(const std::vector<const OutFile*>& images, const std::map<std::string, const OutFile*>& lists,
                    unsigned threads, const std::string& title, std::size_t labelFrom) {
  // One labelled cell per image; thumbnails are made in parallel, the sheet is put together in order.
  const int CW = 480, CH = 300, LABEL = 34, COLS = 8;
  const int rows = static_cast<int>((images.size() + COLS - 1) / COLS);
  std::vector<Surface> thumbs(images.size());
  std::atomic<std::size_t> next{0};
  // Large pages are decoded a couple at a time, as the jobs that drew them ran, so the sheet's peak
  // memory does not grow with the number of threads.
  std::mutex largeMutex;
  std::condition_variable largeFree;
  unsigned largeDecoding = 0;
  auto decodedBytes = [](const std::string& png) -> std::uint64_t {
    if (png.size() < 24) return 0;
    auto be32 = [&](std::size_t at) {
      return (std::uint64_t{static_cast<unsigned char>(png[at])} << 24) |
             (std::uint64_t{static_cast<unsigned char>(png[at + 1])} << 16) |
             (std::uint64_t{static_cast<unsigned char>(png[at + 2])} << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    return be32(16) * be32(20) * 4;
  };
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < images.size();) {
      const bool large = decodedBytes(images[i]->bytes) > (std::uint64_t{16} << 20);
      if (large) {
        std::unique_lock<std::mutex> lock(largeMutex);
        largeFree.wait(lock, [&] { return largeDecoding < MAX_LARGE_JOBS; });
        ++largeDecoding;
      }
      Surface src = fromPng(images[i]->bytes);
      auto list = src ? lists.find(images[i]->path.substr(0, images[i]->path.size() - 4)) : lists.end();
      if (list != lists.end())
        if (Surface strip = animationStrip(src.get(), list->second->bytes)) src = std::move(strip);
      if (large) {
        // The strip (or the page, for a plain image) is what stays; for a page that is no less than the
        // page itself, so the slot is given back only once it is scaled down.
        if (!src || list != lists.end()) {
          std::lock_guard<std::mutex> lock(largeMutex);
          --largeDecoding;
          largeFree.notify_one();
        }
      }
      if (!src) continue;
      const int w = cairo_image_surface_get_width(src.get()), h = cairo_image_surface_get_height(src.get());
      const double s = std::min({static_cast<double>(CW - 12) / w, static_cast<double>(CH - LABEL - 12) / h, 8.0});
      const int tw = std::max(1, static_cast<int>(w * s)), th = std::max(1, static_cast<int>(h * s));
      Surface t = newSurface(tw, th);
      cairo_t* cr = cairo_create(t.get());
      cairo_scale(cr, s, s);
      cairo_set_source_surface(cr, src.get(), 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), s > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
      cairo_paint(cr);
      cairo_destroy(cr);
      const bool plainLarge = large && list == lists.end();
      src.reset();
      if (plainLarge) {
        std::lock_guard<std::mutex> lock(largeMutex);
        --largeDecoding;
        largeFree.notify_one();
      }
      thumbs[i] = std::move(t);
    }
  };
  std::vector<std::thread> pool;
  for (unsigned k = 0; k < std::max(1u, threads); ++k) pool.emplace_back(work);
  for (auto& t : pool) t.join();

  Image sheet(COLS * CW, rows * CH + 80);
  cairo_t* cr = sheet.c();
  setColor(cr, Rgb::hex(0x2a2a33));
  cairo_paint(cr);
  outlinedText(cr, title, 20, 55, 40, Font::SansBold, {1, 1, 1}, {0, 0, 0}, 0, false);
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int cx = static_cast<int>(i % COLS) * CW, cy = 80 + static_cast<int>(i / COLS) * CH;
    // A checkerboard shows transparency.
    for (int y = 0; y < CH - LABEL; y += 20)
      for (int x = 0; x < CW; x += 20) {
        cairo_rectangle(cr, cx + x, cy + y, 20, 20);
        setColor(cr, ((x + y) / 20) % 2 ? Rgb::hex(0x9a9aa6) : Rgb::hex(0xb4b4c0));
        cairo_fill(cr);
      }
    if (thumbs[i]) {
      const int tw = cairo_image_surface_get_width(thumbs[i].get()),
                th = cairo_image_surface_get_height(thumbs[i].get());
      cairo_set_source_surface(cr, thumbs[i].get(), cx + (CW - tw) / 2, cy + (CH - LABEL - th) / 2);
      cairo_paint(cr);
    }
    cairo_rectangle(cr, cx, cy + CH - LABEL, CW, LABEL);
    setColor(cr, Rgb::hex(0x15151b));
    cairo_fill(cr);
    std::string label = images[i]->path.substr(std::min(labelFrom, images[i]->path.size()));
    if (label.size() > 44) label = "…" + label.substr(label.size() - 43);
    outlinedText(cr, label, cx + 6, cy + CH - 11, 15, Font::Sans, {1, 1, 1}, {0, 0, 0}, 0, false);
    cairo_rectangle(cr, cx + 0.5, cy + 0.5, CW - 1, CH - 1);
    setColor(cr, Rgb::hex(0x15151b));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  return pngBytes(sheet.surface.get());
}

}  // namespace

std::string contactSheet(const std::vector<OutFile>& files, unsigned threads) {
  std::vector<const OutFile*> images;
  std::map<std::string, const OutFile*> lists;
  for (const auto& f : files)
    if (f.path.size() > 4 && f.path.compare(f.path.size() - 4, 4, ".xml") == 0)
      lists[f.path.substr(0, f.path.size() - 4)] = &f;
  for (const auto& f : files)
    if (f.path.size() > 4 && f.path.compare(f.path.size() - 4, 4, ".png") == 0 && f.path.rfind("assets/", 0) == 0)
      images.push_back(&f);
  std::sort(images.begin(), images.end(), [](auto* a, auto* b) { return a->path < b->path; });
  return sheetOf(images, lists, threads,
                 "Default content pack: every image, and every atlas as the first frame of its animations", 7);
}

std::string pictureSheet(const std::vector<OutFile>& pictures, const std::string& title, unsigned threads) {
  std::vector<const OutFile*> images;
  for (const auto& f : pictures) images.push_back(&f);
  return sheetOf(images, {}, threads, title, 0);
}

}  // namespace cg
