// The generator's atlas writer: a page encoded row by row is the PNG cairo writes for the whole page
// (and read row by row gives the pixels of the whole decode), frames drawn lazily make the same atlas as
// frames drawn at once, a lazy frame that draws differently the second time is an error, and pieces of
// many sizes pack whole and apart on a page little larger than they are.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "Atlas.h"
#include "Canvas.h"
#include "Pack.h"

namespace {

struct Files {
  std::map<std::string, std::string> bytes;
  cg::Sink sink{[this](const std::string& path, const std::string& b) { bytes[path] = b; }};
};

std::string streamed(cairo_surface_t* s) {
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  cg::PngWriter png(w, h);
  for (int y = 0; y < h; ++y) png.row(reinterpret_cast<const std::uint32_t*>(data + y * stride));
  return png.finish();
}

TEST(AtlasWriter, RowByRowPngIsTheBytesCairoWritesForTheWholeImage) {
  struct Case {
    const char* name;
    int w, h;
    void (*draw)(cairo_t*);
  };
  const Case cases[] = {
      {"one clear pixel", 1, 1, [](cairo_t*) {}},
      {"antialiased shapes at every alpha", 97, 61,
       [](cairo_t* cr) {
         for (int i = 0; i < 12; ++i) {
           cg::ellipse(cr, 8 + i * 7, 30 + (i % 3) * 9, 9, 14);
           cg::setColor(cr, cg::Rgb(i / 12.0, 1 - i / 12.0, 0.5), (i + 1) / 12.0);
           cairo_fill(cr);
         }
       }},
      {"wide and short, mostly opaque", 3001, 3,
       [](cairo_t* cr) {
         cairo_rectangle(cr, 1, 0, 2999, 3);
         cg::setColor(cr, cg::Rgb::hex(0x3fc1e8));
         cairo_fill(cr);
       }},
  };
  for (const Case& c : cases) {
    cg::Image img(c.w, c.h);
    c.draw(img.c());
    EXPECT_TRUE(streamed(img.surface.get()) == cg::pngBytes(img.surface.get())) << c.name;
  }
}

TEST(AtlasWriter, RowByRowReadingGivesThePixelsOfTheWholeDecode) {
  cg::Image img(61, 23);
  for (int i = 0; i < 8; ++i) {
    cg::ellipse(img.c(), 5 + i * 7, 11, 6, 9);
    cg::setColor(img.c(), cg::Rgb(0.9, i / 8.0, 0.2), (i + 1) / 8.0);
    cairo_fill(img.c());
  }
  const std::string png = cg::pngBytes(img.surface.get());
  cg::Surface whole = cg::fromPng(png);
  cg::PngReader rows(png);
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows.width(), 61);
  ASSERT_EQ(rows.height(), 23);
  const unsigned char* data = cairo_image_surface_get_data(whole.get());
  const int stride = cairo_image_surface_get_stride(whole.get());
  std::vector<std::uint32_t> row(61);
  for (int y = 0; y < 23; ++y) {
    ASSERT_TRUE(rows.row(row.data()));
    EXPECT_EQ(std::memcmp(row.data(), data + y * stride, 61 * 4), 0) << "row " << y;
  }
  EXPECT_FALSE(rows.row(row.data()));
  // An opaque image is written without alpha: not read row by row, but its size is known.
  cg::Image opaque(9, 4);
  cairo_paint(opaque.c());
  cg::PngReader rgb(cg::pngBytes(opaque.surface.get()));
  EXPECT_FALSE(rgb.ok());
  EXPECT_EQ(rgb.width(), 9);
  EXPECT_FALSE(cg::PngReader(png.substr(0, 40)).ok());
}

TEST(AtlasWriter, TooFewOrTooManyRowsAreErrors) {
  const std::uint32_t row[4] = {};
  cg::PngWriter short_(4, 2);
  short_.row(row);
  EXPECT_THROW(short_.finish(), std::runtime_error);
  cg::PngWriter long_(4, 1);
  long_.row(row);
  EXPECT_THROW(long_.row(row), std::runtime_error);
}

// Frames with repeats (frames 1 and 3 are the same picture at different places on their canvas) and
// one empty frame.
void drawFrame(cg::Image& img, int i) {
  if (i == 4) return;
  const double x = i == 3 ? 40 : 10 + (i % 2 ? 5 : i * 3);
  cg::roundRect(img.c(), x, 12 + i, 30 + (i % 2 ? 0 : 4 + i * 4), 20, 6);
  cg::fillStroke(img.c(), cg::Rgb::hex(0xe8334a), {0, 0, 0}, 2, i == 2 ? 0.5 : 1);
}

TEST(AtlasWriter, LazyFramesMakeTheSameAtlasAsFramesDrawnAtOnce) {
  for (auto kind : {cg::Atlas::Kind::Sparrow, cg::Atlas::Kind::Packer}) {
    Files now, lazy;
    cg::Atlas a(kind), b(kind);
    a.addSeq("pose", 5, 90, 50, drawFrame);
    a.addSeq("wide", 2, 300, 40, drawFrame);
    b.addSeqLazy("pose", 5, 90, 50, drawFrame);
    b.addSeqLazy("wide", 2, 300, 40, drawFrame);
    a.write(now.sink, "assets/images/test");
    b.write(lazy.sink, "assets/images/test");
    ASSERT_EQ(now.bytes.size(), 2u);
    EXPECT_TRUE(now.bytes == lazy.bytes) << (kind == cg::Atlas::Kind::Sparrow ? "sparrow" : "packer");
  }
  // The repeated picture is stored once: both frames name the same rectangle of the page.
  Files f;
  cg::Atlas a;
  a.addSeqLazy("pose", 5, 90, 50, drawFrame);
  a.write(f.sink, "assets/images/test");
  const std::string& xml = f.bytes["assets/images/test.xml"];
  auto rect = [&](const std::string& name) {
    const auto at = xml.find("name=\"" + name + "\"");
    return xml.substr(at + name.size() + 7, xml.find(" frameX", at) - at - name.size() - 7);
  };
  EXPECT_EQ(rect("pose0001"), rect("pose0003"));
  EXPECT_NE(rect("pose0001"), rect("pose0000"));
}

TEST(AtlasWriter, ALazyFrameThatDrawsDifferentlyTheSecondTimeIsAnError) {
  Files f;
  cg::Atlas a;
  int calls = 0;
  a.addLazy("fickle0000", 20, 20, [&](cg::Image& img) {
    cairo_rectangle(img.c(), 2, 2, 4 + 2 * calls++, 4);
    cairo_fill(img.c());
  });
  try {
    a.write(f.sink, "assets/images/fickle");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("fickle0000"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(f.bytes.empty());
}

// Pieces of many sizes, each one solid colour over its whole canvas (so untrimmed): on the page each has
// a rectangle of its own size, whole and overlapped by none, and the page is little more than their area.
TEST(AtlasWriter, PiecesOfManySizesPackWholeAndApartOnATightPage) {
  Files f;
  cg::Atlas a;
  double area = 0;
  for (int i = 0; i < 60; ++i) {
    const int w = 12 + (i * 37) % 150, h = 8 + (i * 53) % 110;
    area += (w + 2.0) * (h + 2.0);
    a.addLazy(cg::Atlas::frameName("piece", i), w, h, [i](cg::Image& img) {
      cairo_set_source_rgb(img.c(), i / 60.0, 1 - i / 90.0, (i * 7 % 60) / 60.0);
      cairo_paint(img.c());
    });
  }
  a.write(f.sink, "assets/images/pieces");
  cg::Surface page = cg::fromPng(f.bytes["assets/images/pieces.png"]);
  const int pw = cairo_image_surface_get_width(page.get()), ph = cairo_image_surface_get_height(page.get());
  EXPECT_LE(static_cast<double>(pw) * ph, 1.15 * area) << pw << " x " << ph;
  const unsigned char* data = cairo_image_surface_get_data(page.get());
  const int stride = cairo_image_surface_get_stride(page.get());
  auto at = [&](int x, int y) { return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4); };
  const std::string& xml = f.bytes["assets/images/pieces.xml"];
  const std::regex sub(R"re(name="piece(\d+)" x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)")re");
  std::set<std::uint32_t> colours;
  int seen = 0;
  for (auto m = std::sregex_iterator(xml.begin(), xml.end(), sub); m != std::sregex_iterator(); ++m, ++seen) {
    const int i = std::stoi((*m)[1]), x = std::stoi((*m)[2]), y = std::stoi((*m)[3]);
    const int w = std::stoi((*m)[4]), h = std::stoi((*m)[5]);
    EXPECT_EQ(w, 12 + (i * 37) % 150) << i;
    EXPECT_EQ(h, 8 + (i * 53) % 110) << i;
    ASSERT_TRUE(x >= 0 && y >= 0 && x + w <= pw && y + h <= ph) << "piece " << i << " leaves the page";
    const std::uint32_t colour = at(x, y);
    EXPECT_TRUE(colours.insert(colour).second) << "piece " << i << " shows another piece's colour";
    int wrong = 0;
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) wrong += at(x + c, y + r) != colour;
    EXPECT_EQ(wrong, 0) << "piece " << i << " is overlapped";
  }
  EXPECT_EQ(seen, 60);
}

}  // namespace
