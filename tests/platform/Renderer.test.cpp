#include "platform/Renderer.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(renderer->stats().quads, 6u);
  EXPECT_EQ(renderer->stats().drawCalls, 4u);

  std::vector<std::uint8_t> pixels;
  int w = 1, h = 1;
  EXPECT_FALSE(renderer->readPixels(0, pixels, w, h));
  renderer->destroyTarget(target);
  EXPECT_EQ(renderer->targetTexture(target), 0u);
}

}  // namespace
}  // namespace platform
