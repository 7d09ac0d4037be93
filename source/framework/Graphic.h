#pragma once
// A bitmap: CPU pixels plus its GPU texture, uploaded on first draw and after changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Basic.h"
#include "framework/Math.h"
#include "platform/Renderer.h"

namespace fw {

// The renderer of the running game (null without one, e.g. in unit tests). GPU objects are released only
// on the renderer that made them, and only while it is still the running one.
platform::Renderer* activeRenderer();

// Which renderer made a GPU object: its address and its serial, since addresses are reused.
struct RendererRef {
  platform::Renderer* renderer = nullptr;
  std::uint64_t serial = 0;
  bool is(const platform::Renderer& r) const { return renderer == &r && serial == r.serial(); }
  void set(platform::Renderer& r) {
    renderer = &r;
    serial = r.serial();
  }
  void clear() { *this = RendererRef(); }
  // The renderer while it is still the running game's; only then may its objects be released.
  platform::Renderer* alive() const {
    platform::Renderer* a = activeRenderer();
    return a && is(*a) ? a : nullptr;
  }
};

// A bitmap. Its CPU pixels are kept only while needed: once uploaded, a graphic that can make them again
// (a decoded file, a solid fill) drops them; one that is drawn on or read back keeps them from then on,
// since they are then the only copy or in use.
class Graphic {
 public:
  // Makes the pixels again (width × height × 4 bytes, straight alpha); false when it cannot.
  using PixelSource = std::function<bool(std::vector<std::uint8_t>& rgba)>;

  Graphic(int width, int height, Color fill = color::TRANSPARENT, std::string key = "");
  // rgba must hold width × height × 4 bytes; a buffer of another size is padded or cut to that.
  // With a source the pixels may be dropped after upload and are made again when asked for.
  Graphic(int width, int height, std::vector<std::uint8_t> rgba, std::string key, PixelSource source = nullptr);
  ~Graphic();
  Graphic(const Graphic&) = delete;
  Graphic& operator=(const Graphic&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& key() const { return key_; }
  // RGBA8 straight alpha, top row first. Writable access counts as drawing on it: call markDirty() after
  // writing. Read access counts as reading back. Either way the pixels are kept from then on.
  std::vector<std::uint8_t>& pixels();
  const std::vector<std::uint8_t>& pixels() const;
  void markDirty() { dirty_ = true; }
  // Whether CPU pixels are held now (false once dropped after upload).
  bool holdsPixels() const { return !rgba_.empty() || empty(); }
  // Resizes the bitmap (contents become transparent); the texture follows on the next upload.
  void resize(int width, int height);
  void fillRect(const Rect& rect, Color color);
  Color pixel(int x, int y) const;  // ARGB; 0 outside the bitmap
  void setPixel(int x, int y, Color color);
  // Replaces the pixels with source scaled by (scaleX, scaleY) from the top-left corner, bilinear when
  // smooth, nearest otherwise. Pixels the scaled source does not cover become transparent.
  void drawScaled(const Graphic& source, float scaleX, float scaleY, bool smooth);
  // The texture on the current renderer (0 on the null renderer), uploading when dirty.
  platform::TextureId texture();
  platform::TextureId texture(platform::Renderer& renderer);
  // Takes a texture of this size on that renderer that already holds these pixels (filled as they were
  // decoded), in place of an upload.
  void adoptTexture(platform::Renderer& renderer, platform::TextureId texture);
  // A graphic of the same size and pixels, sharing the way to make them again (for one to draw on).
  std::shared_ptr<Graphic> copy(std::string key) const;

  // A graphic that could not be loaded is an empty 0×0 bitmap, drawn as nothing.
  bool empty() const { return width_ == 0 || height_ == 0; }

 private:
  void releaseTexture();
  // Brings dropped pixels back; keep: they stay from now on (read back or drawn on).
  void restorePixels(bool keep) const;
  void drawnOn();
  int width_, height_;
  mutable std::vector<std::uint8_t> rgba_;
  PixelSource source_;
  mutable bool keep_ = false;  // the pixels stay after upload
  std::string key_;
  platform::TextureId texture_ = 0;
  RendererRef textureOwner_;
  int textureWidth_ = 0, textureHeight_ = 0;
  bool dirty_ = true;
};

}  // namespace fw
