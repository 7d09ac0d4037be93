/*
 * Keeps a bitmap's CPU pixels and its texture in step while holding pixels no longer than needed.
 * Pixels come from a buffer or from a source function that restorePixels calls on demand. Drawing
 * goes through drawnOn, which gives up the source and marks the texture stale. texture() uploads
 * when the pixels are stale or the renderer has changed, then drops pixels that the source can
 * make again.
 */
#include "framework/Graphic.h"

#include <algorithm>
#include <cmath>

#include "framework/G.h"

namespace fw {

platform::Renderer* activeRenderer() { return G::game ? &G::game->renderer() : nullptr; }

namespace {

// Negative sizes become 0, so the byte counts computed from them cannot wrap to huge values and
// the graphic counts as empty.
int clampSize(int v) { return v > 0 ? v : 0; }

void storeColor(std::uint8_t* p, Color c) {
  p[0] = color::red(c);
  p[1] = color::green(c);
  p[2] = color::blue(c);
  p[3] = color::alpha(c);
}

}  // namespace

Graphic::Graphic(int width, int height, Color fill, std::string key)
    : width_(clampSize(width)), height_(clampSize(height)), key_(std::move(key)) {
  // A solid fill is made when first needed, and made again after upload rather than kept.
  const std::size_t bytes = static_cast<std::size_t>(width_) * height_ * 4;
  // Captures by value, so the function stays valid when copy() shares it with a graphic that
  // outlives this one.
  source_ = [bytes, fill](std::vector<std::uint8_t>& rgba) {
    rgba.resize(bytes);
    if (fill == 0) {
      std::fill(rgba.begin(), rgba.end(), std::uint8_t{0});
    } else {
      for (std::size_t i = 0; i < bytes; i += 4) storeColor(rgba.data() + i, fill);
    }
    return true;
  };
}

// keep_ is set from source_ after the move, which works because source_ is declared before keep_
// in the class.
Graphic::Graphic(int width, int height, std::vector<std::uint8_t> rgba, std::string key, PixelSource source)
    : width_(clampSize(width)),
      height_(clampSize(height)),
      rgba_(std::move(rgba)),
      source_(std::move(source)),
      keep_(!source_),
      key_(std::move(key)) {
  // Without a source the given pixels are the only copy; with one, none given means made when needed.
  if (!source_ || !rgba_.empty()) rgba_.resize(static_cast<std::size_t>(width_) * height_ * 4, 0);
}

Graphic::~Graphic() { releaseTexture(); }

void Graphic::releaseTexture() {
  // If the owner is no longer the running renderer, the id is only forgotten, since it means
  // nothing to another renderer.
  if (platform::Renderer* r = texture_ != 0 ? textureOwner_.alive() : nullptr) r->destroyTexture(texture_);
  texture_ = 0;
  textureOwner_.clear();
}

void Graphic::restorePixels(bool keep) const {
  // keep_ is only ever switched on here, so the upload's restorePixels(false) cannot undo an
  // earlier read or drawing.
  if (keep) keep_ = true;
  if (!rgba_.empty() || empty()) return;
  const std::size_t bytes = static_cast<std::size_t>(width_) * height_ * 4;
  // A source that fails yields transparent pixels, and the resize below corrects one that returns
  // the wrong length. Callers can therefore index the whole bitmap.
  if (!source_ || !source_(rgba_)) rgba_.assign(bytes, 0);
  rgba_.resize(bytes, 0);
}

void Graphic::drawnOn() {
  // Must come before the source is cleared, or dropped pixels would come back blank.
  restorePixels(true);
  source_ = nullptr;  // the pixels are now the only copy
  dirty_ = true;
}

std::vector<std::uint8_t>& Graphic::pixels() {
  drawnOn();
  return rgba_;
}

const std::vector<std::uint8_t>& Graphic::pixels() const {
  // Reading leaves the source and the dirty flag alone, so it causes no new upload.
  restorePixels(true);
  return rgba_;
}

void Graphic::adoptTexture(platform::Renderer& renderer, platform::TextureId texture) {
  // Frees the previous texture first. The graphic then owns the adopted one and will destroy it
  // like its own.
  releaseTexture();
  texture_ = texture;
  textureOwner_.set(renderer);
  textureWidth_ = width_;
  textureHeight_ = height_;
  dirty_ = false;
}

std::shared_ptr<Graphic> Graphic::copy(std::string key) const {
  // Dropped pixels are not remade just to be copied; the copy gets the source and makes its own
  // when needed.
  if (source_ && rgba_.empty())
    return std::make_shared<Graphic>(width_, height_, std::vector<std::uint8_t>(), key, source_);
  return std::make_shared<Graphic>(width_, height_, rgba_, std::move(key), source_);
}

void Graphic::resize(int width, int height) {
  width_ = clampSize(width);
  height_ = clampSize(height);
  rgba_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
  // The source would bring back the old contents at the old size.
  source_ = nullptr;
  keep_ = true;
  dirty_ = true;
}

void Graphic::fillRect(const Rect& rect, Color c) {
  drawnOn();
  // Both edges are rounded down, so rectangles that share a fractional edge neither overlap nor
  // leave a gap: x 0 to 2.5 fills columns 0 and 1, and x 2.5 to 4.5 fills 2 and 3.
  int x0 = std::max(0, static_cast<int>(std::floor(rect.x)));
  int y0 = std::max(0, static_cast<int>(std::floor(rect.y)));
  int x1 = std::min(width_, static_cast<int>(std::floor(rect.x + rect.width)));
  int y1 = std::min(height_, static_cast<int>(std::floor(rect.y + rect.height)));
  for (int yy = y0; yy < y1; ++yy) {
    std::uint8_t* row = rgba_.data() + (static_cast<std::size_t>(yy) * width_ + x0) * 4;
    for (int xx = x0; xx < x1; ++xx, row += 4) storeColor(row, c);
  }
}

Color Graphic::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  restorePixels(true);
  const std::uint8_t* p = rgba_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
  return color::fromRGB(p[0], p[1], p[2], p[3]);
}

void Graphic::setPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  drawnOn();
  storeColor(rgba_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4, c);
}

void Graphic::drawScaled(const Graphic& source, float scaleX, float scaleY, bool smooth) {
  drawnOn();
  // The target is wiped before the source is read, so source must be a different graphic.
  std::fill(rgba_.begin(), rgba_.end(), std::uint8_t{0});
  // Written as !(scale > 0) so that NaN is refused along with zero and negative scales.
  if (source.empty() || !(scaleX > 0) || !(scaleY > 0)) return;
  source.restorePixels(true);
  const int sw = source.width_, sh = source.height_;
  const int w = std::min(width_, static_cast<int>(std::ceil(sw * scaleX)));
  const int h = std::min(height_, static_cast<int>(std::ceil(sh * scaleY)));
  const std::uint8_t* src = source.rgba_.data();
  for (int yy = 0; yy < h; ++yy) {
    // Maps pixel centre to pixel centre: at scale 2, target rows 0 and 1 fall at source positions
    // -0.25 and 0.25.
    float sy = (yy + 0.5f) / scaleY - 0.5f;
    for (int xx = 0; xx < w; ++xx) {
      float sx = (xx + 0.5f) / scaleX - 0.5f;
      std::uint8_t* out = rgba_.data() + (static_cast<std::size_t>(yy) * width_ + xx) * 4;
      if (!smooth) {
        int ix = std::clamp(static_cast<int>(std::floor(sx + 0.5f)), 0, sw - 1);
        int iy = std::clamp(static_cast<int>(std::floor(sy + 0.5f)), 0, sh - 1);
        std::copy_n(src + (static_cast<std::size_t>(iy) * sw + ix) * 4, 4, out);
        continue;
      }
      // Floor rather than a plain cast, because positions can be negative: -0.25 gives x0 = -1 and
      // fx = 0.75, and clamping then makes both neighbours column 0.
      int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
      float fx = sx - x0, fy = sy - y0;
      int xa = std::clamp(x0, 0, sw - 1), xb = std::clamp(x0 + 1, 0, sw - 1);
      int ya = std::clamp(y0, 0, sh - 1), yb = std::clamp(y0 + 1, 0, sh - 1);
      const std::uint8_t* p[4] = {
          src + (static_cast<std::size_t>(ya) * sw + xa) * 4, src + (static_cast<std::size_t>(ya) * sw + xb) * 4,
          src + (static_cast<std::size_t>(yb) * sw + xa) * 4, src + (static_cast<std::size_t>(yb) * sw + xb) * 4};
      float wgt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
      // Weight colour by alpha so transparent neighbours do not darken the edges.
      float a = 0, r = 0, g = 0, b = 0;
      for (int i = 0; i < 4; ++i) {
        float pa = p[i][3] * wgt[i];
        a += pa;
        r += p[i][0] * pa;
        g += p[i][1] * pa;
        b += p[i][2] * pa;
      }
      // Avoids dividing by zero; the colour bytes stay 0 from the fill. Opaque red blended equally
      // with a transparent pixel gives a = 127.5 and r / a = 255, so it stays full red at alpha
      // 128.
      if (a > 0) {
        out[0] = static_cast<std::uint8_t>(std::lround(std::min(255.0f, r / a)));
        out[1] = static_cast<std::uint8_t>(std::lround(std::min(255.0f, g / a)));
        out[2] = static_cast<std::uint8_t>(std::lround(std::min(255.0f, b / a)));
      }
      out[3] = static_cast<std::uint8_t>(std::lround(std::min(255.0f, a)));
    }
  }
}

platform::TextureId Graphic::texture() {
  platform::Renderer* renderer = activeRenderer();
  return renderer ? texture(*renderer) : 0;
}

platform::TextureId Graphic::texture(platform::Renderer& renderer) {
  if (empty()) return 0;
  // Freshness is judged by the owner, not by the id, because 0 is a valid result on the null
  // renderer.
  const bool fresh = !textureOwner_.is(renderer);
  if (!fresh && !dirty_) return texture_;
  // The null renderer keeps sizes only: dropped pixels are not made again for it.
  if (!renderer.isNull()) restorePixels(false);
  const std::uint8_t* data = rgba_.empty() ? nullptr : rgba_.data();
  if (fresh) {
    releaseTexture();
    texture_ = renderer.createTexture(width_, height_, data);
    textureOwner_.set(renderer);
  } else if (texture_ != 0 && textureWidth_ == width_ && textureHeight_ == height_) {
    renderer.updateTexture(texture_, width_, height_, data);
  } else {
    // The size has changed on the same renderer, so the old texture can be destroyed directly and
    // replaced.
    if (texture_ != 0) renderer.destroyTexture(texture_);
    texture_ = renderer.createTexture(width_, height_, data);
  }
  textureWidth_ = width_;
  textureHeight_ = height_;
  dirty_ = false;
  // Uploaded: pixels that can be made again need not stay in memory beside the texture.
  if (!keep_ && source_) {
    rgba_.clear();
    // clear() alone would leave the buffer's memory allocated.
    rgba_.shrink_to_fit();
  }
  return texture_;
}

}  // namespace fw
