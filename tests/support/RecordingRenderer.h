/*
 * Stands in for a graphics backend by storing what it is given instead of drawing it.
 * beginTarget() sets the current target, and drawQuads() stamps that target on its record, so
 * draws can be matched to the pass they belong to. Textures, targets and shaders draw their ids
 * from one counter. Draws and begins pile up until clearFrame(), while resources and uniforms
 * stay.
 */
#pragma once
// A renderer that keeps every call, so tests can check what a frame would have drawn: targets begun,
// quads with their vertices, textures uploaded. Ids count up from 1 like a real backend's.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Renderer.h"

namespace testing_support {

class RecordingRenderer : public platform::Renderer {
 public:
  struct Draw {
    platform::TargetId target;
    platform::TextureId texture;
    bool smooth;
    platform::ShaderId shader;
    platform::BlendMode blend;
    std::vector<platform::Vertex> vertices;
    // Quads are stored as four vertices apiece, so 8 vertices make 2 quads.
    std::size_t quads() const { return vertices.size() / 4; }
  };
  struct Begin {
    platform::TargetId target;
    int width, height;
    float r, g, b, a;
  };
  struct Texture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // Counts the creation as 1 and adds 1 for each later full or partial update, so a test can
    // tell whether pixels were sent again.
    int uploads = 0;
  };

  std::vector<Draw> draws;
  std::vector<Begin> begins;
  std::map<platform::TextureId, Texture> textures;
  std::map<platform::TargetId, platform::TextureId> targets;
  std::vector<std::string> shaderSources;
  // Keyed by name alone: two shaders setting the same uniform share one entry, and the last value
  // wins.
  std::map<std::string, std::vector<float>> uniforms;
  bool failShaders = false;

  // Call between frames to look at one frame by itself. Textures keep their upload counts.
  void clearFrame() {
    draws.clear();
    begins.clear();
  }
  std::size_t quadCount() const {
    std::size_t n = 0;
    for (const Draw& d : draws) n += d.quads();
    return n;
  }

  bool isNull() const override { return false; }
  platform::TextureId createTexture(int width, int height, const std::uint8_t* rgba) override {
    platform::TextureId id = next_++;
    Texture& t = textures[id];
    t.width = width;
    t.height = height;
    // Without pixels, as for a target's texture, the size is recorded but rgba stays empty.
    if (rgba) t.rgba.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    t.uploads = 1;
    return id;
  }
  void updateTexture(platform::TextureId texture, int width, int height, const std::uint8_t* rgba) override {
    Texture& t = textures[texture];
    t.width = width;
    t.height = height;
    t.rgba.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    ++t.uploads;
  }
  void updateTextureRows(platform::TextureId texture, int y, int rows, const std::uint8_t* rgba) override {
    Texture& t = textures[texture];
    const std::size_t rowBytes = static_cast<std::size_t>(t.width) * 4;
    // A texture created without pixels gets a zero-filled buffer here, so the copy below has room.
    t.rgba.resize(rowBytes * static_cast<std::size_t>(t.height));
    // Rows outside the texture are ignored and not counted as an upload.
    if (y < 0 || rows < 0 || y + rows > t.height) return;
    // For a texture 2 wide and 3 high, a row is 8 bytes; y = 1 with 2 rows copies 16 bytes to
    // offset 8.
    std::copy(rgba, rgba + rowBytes * static_cast<std::size_t>(rows),
              t.rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * y));
    ++t.uploads;
  }
  void destroyTexture(platform::TextureId texture) override { textures.erase(texture); }
  platform::TextureId whiteTexture() override {
    // Made on first use and then reused. Ids start at 1, so 0 can mean not made yet.
    if (white_ == 0) {
      const std::uint8_t px[4] = {255, 255, 255, 255};
      white_ = createTexture(1, 1, px);
    }
    return white_;
  }
  platform::TargetId createTarget(int width, int height) override {
    // The target takes its id before its texture does: on a new renderer they get 1 and 2.
    platform::TargetId id = next_++;
    targets[id] = createTexture(width, height, nullptr);
    return id;
  }
  void resizeTarget(platform::TargetId target, int width, int height) override {
    Texture& t = textures[targets[target]];
    t.width = width;
    t.height = height;
  }
  void destroyTarget(platform::TargetId target) override { targets.erase(target); }
  platform::TextureId targetTexture(platform::TargetId target) override {
    auto it = targets.find(target);
    return it == targets.end() ? 0 : it->second;
  }
  void beginTarget(platform::TargetId target, int width, int height, float r, float g, float b, float a) override {
    current_ = target;
    begins.push_back({target, width, height, r, g, b, a});
  }
  void drawQuads(platform::TextureId texture, bool smooth, platform::ShaderId shader, platform::BlendMode blend,
                 const platform::Vertex* vertices, std::size_t quadCount) override {
    // The vertices are copied, so the caller may reuse its buffer straight away.
    draws.push_back({current_, texture, smooth, shader, blend, {vertices, vertices + quadCount * 4}});
  }
  void endTarget() override { current_ = 0; }
  platform::ShaderId createShader(const std::string& source, std::string& error) override {
    // Recorded before the failure check, so sources that failShaders rejects are listed too.
    shaderSources.push_back(source);
    if (failShaders) {
      error = "syntax error";
      return 0;
    }
    return next_++;
  }
  void setUniform(platform::ShaderId, const std::string& name, const float* values, int count) override {
    uniforms[name] = std::vector<float>(values, values + count);
  }
  void destroyShader(platform::ShaderId) override {}
  // No pixels are ever rasterised, so there is nothing to read back.
  bool readPixels(platform::TargetId, std::vector<std::uint8_t>&, int&, int&) override { return false; }
  platform::RenderStats stats() const override { return {}; }

 private:
  std::uint32_t next_ = 1;
  platform::TextureId white_ = 0;
  platform::TargetId current_ = 0;
};

}  // namespace testing_support
