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

// Pixels that can be made again go once uploaded; reading or drawing brings them back and keeps them.
TEST(Graphic, DropsPixelsAfterUploadUnlessDrawnOnOrReadBack) {
  testing_support::RecordingRenderer renderer;
  int decodes = 0;
  const std::vector<std::uint8_t> blue = {0, 0, 255, 255, 0, 0, 255, 255};
  Graphic loaded(2, 1, blue, "file", [&](std::vector<std::uint8_t>& rgba) {
    ++decodes;
    rgba = blue;
    return true;
  });
  const auto id = loaded.texture(renderer);
  EXPECT_FALSE(loaded.holdsPixels());
  EXPECT_EQ(renderer.textures[id].rgba, blue);
  EXPECT_EQ(loaded.pixel(1, 0), 0xFF0000FFu);  // read back: made again once and kept
  EXPECT_EQ(decodes, 1);
  loaded.markDirty();
  loaded.texture(renderer);
  EXPECT_TRUE(loaded.holdsPixels());
  EXPECT_EQ(decodes, 1);

  // A copy shares the way back; a solid fill is made only when needed.
  auto copy = loaded.copy("copy");
  copy->setPixel(0, 0, fw::color::RED);  // drawn on: the only copy, kept through uploads
  copy->texture(renderer);
  EXPECT_TRUE(copy->holdsPixels());
  EXPECT_EQ(copy->pixel(0, 0), fw::color::RED);
  EXPECT_EQ(copy->pixel(1, 0), 0xFF0000FFu);

  Graphic solid(640, 360, fw::color::BLACK);
  EXPECT_FALSE(solid.holdsPixels());
  const auto solidId = solid.texture(renderer);
  EXPECT_FALSE(solid.holdsPixels());
  EXPECT_EQ(renderer.textures[solidId].rgba[3], 255);
  EXPECT_EQ(solid.pixel(639, 359), fw::color::BLACK);

  // The null renderer keeps sizes only: dropped pixels are not made again for it.
  auto null = platform::createNullRenderer();
  Graphic other(2, 1, blue, "file", [&](std::vector<std::uint8_t>& rgba) {
    ++decodes;
    rgba = blue;
    return true;
  });
  other.texture(*null);
  EXPECT_FALSE(other.holdsPixels());
  other.markDirty();
  other.texture(*null);
  EXPECT_EQ(decodes, 1);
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
