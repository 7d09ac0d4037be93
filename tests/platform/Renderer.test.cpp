/*
 * Holds the null renderer to the bookkeeping of the GL one: ids, batch counts and texture storage.
 * The first test uses the null renderer alone; the second runs one sequence on both and expects
 * equal figures. Tests without a GPU can then rely on the statistics, though not on pixels, which
 * the null renderer cannot read back.
 */
#include "platform/Renderer.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/OffscreenGl.h"

namespace platform {
namespace {

TEST(NullRenderer, KeepsIdsAndCountsBatchesLikeTheGpuOne) {
  std::unique_ptr<Renderer> renderer = createNullRenderer();
  EXPECT_TRUE(renderer->isNull());
  const TextureId a = renderer->createTexture(4, 4, nullptr);
  const TextureId b = renderer->createTexture(8, 8, nullptr);
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(renderer->whiteTexture(), renderer->whiteTexture());
  const TargetId target = renderer->createTarget(320, 200);
  EXPECT_NE(renderer->targetTexture(target), 0u);
  EXPECT_EQ(renderer->targetTexture(999), 0u);

  Vertex quad[8];
  renderer->beginTarget(target, 320, 200, 0, 0, 0, 1);
  renderer->drawQuads(a, false, 0, BlendMode::Normal, quad, 2);
  renderer->drawQuads(a, false, 0, BlendMode::Normal, quad, 1);  // same state: same batch
  renderer->drawQuads(b, false, 0, BlendMode::Normal, quad, 1);  // texture change
  renderer->drawQuads(b, true, 0, BlendMode::Normal, quad, 1);   // sampling change
  renderer->drawQuads(b, true, 0, BlendMode::Add, quad, 1);      // blend change
  renderer->drawQuads(b, true, 0, BlendMode::Add, quad, 0);      // nothing drawn
  renderer->endTarget();
  // 2 + 1 + 1 + 1 + 1 quads. The first two calls share a batch, each of the three state changes
  // starts another, and the empty call adds nothing, hence 4 draw calls.
  EXPECT_EQ(renderer->stats().quads, 6u);
  EXPECT_EQ(renderer->stats().drawCalls, 4u);

  std::vector<std::uint8_t> pixels;
  int w = 1, h = 1;
  EXPECT_FALSE(renderer->readPixels(0, pixels, w, h));
  renderer->destroyTarget(target);
  EXPECT_EQ(renderer->targetTexture(target), 0u);
}

// The storage a renderer holds follows what it makes, resizes and frees, and the peak stays; the GL
// renderer counts the same way.
TEST(Renderers, CountTheTextureStorageTheyHoldAndItsPeak) {
  for (const bool gl : {false, true}) {
    // Optional, so that the GL context is only created for the second pass; without GL on the
    // machine that pass is skipped.
    std::optional<testsupport::OffscreenGl> offscreen;
    if (gl) offscreen.emplace();
    if (gl && !offscreen->ok()) continue;
    std::unique_ptr<Renderer> null = gl ? nullptr : createNullRenderer();
    Renderer& renderer = gl ? offscreen->renderer() : *null;
    // A renderer may already hold textures of its own, so the sums are taken relative to this.
    const std::uint64_t base = renderer.stats().textureBytes;
    const std::vector<std::uint8_t> texels(8 * 8 * 4, 255);
    const TextureId texture = renderer.createTexture(8, 8, texels.data());
    const TextureId rows = renderer.createTextureForRows(2, 2);
    const TargetId target = renderer.createTarget(4, 4);
    // Four bytes per pixel: 8 × 8 × 4 = 256, 2 × 2 × 4 = 16 and 4 × 4 × 4 = 64.
    EXPECT_EQ(renderer.stats().textureBytes - base, 256u + 16 + 64) << (gl ? "gl" : "null");
    renderer.resizeTarget(target, 8, 4);
    renderer.updateTexture(texture, 4, 4, texels.data());
    // The texture shrank to 4 × 4 × 4 = 64 and the target grew to 8 × 4 × 4 = 128.
    EXPECT_EQ(renderer.stats().textureBytes - base, 64u + 16 + 128) << (gl ? "gl" : "null");
    renderer.destroyTexture(texture);
    renderer.destroyTexture(rows);
    renderer.destroyTarget(target);
    renderer.destroyTexture(texture);  // twice: nothing more to free
    EXPECT_EQ(renderer.stats().textureBytes, base) << (gl ? "gl" : "null");
    // The highest point came after the target grew and before the texture shrank: 256 + 16 + 128 =
    // 400. Swapping those two calls would lower the peak to 336.
    EXPECT_EQ(renderer.stats().peakTextureBytes - base, 256u + 16 + 128) << (gl ? "gl" : "null");
  }
}

}  // namespace
}  // namespace platform
