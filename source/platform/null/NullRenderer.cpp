// The renderer of headless runs: no pixels, but ids, sizes and batching counts behave like the GL one,
// so the game's logic and its draw-call budget can be tested without a GPU.
#include <map>

#include "platform/Renderer.h"

namespace platform {
namespace {

// Textures and targets are kept as mere sizes under ids counted up from 1, and creating, resizing
// or destroying them adjusts the totals in stats_. Drawing is only counted: drawQuads() compares
// its state with the open batch and adds a draw call when something differs, while beginTarget()
// and endTarget() close the batch. A target owns a texture in the same map as the others, so its
// size is stored twice and both copies must change together.
struct Size {
  int width = 0, height = 0;
};

class NullRenderer : public Renderer {
 public:
  bool isNull() const override { return true; }

  TextureId createTexture(int width, int height, const std::uint8_t*) override {
    const TextureId id = nextTexture_++;
    textures_[id] = {width, height};
    ++stats_.textureUploads;
    stats_.holdTexture(width, height);
    return id;
  }
  void updateTextureRows(TextureId, int, int, const std::uint8_t*) override {}
  void updateTexture(TextureId texture, int width, int height, const std::uint8_t*) override {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    // The old size is released before the entry is overwritten; each hold needs a release of the
    // same size, or the totals drift.
    stats_.releaseTexture(it->second.width, it->second.height);
    stats_.holdTexture(width, height);
    it->second = {width, height};
    ++stats_.textureUploads;
  }
  void destroyTexture(TextureId texture) override {
    auto it = textures_.find(texture);
    // The white texture stays, because white_ keeps its id and whiteTexture() would go on handing
    // it out.
    if (it == textures_.end() || texture == white_) return;
    stats_.releaseTexture(it->second.width, it->second.height);
    textures_.erase(it);
  }
  TextureId whiteTexture() override {
    if (white_ == 0) {
      const std::uint8_t pixel[4] = {255, 255, 255, 255};
      white_ = createTexture(1, 1, pixel);
    }
    return white_;
  }

  TargetId createTarget(int width, int height) override {
    const TargetId id = nextTarget_++;
    // Going through createTexture() means a new target also counts as one texture upload.
    targets_[id] = {width, height, createTexture(width, height, nullptr)};
    return id;
  }
  void resizeTarget(TargetId target, int width, int height) override {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    it->second.width = width;
    it->second.height = height;
    // Reads the old size from textures_, so it must come before the assignment below. The texture
    // keeps its id, and no upload is counted.
    stats_.releaseTexture(textures_[it->second.texture].width, textures_[it->second.texture].height);
    stats_.holdTexture(width, height);
    textures_[it->second.texture] = {width, height};
  }
  void destroyTarget(TargetId target) override {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    destroyTexture(it->second.texture);
    targets_.erase(it);
  }
  TextureId targetTexture(TargetId target) override {
    auto it = targets_.find(target);
    return it == targets_.end() ? 0 : it->second.texture;
  }

  void beginTarget(TargetId, int, int, float, float, float, float) override { batchOpen_ = false; }
  void drawQuads(TextureId texture, bool smooth, ShaderId shader, BlendMode blend, const Vertex*,
                 std::size_t quadCount) override {
    // An empty draw returns before it touches the batch, so it neither counts nor splits one.
    if (quadCount == 0) return;
    stats_.quads += quadCount;
    // Only consecutive draws with equal state merge: textures 1, 1, 2, 1 with all else equal make
    // three draw calls, not two.
    if (!batchOpen_ || texture != texture_ || smooth != smooth_ || shader != shader_ || blend != blend_) {
      ++stats_.drawCalls;
      batchOpen_ = true;
      texture_ = texture;
      smooth_ = smooth;
      shader_ = shader;
      blend_ = blend;
    }
  }
  void endTarget() override { batchOpen_ = false; }

  ShaderId createShader(const std::string&, std::string&) override { return nextShader_++; }
  void setUniform(ShaderId, const std::string&, const float*, int) override {}
  void destroyShader(ShaderId) override {}

  // There are no pixels to give, so the outputs are emptied and the call reports failure.
  bool readPixels(TargetId, std::vector<std::uint8_t>& rgba, int& width, int& height) override {
    rgba.clear();
    width = height = 0;
    return false;
  }
  RenderStats stats() const override { return stats_; }

 private:
  struct Target {
    int width = 0, height = 0;
    TextureId texture = 0;
  };
  std::map<TextureId, Size> textures_;
  std::map<TargetId, Target> targets_;
  TextureId nextTexture_ = 1;
  TargetId nextTarget_ = 1;
  ShaderId nextShader_ = 1;
  TextureId white_ = 0;
  RenderStats stats_;
  // While false, the next draw counts as a new call even if its state equals the remembered one.
  bool batchOpen_ = false;
  TextureId texture_ = 0;
  bool smooth_ = false;
  ShaderId shader_ = 0;
  BlendMode blend_ = BlendMode::Normal;
};

}  // namespace

std::unique_ptr<Renderer> createNullRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace platform
