#include "ContactSheet.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <mutex>
#include <thread>

#include "Canvas.h"
#include "Pack.h"

namespace cg {

namespace {

// Pages decoded at once: a character page is a hundred megabytes when decoded.
constexpr unsigned LARGE_DECODES = 2;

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
// The bytes of image i and of its Sparrow frame list (empty when it has none).
using Loader = std::function<void(std::size_t i, std::string& png, std::string& xml)>;

std::string sheetOf(const std::vector<std::string>& labels, const Loader& load, unsigned threads,
                    const std::string& title) {
  const std::size_t count = labels.size();
  // One labelled cell per image; thumbnails are made in parallel, the sheet is put together in order.
  const int CW = 480, CH = 300, LABEL = 34, COLS = 8;
  const int rows = static_cast<int>((count + COLS - 1) / COLS);
  std::vector<Surface> thumbs(count);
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
    for (std::size_t i; (i = next.fetch_add(1)) < count;) {
      std::string png, xml;
      load(i, png, xml);
      const bool large = decodedBytes(png) > (std::uint64_t{16} << 20);
      if (large) {
        std::unique_lock<std::mutex> lock(largeMutex);
        largeFree.wait(lock, [&] { return largeDecoding < LARGE_DECODES; });
        ++largeDecoding;
      }
      Surface src = fromPng(png);
      png = std::string();
      const bool atlas = src && !xml.empty();
      if (atlas)
        if (Surface strip = animationStrip(src.get(), xml)) src = std::move(strip);
      if (large) {
        // The strip (or the page, for a plain image) is what stays; for a page that is no less than the
        // page itself, so the slot is given back only once it is scaled down.
        if (!src || atlas) {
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
      const bool plainLarge = large && !atlas;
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
  for (std::size_t i = 0; i < count; ++i) {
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
    std::string label = labels[i];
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

std::string contactSheet(const std::filesystem::path& out, const std::vector<PackedFile>& files, unsigned threads) {
  std::set<std::string> paths;
  for (const auto& f : files) paths.insert(f.path);
  std::vector<std::string> images, labels;
  for (const auto& p : paths)
    if (p.size() > 4 && p.compare(p.size() - 4, 4, ".png") == 0 && p.rfind("assets/", 0) == 0) images.push_back(p);
  for (const auto& p : images) labels.push_back(p.substr(7));
  // Read back from the pack as each thumbnail is made: the jobs kept none of their files.
  return sheetOf(
      labels,
      [&](std::size_t i, std::string& png, std::string& xml) {
        png = readFile(out / images[i]);
        const std::string list = images[i].substr(0, images[i].size() - 4) + ".xml";
        if (paths.count(list)) xml = readFile(out / list);
      },
      threads, "Default content pack: every image, and every atlas as the first frame of its animations");
}

std::string pictureSheet(const std::vector<OutFile>& pictures, const std::string& title, unsigned threads) {
  std::vector<std::string> labels;
  for (const auto& f : pictures) labels.push_back(f.path);
  return sheetOf(
      labels, [&](std::size_t i, std::string& png, std::string&) { png = pictures[i].bytes; }, threads, title);
}

}  // namespace cg
