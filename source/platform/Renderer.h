#pragma once
// The GPU boundary: textures, per-camera render targets, batched textured quads, shaders, read-back.
// The GL backend batches quads until the texture, shader, blend or target changes. The null backend
// keeps sizes only, so the whole game runs without a GPU.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backends.h"

namespace platform {

class Window;

using TextureId = std::uint32_t;  // 0 = no texture
using TargetId = std::uint32_t;   // 0 = the window's back buffer
using ShaderId = std::uint32_t;   // 0 = the default textured-quad shader

enum class BlendMode { Normal, Add, Multiply, Screen };

// One corner of a quad. Colour is a premultiplied multiplier (tint × alpha) in 0..1; offset is added after.
struct Vertex {
  float x = 0, y = 0;  // target pixels
  float u = 0, v = 0;  // texture coordinates 0..1
  float r = 1, g = 1, b = 1, a = 1;
};

struct RenderStats {
  std::uint64_t quads = 0;
  std::uint64_t drawCalls = 0;
  std::uint64_t textureUploads = 0;
  // Texture storage held now (4 bytes a pixel, render targets included) and the most held at once: on a
  // software GL driver this is process memory, so it says how much of a song's peak its images are.
  std::uint64_t textureBytes = 0;
  std::uint64_t peakTextureBytes = 0;

  void holdTexture(int width, int height) {
    textureBytes += bytesOf(width, height);
    if (textureBytes > peakTextureBytes) peakTextureBytes = textureBytes;
  }
  void releaseTexture(int width, int height) {
    const std::uint64_t bytes = bytesOf(width, height);
    textureBytes = bytes < textureBytes ? textureBytes - bytes : 0;
  }

 private:
  static std::uint64_t bytesOf(int width, int height) {
    return width > 0 && height > 0 ? std::uint64_t(width) * std::uint64_t(height) * 4 : 0;
  }
};

class Renderer {
 public:
  Renderer() : serial_(nextSerial()) {}
  virtual ~Renderer() = default;
  virtual bool isNull() const = 0;
  // Unique among the renderers of this process. Objects that keep GPU ids check it as well as the
  // address, since a new renderer may be made where a destroyed one lived.
  std::uint64_t serial() const { return serial_; }

  // Pixels are RGBA8, straight alpha, row-major; the renderer premultiplies on upload.
  virtual TextureId createTexture(int width, int height, const std::uint8_t* rgba) = 0;
  virtual void updateTexture(TextureId texture, int width, int height, const std::uint8_t* rgba) = 0;
  // Replaces `rows` rows from row y (the texture's full width), e.g. as an image is decoded in bands.
  virtual void updateTextureRows(TextureId texture, int y, int rows, const std::uint8_t* rgba) = 0;
  // A texture every row of which is about to arrive through updateTextureRows (an image decoded in
  // bands): its storage is not cleared first, so each pixel is written once. Until its rows arrive its
  // contents are undefined.
  virtual TextureId createTextureForRows(int width, int height) { return createTexture(width, height, nullptr); }
  virtual void destroyTexture(TextureId texture) = 0;
  // A 1×1 opaque white texture, for solid quads (flash, fade, bars).
  virtual TextureId whiteTexture() = 0;

  virtual TargetId createTarget(int width, int height) = 0;
  virtual void resizeTarget(TargetId target, int width, int height) = 0;
  virtual void destroyTarget(TargetId target) = 0;
  virtual TextureId targetTexture(TargetId target) = 0;

  // Starts drawing into a target (0 = window, with the given drawable size), cleared to the colour
  // (straight alpha). endTarget of the window copies the frame to the back buffer for swapBuffers.
  virtual void beginTarget(TargetId target, int width, int height, float r, float g, float b, float a) = 0;
  // Four vertices per quad (top-left, top-right, bottom-right, bottom-left).
  virtual void drawQuads(TextureId texture, bool smooth, ShaderId shader, BlendMode blend, const Vertex* vertices,
                         std::size_t quadCount) = 0;
  virtual void endTarget() = 0;

  // GLSL fragment shader body with a fixed header: `uniform sampler2D bitmap; in vec2 openfl_TextureCoordv;`
  // plus `out vec4 fragColor` and `in vec4 vColor`. Returns 0 and sets error when it does not compile.
  virtual ShaderId createShader(const std::string& fragmentSource, std::string& error) = 0;
  virtual void setUniform(ShaderId shader, const std::string& name, const float* values, int count) = 0;
  virtual void destroyShader(ShaderId shader) = 0;

  // Reads a target (0 = the last presented frame) back as RGBA8, top row first.
  virtual bool readPixels(TargetId target, std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
  virtual RenderStats stats() const = 0;

 private:
  static std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
  }
  std::uint64_t serial_;
};

// The renderer the backend table gives (Backends.h): OpenGL 3.3 core on the window's context, or the null
// renderer on a null window, when that context cannot be used (one log line says so) or when Null is wanted.
std::unique_ptr<Renderer> createRenderer(Window& window, Backend wanted = Backend::Real);
// The backends themselves, for code that needs one in particular (window tests and benchmarks want the GPU
// or nothing): the OpenGL one is null when the context cannot be used, with the same log line.
std::unique_ptr<Renderer> createGLRenderer(Window& window);
std::unique_ptr<Renderer> createNullRenderer();

// Writes the last presented frame to a PNG file (straight alpha, top row first).
bool saveScreenshot(Renderer& renderer, const std::filesystem::path& path, std::string& error);

}  // namespace platform
