#include "ContactSheet.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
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

// The frames an atlas is shown by: the first of each of its animations, at most 12, side by side.
std::vector<Sub> stripFrames(const std::string& xml) {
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
  return firsts;
}

void stripSize(const std::vector<Sub>& firsts, int& W, int& H) {
  H = 1, W = 0;
  for (const auto& f : firsts) H = std::max(H, f.h), W += f.w + 8;
  W = std::max(1, W);
}

// The strip of an atlas page decoded whole.
Surface animationStrip(cairo_surface_t* page, const std::vector<Sub>& firsts) {
  int W, H;
  stripSize(firsts, W, H);
  Surface strip = newSurface(W, H);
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

// The same strip taken from the page as it is read, a row at a time (null when the page cannot be read
// that way): a character page is a hundred megabytes decoded, its strip a fraction of that.
Surface animationStrip(PngReader& page, const std::vector<Sub>& firsts) {
  int W, H;
  stripSize(firsts, W, H);
  Surface strip = newSurface(W, H);
  unsigned char* data = cairo_image_surface_get_data(strip.get());
  const int stride = cairo_image_surface_get_stride(strip.get());
  std::vector<std::uint32_t> row(static_cast<std::size_t>(page.width()));
  for (int y = 0; y < page.height(); ++y) {
    if (!page.row(row.data())) return nullptr;
    int x = 0;
    for (const auto& f : firsts) {
      const int x0 = std::max(f.x, 0), x1 = std::min(f.x + f.w, page.width());
      if (y >= f.y && y < f.y + f.h && x1 > x0)
        std::memcpy(data + (H - f.h + y - f.y) * stride + (x + x0 - f.x) * 4, &row[static_cast<std::size_t>(x0)],
                    static_cast<std::size_t>(x1 - x0) * 4);
      x += f.w + 8;
    }
  }
  cairo_surface_mark_dirty(strip.get());
  return strip;
}

// Lets work go ahead while the memory it reserves fits a budget beside the others' (one piece of
// work always may).
class Budget {
 public:
  explicit Budget(std::uint64_t limit) : limit_(limit) {}
  void reserve(std::uint64_t bytes) {
    std::unique_lock<std::mutex> lock(m_);
    free_.wait(lock, [&] { return held_ == 0 || held_ + bytes <= limit_; });
    held_ += bytes;
  }
  void release(std::uint64_t bytes) {
    std::lock_guard<std::mutex> lock(m_);
    held_ -= bytes;
    free_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable free_;
  std::uint64_t limit_, held_ = 0;
};

// The bytes of image i and of its Sparrow frame list (empty when it has none).
using Loader = std::function<void(std::size_t i, std::string& png, std::string& xml)>;

// Labelled cells of the given images, laid out in order under a title.
std::string sheetOf(const std::vector<std::string>& labels, const Loader& load, unsigned threads,
                    const std::string& title) {
  const std::size_t count = labels.size();
  const int CW = 480, CH = 300, LABEL = 34, COLS = 8;
  const int rows = static_cast<int>((count + COLS - 1) / COLS);
  // The cells first; each thumbnail is then painted into its own cell as soon as it is made, in
  // parallel, so no thumbnail waits for the others.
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

  std::atomic<std::size_t> next{0};
  std::mutex sheetMutex;
  // What the images being shown hold at once (decoded pictures, strips), whatever the number of threads.
  Budget budget(std::uint64_t{96} << 20);
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < count;) {
      std::string png, xml;
      load(i, png, xml);
      const std::vector<Sub> firsts = xml.empty() ? std::vector<Sub>{} : stripFrames(xml);
      Surface src;
      std::uint64_t held = 0;
      if (!firsts.empty()) {
        PngReader page(png);
        if (page.ok()) {
          int W, H;
          stripSize(firsts, W, H);
          held = std::uint64_t{4} * static_cast<std::uint64_t>(W) * H;
          budget.reserve(held);
          src = animationStrip(page, firsts);
          if (!src) budget.release(held), held = 0;
        }
      }
      if (!src) {
        PngReader header(png);
        held = std::uint64_t{8} * static_cast<std::uint64_t>(header.width()) * header.height();
        budget.reserve(held);
        src = fromPng(png);
        if (src && !firsts.empty()) src = animationStrip(src.get(), firsts);
      }
      png = std::string();
      if (src) {
        const int w = cairo_image_surface_get_width(src.get()), h = cairo_image_surface_get_height(src.get());
        const double s = std::min({static_cast<double>(CW - 12) / w, static_cast<double>(CH - LABEL - 12) / h, 8.0});
        const int tw = std::max(1, static_cast<int>(w * s)), th = std::max(1, static_cast<int>(h * s));
        Surface t = newSurface(tw, th);
        cairo_t* tc = cairo_create(t.get());
        cairo_scale(tc, s, s);
        cairo_set_source_surface(tc, src.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(tc), s > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(tc);
        cairo_destroy(tc);
        src.reset();
        const int cx = static_cast<int>(i % COLS) * CW, cy = 80 + static_cast<int>(i / COLS) * CH;
        std::lock_guard<std::mutex> lock(sheetMutex);
        cairo_set_source_surface(cr, t.get(), cx + (CW - tw) / 2, cy + (CH - LABEL - th) / 2);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);  // lets go of the thumbnail
      }
      if (held) budget.release(held);
    }
  };
  std::vector<std::thread> pool;
  for (unsigned k = 0; k < std::max(1u, threads); ++k) pool.emplace_back(work);
  for (auto& t : pool) t.join();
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
