/*
 * Draws text by rasterising it on the CPU with FreeType and showing the result as the sprite's
 * only frame. FontLibrary resolves a font name to a Font, which caches metrics and glyph bitmaps
 * by size; Layout splits the decoded text into measured lines. Setters store a value and call
 * changed(), which marks the text dirty and, outside a batch, runs regenerate() at once.
 * regenerate() lays the lines out, stamps the glyphs into a coverage mask, derives the border from
 * that mask and blends both into RGBA pixels. The measuring getters, update() and draw() call it
 * too, which costs almost nothing while the text is clean.
 */
#include "framework/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "framework/Assets.h"
#include "framework/Trace.h"

namespace fw {

namespace {

// --- Fonts and their glyph cache -------------------------------------------------------------------

struct Glyph {
  int width = 0, height = 0;  // coverage bitmap size
  int left = 0, top = 0;      // bitmap offset from the pen position (top: above the baseline)
  // Pen movement to the next glyph in pixels; it keeps its fraction, so rounding is left to the
  // moment of stamping.
  float advance = 0;
  unsigned index = 0;  // glyph index, for kerning
  // One byte per pixel, 0 to 255, width × height of them, row after row without padding.
  std::vector<std::uint8_t> coverage;
};

// Both in pixels: ascender is the distance from the top of a line down to its baseline, lineHeight
// the distance from one baseline to the next.
struct SizeMetrics {
  float ascender = 0, lineHeight = 0;
};

// One FreeType face with its caches. The face has a single current size, so code that loads glyphs
// or reads kerning must go through setSize() first.
class Font {
 public:
  Font(FT_Library library, const std::filesystem::path& path) {
    // The face reads the file's bytes from memory we own, so the path may use any characters.
    std::FILE* file = nullptr;
#ifdef _WIN32
    file = _wfopen(path.c_str(), L"rb");
#else
    file = std::fopen(path.c_str(), "rb");
#endif
    if (!file) return;
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (size > 0) {
      data_.resize(static_cast<std::size_t>(size));
      // A short read counts as a failure: the buffer is emptied, no face is created and ok() stays
      // false.
      if (std::fread(data_.data(), 1, data_.size(), file) != data_.size()) data_.clear();
    }
    std::fclose(file);
    if (data_.empty()) return;
    // FreeType does not copy this memory, so data_ must stay unchanged for as long as face_
    // exists. The destructor keeps that order, since its body releases the face before the members
    // are destroyed.
    if (FT_New_Memory_Face(library, data_.data(), static_cast<FT_Long>(data_.size()), 0, &face_) != 0) face_ = nullptr;
  }
  ~Font() {
    if (face_) FT_Done_Face(face_);
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  bool ok() const { return face_ != nullptr; }

  bool setSize(int size) {
    // Skips the FreeType call when the size is already set, which is the usual case while one text
    // is laid out.
    if (size == currentSize_) return true;
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(size)) != 0) return false;
    currentSize_ = size;
    return true;
  }

  SizeMetrics metrics(int size) {
    auto it = metrics_.find(size);
    if (it != metrics_.end()) return it->second;
    SizeMetrics m;
    if (setSize(size)) {
      // FreeType gives these in 26.6 fixed point, 64 units to a pixel: 1184 becomes 18.5.
      m.ascender = face_->size->metrics.ascender / 64.0f;
      m.lineHeight = face_->size->metrics.height / 64.0f;
    }
    // Fallbacks for a font that reports no usable values or rejects the size. Size 16 then gets a
    // line height of ceil(18.4) = 19 and an ascender of 14.4, so the layout does not collapse to
    // zero height.
    if (m.lineHeight <= 0) m.lineHeight = std::ceil(size * 1.15f);
    if (m.ascender <= 0) m.ascender = size * 0.9f;
    metrics_[size] = m;
    return m;
  }

  const Glyph& glyph(int size, bool bold, char32_t cp) {
    // Packs the cache key without overlap: the code point in the low 32 bits, bold in bit 32, the
    // size from bit 33 up. Bold 'A' at size 16 is (16 << 33) + (1 << 32) + 65.
    const std::uint64_t key = (static_cast<std::uint64_t>(size) << 33) | (static_cast<std::uint64_t>(bold) << 32) | cp;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    // The entry is created before loading, so a glyph that fails stays cached as an empty one with
    // no advance and is not tried again. References into an unordered_map survive later
    // insertions, so callers may hold the result while other glyphs are added.
    Glyph& g = glyphs_[key];
    if (!setSize(size)) return g;
    g.index = FT_Get_Char_Index(face_, cp);
    if (FT_Load_Glyph(face_, g.index, FT_LOAD_DEFAULT) != 0) return g;
    // Must come before rendering, as it thickens the loaded outline; it also widens the advance,
    // which is read further down.
    if (bold) FT_GlyphSlot_Embolden(face_->glyph);
    if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = face_->glyph->bitmap;
    g.advance = face_->glyph->advance.x / 64.0f;
    g.left = face_->glyph->bitmap_left;
    g.top = face_->glyph->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    // Zero-filled, so a bitmap in a pixel mode not handled below comes out blank.
    g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
    for (int row = 0; row < g.height; ++row) {
      // Rows of the source are pitch bytes apart, which can be more than the width, so the copy
      // steps by pitch and packs the rows tightly.
      const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
      if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        std::copy_n(src, g.width, g.coverage.data() + static_cast<std::size_t>(row) * g.width);
      } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        // Eight pixels to a byte, leftmost in the highest bit: column 10 is byte 1, mask 0x80 >> 2
        // = 0x20.
        for (int col = 0; col < g.width; ++col)
          g.coverage[static_cast<std::size_t>(row) * g.width + col] = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
      }
    }
    return g;
  }

  float kerning(int size, unsigned left, unsigned right) {
    // Index 0 stands for "no previous glyph" at the start of a line, and is also FreeType's index
    // for a missing character; neither is kerned.
    if (!FT_HAS_KERNING(face_) || left == 0 || right == 0 || !setSize(size)) return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(face_, left, right, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return delta.x / 64.0f;
  }

 private:
  std::vector<unsigned char> data_;
  FT_Face face_ = nullptr;
  int currentSize_ = -1;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::map<int, SizeMetrics> metrics_;
};

// Owns the FreeType library and the fonts. byPath_ holds one Font per file and drops none before
// the destructor, so the raw pointers in byName_ and those returned by find() stay valid until
// then.
class FontLibrary {
 public:
  static FontLibrary& instance() {
    static FontLibrary library;
    return library;
  }
  // The font for a name or id: the registered font, else the default font; null (logged once) when
  // neither can be read.
  Font* find(const std::string& requested) {
    const std::string name = requested.empty() ? std::string(Text::DEFAULT_FONT) : requested;
    auto cached = byName_.find(name);
    if (cached != byName_.end()) return cached->second;
    Font* font = open(name);
    if (font) {
      // Only a name that opened itself is remembered. A name served by the default font is looked
      // up again on the next call, so it switches over once its own font becomes available.
      byName_[name] = font;
      return font;
    }
    // Not cached: the font may be registered later (a library loading after the first text).
    if (name != Text::DEFAULT_FONT) {
      if (reported_.insert(name).second) FW_TRACE("error: font not found: ", name, " (using the default font)");
      // Recurses at most once, because the default name does not enter this branch.
      return find(Text::DEFAULT_FONT);
    }
    if (reported_.insert(name).second) FW_TRACE("error: font not found: ", name, " (text is not drawn)");
    return nullptr;
  }

 private:
  FontLibrary() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~FontLibrary() {
    // The faces must go before the library that created them: FT_Done_FreeType releases remaining
    // faces itself, and the Font destructors would then release them a second time.
    byPath_.clear();
    if (library_) FT_Done_FreeType(library_);
  }
  Font* open(const std::string& name) {
    if (!library_) return nullptr;
    std::optional<std::filesystem::path> path = Assets::fontFile(name);
    std::error_code ec;
    // A name the assets don't know may still be a plain file path. The error_code overload reports
    // a bad path as false instead of throwing.
    if (!path && std::filesystem::is_regular_file(name, ec)) path = name;
    if (!path) return nullptr;
    const std::string key = path->string();
    auto it = byPath_.find(key);
    // A file that fails to parse is kept as well, with ok() false, so it is read only once even
    // though find() keeps asking.
    if (it == byPath_.end()) it = byPath_.emplace(key, std::make_unique<Font>(library_, *path)).first;
    return it->second->ok() ? it->second.get() : nullptr;
  }
  FT_Library library_ = nullptr;
  std::map<std::string, std::unique_ptr<Font>> byPath_;
  std::map<std::string, Font*> byName_;
  std::set<std::string> reported_;
};

// --- Layout ----------------------------------------------------------------------------------------

std::u32string decodeUtf8(const std::string& s) {
  // Turns UTF-8 bytes into code points. A malformed or cut-off sequence yields U+FFFD and moves on
  // by one byte, so decoding picks up again at the next valid lead byte.
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the number of continuation bytes, -1 for a byte that
    // cannot lead. For C3 A9, C3 >> 5 is 6, so one byte follows: (3 << 6) | 0x29 = 0xE9, which is
    // é.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    // The whole sequence must lie inside the string before its bytes are read below.
    bool ok = extra >= 0 && i + extra < s.size() + (extra == 0 ? 1 : 0);
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok || cp > 0x10FFFF) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

struct Line {
  std::u32string chars;
  float width = 0;
};

// The font settings for one layout pass. Without a font each width measures 0, so lines break at
// newlines but not at the wrap width.
struct Layout {
  Font* font = nullptr;
  int size = 8;
  bool bold = false;

  float advance(char32_t cp) const { return font ? font->glyph(size, bold, cp).advance : 0; }
  float measure(const std::u32string& s) const {
    float w = 0;
    unsigned prev = 0;
    for (char32_t cp : s) {
      if (!font) break;
      const Glyph& g = font->glyph(size, bold, cp);
      // Must add up kerning and advance just as the pen does in regenerate(); otherwise centred
      // and right-aligned lines would drift from their measured width.
      w += font->kerning(size, prev, g.index) + g.advance;
      prev = g.index;
    }
    return w;
  }

  std::vector<Line> lines(const std::u32string& text, float maxWidth) const {
    std::vector<Line> out;
    std::u32string paragraph;
    auto flush = [&] {
      wrap(paragraph, maxWidth, out);
      paragraph.clear();
    };
    for (char32_t cp : text) {
      if (cp == U'\r') continue;
      if (cp == U'\n') {
        flush();
        continue;
      }
      paragraph.push_back(cp == U'\t' ? U' ' : cp);
    }
    // Also runs after the last newline, so "a\n" gives two lines and an empty text one empty line.
    flush();
    return out;
  }

  // Greedy wrapping of one paragraph. With letters 10 wide and a limit of 100, "hello world"
  // measures 110, so "hello" is emitted and "world" starts the next line without its space. Spaces
  // at the start of the paragraph are kept.
  void wrap(const std::u32string& p, float maxWidth, std::vector<Line>& out) const {
    if (maxWidth <= 0 || p.empty()) {
      out.push_back({p, measure(p)});
      return;
    }
    std::u32string line;
    std::size_t i = 0;
    while (i < p.size()) {
      // Next word with the spaces before it.
      std::size_t start = i;
      while (i < p.size() && p[i] == U' ') ++i;
      while (i < p.size() && p[i] != U' ') ++i;
      std::u32string piece = p.substr(start, i - start);
      std::u32string candidate = line + piece;
      if (line.empty() || measure(candidate) <= maxWidth) {
        line = std::move(candidate);
      } else {
        out.push_back({line, measure(line)});
        std::size_t firstLetter = piece.find_first_not_of(U' ');
        line = firstLetter == std::u32string::npos ? std::u32string() : piece.substr(firstLetter);
      }
      // A word wider than the line breaks between letters.
      while (measure(line) > maxWidth && line.size() > 1) {
        // Starts at one letter so that each round removes something, even when a single letter is
        // wider than the limit. Twelve letters of 10 at a limit of 100 split into 10 and 2.
        std::size_t fit = 1;
        while (fit < line.size() && measure(line.substr(0, fit + 1)) <= maxWidth) ++fit;
        out.push_back({line.substr(0, fit), measure(line.substr(0, fit))});
        line.erase(0, fit);
      }
    }
    out.push_back({line, measure(line)});
  }
};

// Max-combines a coverage bitmap into a mask.
void stamp(std::vector<std::uint8_t>& mask, int maskW, int maskH, const Glyph& g, int x0, int y0) {
  for (int row = 0; row < g.height; ++row) {
    const int y = y0 + row;
    if (y < 0 || y >= maskH) continue;
    for (int col = 0; col < g.width; ++col) {
      const int x = x0 + col;
      if (x < 0 || x >= maskW) continue;
      std::uint8_t& m = mask[static_cast<std::size_t>(y) * maskW + x];
      // Taking the maximum keeps the stronger coverage where neighbouring glyphs overlap;
      // overwriting would let the empty corner of one bitmap erase part of another.
      m = std::max(m, g.coverage[static_cast<std::size_t>(row) * g.width + col]);
    }
  }
}

}  // namespace

// --- Text ------------------------------------------------------------------------------------------

Text::Text(float x_, float y_, float fieldWidth, const std::string& text, int size, bool)
    : Sprite(x_, y_), text_(text), size_(size), fieldWidth_(std::max(0.0f, fieldWidth)) {
  regenerate();
}

// While setFormat() is batching only the mark is left, and the rebuild happens once at its end.
void Text::changed() {
  dirty_ = true;
  if (!batching_) regenerate();
}

void Text::setText(const std::string& t) {
  if (t == text_) return;
  text_ = t;
  changed();
}

void Text::setSize(int s) {
  if (s == size_) return;
  size_ = s;
  changed();
}

void Text::setFont(const std::string& f) {
  if (f == font_) return;
  font_ = f;
  changed();
}

void Text::setColor(Color c) {
  // The alpha is forced to opaque before comparing, so 0xFF0000 and 0xFFFF0000 count as the same
  // colour. Transparency of the text comes from the sprite's alpha.
  c |= 0xFF000000;
  if (c == textColor_) return;
  textColor_ = c;
  changed();
}

void Text::setAlignment(TextAlign a) {
  if (a == align_) return;
  align_ = a;
  changed();
}

void Text::setFieldWidth(float w) {
  // Negative widths become 0, which means no fixed width: the bitmap follows the longest line and
  // nothing wraps.
  w = std::max(0.0f, w);
  if (w == fieldWidth_) return;
  fieldWidth_ = w;
  changed();
}

void Text::setWordWrap(bool w) {
  if (w == wordWrap_) return;
  wordWrap_ = w;
  changed();
}

void Text::setBold(bool b) {
  if (b == bold_) return;
  bold_ = b;
  changed();
}

Text& Text::setFormat(const std::string& font, int size, Color c, TextAlign alignment, TextBorder borderStyle,
                      Color borderColor, bool) {
  // Holds back the rebuild that each setter would otherwise trigger; the flag must be cleared
  // again, or later changes would wait for the next draw, update or measurement.
  batching_ = true;
  setFont(font);
  setSize(size);
  setColor(c);
  setAlignment(alignment);
  setBorderStyle(borderStyle, borderColor);
  batching_ = false;
  if (dirty_) regenerate();
  return *this;
}

Text& Text::setBorderStyle(TextBorder style, Color c, float size, float quality) {
  // The three setters below come through here with the other values unchanged, so this one
  // comparison decides whether any border change costs a rebuild.
  if (style != borderStyle_ || c != borderColor_ || size != borderSize_ || quality != borderQuality_) {
    borderStyle_ = style;
    borderColor_ = c;
    borderSize_ = size;
    borderQuality_ = quality;
    changed();
  }
  return *this;
}

void Text::setBorderColor(Color c) { setBorderStyle(borderStyle_, c, borderSize_, borderQuality_); }
void Text::setBorderSize(float s) { setBorderStyle(borderStyle_, borderColor_, s, borderQuality_); }
void Text::setBorderQuality(float q) { setBorderStyle(borderStyle_, borderColor_, borderSize_, q); }

float Text::textWidth() {
  regenerate();
  return textWidth_;
}

float Text::textHeight() {
  regenerate();
  return textHeight_;
}

void Text::regenerate() {
  // The flag is cleared up front, and the many callers rely on this early return to be cheap.
  if (!dirty_) return;
  dirty_ = false;

  Layout layout;
  layout.font = FontLibrary::instance().find(font_);
  layout.size = std::clamp(size_, 1, 1000);
  layout.bold = bold_;
  const SizeMetrics metrics =
      layout.font ? layout.font->metrics(layout.size) : SizeMetrics{layout.size * 0.9f, std::ceil(layout.size * 1.15f)};
  const float gutter = 2;
  // The wrap limit leaves out the 2-pixel gutter on both sides: a field of 200 wraps at 196. 0
  // turns wrapping off.
  const float wrapWidth = fieldWidth_ > 0 && wordWrap_ ? std::max(1.0f, fieldWidth_ - 2 * gutter) : 0.0f;
  std::vector<Line> lines = layout.lines(decodeUtf8(text_), wrapWidth);
  if (text_.empty()) lines.assign(1, Line{});

  textWidth_ = 0;
  for (const Line& l : lines) textWidth_ = std::max(textWidth_, l.width);
  lineCount_ = static_cast<int>(lines.size());
  // The reported size leaves out the gutter and is 0 high for an empty text, while the bitmap
  // below still gets the height of one line.
  textHeight_ = text_.empty() ? 0 : metrics.lineHeight * lineCount_;

  // A fixed field sets the width as it is; otherwise 57.3 pixels of text plus 4 of gutter round up
  // to 62. At least one pixel remains.
  const int w = std::max(1, static_cast<int>(std::ceil(fieldWidth_ > 0 ? fieldWidth_ : textWidth_ + 2 * gutter)));
  const int h = static_cast<int>(std::ceil(metrics.lineHeight * lineCount_ + 2 * gutter));
  const float contentWidth = w - 2 * gutter;

  // Coverage of the text itself.
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h, 0);
  if (layout.font) {
    for (std::size_t li = 0; li < lines.size(); ++li) {
      const Line& line = lines[li];
      float pen = gutter;
      if (align_ == TextAlign::CENTER) pen += (contentWidth - line.width) * 0.5f;
      if (align_ == TextAlign::RIGHT) pen += contentWidth - line.width;
      // Lines are placed by multiplication from the first baseline. y grows downwards while a
      // glyph's top counts upwards from the baseline, hence the subtraction when stamping.
      const float baseline = gutter + metrics.ascender + metrics.lineHeight * static_cast<float>(li);
      unsigned prev = 0;
      for (char32_t cp : line.chars) {
        const Glyph& g = layout.font->glyph(layout.size, layout.bold, cp);
        pen += layout.font->kerning(layout.size, prev, g.index);
        // Only the stamped position is rounded; pen keeps its fraction, so rounding errors do not
        // add up along the line.
        stamp(mask, w, h, g, static_cast<int>(std::lround(pen)) + g.left,
              static_cast<int>(std::lround(baseline)) - g.top);
        pen += g.advance;
        prev = g.index;
      }
    }
  }

  // Coverage of the border: the text's mask shifted to each border offset.
  std::vector<std::uint8_t> border;
  if (borderStyle_ != TextBorder::NONE && borderSize_ > 0 && color::alpha(borderColor_) > 0) {
    // Number of steps from the text out to the full border size. Size 4 at quality 1 gives
    // distances 1, 2, 3 and 4; a low quality gives a single step of 4. The cap of 64 bounds the
    // work for very large borders.
    int iterations = static_cast<int>(borderSize_ * borderQuality_);
    if (iterations <= 0) iterations = 1;
    iterations = std::min(iterations, 64);
    const float delta = borderSize_ / iterations;
    // A set, because rounding can repeat a distance: size 2 at quality 2 steps by 0.5 and gives 1,
    // 1, 2, 2, and each shift needs to be applied once.
    std::set<std::pair<int, int>> offsets;
    for (int i = 1; i <= iterations; ++i) {
      const int d = static_cast<int>(std::lround(delta * i));
      if (d == 0) continue;
      if (borderStyle_ == TextBorder::SHADOW) {
        offsets.insert({d, d});
      } else {
        for (int dx = -1; dx <= 1; ++dx)
          for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            // The fast outline keeps the four diagonals and drops the four straight directions,
            // halving the shifts.
            if (borderStyle_ == TextBorder::OUTLINE_FAST && (dx == 0 || dy == 0)) continue;
            offsets.insert({dx * d, dy * d});
          }
      }
    }
    border.assign(mask.size(), 0);
    for (auto [dx, dy] : offsets) {
      // Clips the shifted copy to the bitmap. With dx = -2 it writes columns 0 to w - 3 and reads
      // from column 2 on.
      const int x0 = std::max(0, dx), x1 = std::min(w, w + dx);
      for (int yy = std::max(0, dy); yy < std::min(h, h + dy); ++yy) {
        // Distinct buffers: telling the compiler so lets it do the row in wide steps.
        const std::uint8_t* __restrict src = mask.data() + static_cast<std::size_t>(yy - dy) * w + (x0 - dx);
        std::uint8_t* __restrict dst = border.data() + static_cast<std::size_t>(yy) * w + x0;
        const int n = x1 - x0;
        for (int k = 0; k < n; ++k) dst[k] = dst[k] > src[k] ? dst[k] : src[k];
      }
    }
  }

  // Text over border, straight alpha, in 8-bit steps (this runs for every changed text).
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 0);
  const unsigned tr = color::red(textColor_), tg = color::green(textColor_), tb = color::blue(textColor_);
  const unsigned br = color::red(borderColor_), bg = color::green(borderColor_), bb = color::blue(borderColor_);
  const unsigned ba = color::alpha(borderColor_);
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const unsigned at = mask[i];
    // The border shows only through what the text leaves uncovered, so at + ab never exceeds 255.
    // With text coverage 128 over a full opaque border, ab is 127 and the pixel is opaque.
    const unsigned ab = border.empty() ? 0u : (border[i] * ba / 255u) * (255u - at) / 255u;
    const unsigned a = at + ab;
    if (a == 0) continue;
    std::uint8_t* p = rgba.data() + i * 4;
    if (ab == 0) {
      p[0] = static_cast<std::uint8_t>(tr);
      p[1] = static_cast<std::uint8_t>(tg);
      p[2] = static_cast<std::uint8_t>(tb);
    } else if (at == 0) {
      p[0] = static_cast<std::uint8_t>(br);
      p[1] = static_cast<std::uint8_t>(bg);
      p[2] = static_cast<std::uint8_t>(bb);
    } else {
      // Average weighted by the two alphas and divided by their sum, as straight alpha needs; a /
      // 2 rounds to nearest. White text at 128 over black at 127 gives 128.
      p[0] = static_cast<std::uint8_t>((tr * at + br * ab + a / 2) / a);
      p[1] = static_cast<std::uint8_t>((tg * at + bg * ab + a / 2) / a);
      p[2] = static_cast<std::uint8_t>((tb * at + bb * ab + a / 2) / a);
    }
    p[3] = static_cast<std::uint8_t>(a);
  }

  Ref<Graphic> g = graphic();
  // With an unchanged size the pixels are swapped in place. setFrames() would reset width, height
  // and origin, so a hitbox or pivot set by the caller survives such a text change.
  if (g && g->width() == w && g->height() == h && numFrames() == 1) {
    g->pixels() = std::move(rgba);
    g->markDirty();
  } else {
    // A new size is a new graphic: width, height and origin follow it, as for any new graphic.
    setFrames(Frames::single(std::make_shared<Graphic>(w, h, std::move(rgba), "text")));
  }
}

void Text::update(float elapsed) {
  regenerate();
  Sprite::update(elapsed);
}

void Text::draw() {
  regenerate();
  Sprite::draw();
}

const PropertyTable& Text::propertyTable() {
  static const PropertyTable table = [] {
    PropertyTable t(&Sprite::propertyTable());
    // Writes by property name go through the same setters and so rebuild the text. textColor is
    // baked into the pixels, unlike the inherited color, which tints the finished sprite.
    t.accessor("text", &Text::text, &Text::setText)
        .accessor("size", &Text::size, &Text::setSize)
        .accessor("font", &Text::font, &Text::setFont)
        .accessor("fieldWidth", &Text::fieldWidth, &Text::setFieldWidth)
        .accessor("borderSize", &Text::borderSize, &Text::setBorderSize)
        .accessor("borderQuality", &Text::borderQuality, &Text::setBorderQuality)
        .accessor("borderColor", &Text::borderColor, &Text::setBorderColor)
        .accessor("textColor", &Text::textColor, &Text::setColor)
        .accessor("wordWrap", &Text::wordWrap, &Text::setWordWrap);
    return t;
  }();
  return table;
}

}  // namespace fw
