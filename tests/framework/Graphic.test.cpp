#include "framework/Graphic.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/RecordingRenderer.h"

namespace {

using fw::Graphic;

TEST(Graphic, PixelsFillAndBounds) {
  Graphic g(4, 3, 0xFF112233);
  EXPECT_EQ(g.pixel(3, 2), 0xFF112233u);
  EXPECT_EQ(g.pixel(4, 0), 0u);
  g.fillRect(fw::Rect(-2, 1, 4, 10), 0x80FF0000);
  EXPECT_EQ(g.pixel(1, 2), 0x80FF0000u);
  EXPECT_EQ(g.pixel(2, 2), 0xFF112233u);
  g.setPixel(-1, 0, 0);  // outside: ignored
  Graphic wrong(2, 2, std::vector<std::uint8_t>(3, 255), "short");
  EXPECT_EQ(wrong.pixels().size(), 16u);
  EXPECT_TRUE(Graphic(0, 5).empty());
  EXPECT_TRUE(Graphic(-3, 5).empty());
}

TEST(Graphic, UploadsOnceAndAgainOnlyWhenDirty) {
  testing_support::RecordingRenderer renderer;
  Graphic g(2, 2, fw::color::WHITE);
  auto id = g.texture(renderer);
  EXPECT_EQ(g.texture(renderer), id);
  EXPECT_EQ(renderer.textures[id].uploads, 1);
  g.setPixel(0, 0, fw::color::BLACK);
  EXPECT_EQ(g.texture(renderer), id);
  EXPECT_EQ(renderer.textures[id].uploads, 2);
  EXPECT_EQ(renderer.textures[id].rgba[3], 255);
  EXPECT_EQ(Graphic(0, 0).texture(renderer), 0u);
}

TEST(Graphic, ANewRendererAtTheSameAddressGetsItsOwnUpload) {
  Graphic g(2, 2, fw::color::WHITE);
  std::optional<testing_support::RecordingRenderer> renderer;
  renderer.emplace();
  g.texture(*renderer);
  renderer.emplace();  // same storage, a different renderer: the old texture id means nothing here
  const auto id = g.texture(*renderer);
  ASSERT_EQ(renderer->textures.count(id), 1u);
  EXPECT_EQ(renderer->textures[id].uploads, 1);
}

TEST(Graphic, DrawScaledFitsAndNeverReadsOutside) {
  Graphic src(4, 2, 0xFF0000FF);
  Graphic half(2, 1);
  half.drawScaled(src, 0.5f, 0.5f, true);
  EXPECT_EQ(half.pixel(1, 0), 0xFF0000FFu);
  Graphic big(10, 10, 0xFFFFFFFF);
  big.drawScaled(src, 2, 2, false);
  EXPECT_EQ(big.pixel(7, 3), 0xFF0000FFu);
  EXPECT_EQ(big.pixel(8, 4), 0u);  // beyond the scaled source: transparent
}

}  // namespace
