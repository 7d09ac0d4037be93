#pragma once
// A bitmap: CPU pixels plus its GPU texture, uploaded lazily on first draw and after changes.
#include <cstdint>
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

class Graphic {
 public:
  Graphic(int width, int height, Color fill = color::TRANSPARENT, std::string key = "");
  // rgba must hold width × height × 4 bytes; a buffer of another size is padded or cut to that.
  Graphic(int width, int height, std::vector<std::uint8_t> rgba, std::string key);
  ~Graphic();
  Graphic(const Graphic&) = delete;
  Graphic& operator=(const Graphic&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& key() const { return key_; }
  // RGBA8 straight alpha, top row first. Call markDirty() after writing.
  std::vector<std::uint8_t>& pixels() { return rgba_; }
  const std::vector<std::uint8_t>& pixels() const { return rgba_; }
  void markDirty() { dirty_ = true; }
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

  // A graphic that could not be loaded is an empty 0×0 bitmap, drawn as nothing.
  bool empty() const { return width_ == 0 || height_ == 0; }

 private:
  void releaseTexture();
  int width_, height_;
  std::vector<std::uint8_t> rgba_;
  std::string key_;
  platform::TextureId texture_ = 0;
  RendererRef textureOwner_;
  int textureWidth_ = 0, textureHeight_ = 0;
  bool dirty_ = true;
};

}  // namespace fw
