#pragma once
// A bitmap: CPU pixels plus its GPU texture, uploaded lazily on first draw and after changes.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Basic.h"
#include "framework/Math.h"
#include "platform/Renderer.h"

namespace fw {

class Graphic {
 public:
  Graphic(int width, int height, Color fill = color::TRANSPARENT, std::string key = "");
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
  void fillRect(const Rect& rect, Color color);
  Color pixel(int x, int y) const;
  void setPixel(int x, int y, Color color);
  // The texture on the current renderer (0 on the null renderer), uploading when dirty.
  platform::TextureId texture();

  // A graphic that could not be loaded is an empty 0×0 bitmap, drawn as nothing.
  bool empty() const { return width_ == 0 || height_ == 0; }

 private:
  int width_, height_;
  std::vector<std::uint8_t> rgba_;
  std::string key_;
  platform::TextureId texture_ = 0;
  bool dirty_ = true;
};

}  // namespace fw
