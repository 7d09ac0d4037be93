// The real GL renderer on SDL's offscreen driver (EGL on llvmpipe here), read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/Image.h"
#include "platform/Renderer.h"
#include "platform/Window.h"
#include "support/OffscreenGl.h"

namespace platform {
namespace {

// The channels are ints so that EXPECT_NEAR can subtract them without wrapping, and so that
// pixel() can return -1, a value no colour byte equals.
struct Rgba {
  int r, g, b, a;
};

// GoogleTest constructs a fresh fixture for each test, so gl_ is set up anew every time and one
// test's ids do not carry over to the next.
class GlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so no test meets the
    // null pointers that remain when there is no GL context.
    if (!gl_.ok()) GTEST_SKIP() << gl_.whyNot();
    window_ = &gl_.window();
    renderer_ = &gl_.renderer();
  }

  // Writes four vertices clockwise from the top-left corner, with y growing downwards and texture
  // coordinates spanning the whole texture, so v needs room for four. The tint comes in as
  // straight alpha and goes out premultiplied: {0, 0, 255, 128} gives a = 128 / 255 ≈ 0.502 and b
  // = 1 × 0.502.
  static void quad(Vertex* v, float x0, float y0, float x1, float y1, Rgba tint = {255, 255, 255, 255}) {
    const float a = float(tint.a) / 255;
    const float r = float(tint.r) / 255 * a, g = float(tint.g) / 255 * a, b = float(tint.b) / 255 * a;
    v[0] = {x0, y0, 0, 0, r, g, b, a};
    v[1] = {x1, y0, 1, 0, r, g, b, a};
    v[2] = {x1, y1, 1, 1, r, g, b, a};
    v[3] = {x0, y1, 0, 1, r, g, b, a};
  }
  // A transparent w × h target with the texture drawn over all of it, pixel for pixel.
  TargetId drawnWhole(TextureId texture, int w, int h) {
    const TargetId target = renderer_->createTarget(w, h);
    Vertex v[4];
    quad(v, 0, 0, float(w), float(h));
    // The last four arguments are the clear colour. With all of them zero, Normal blending has
    // nothing underneath to mix in, so the target ends up holding just the texture's own values.
    renderer_->beginTarget(target, w, h, 0, 0, 0, 0);
    renderer_->drawQuads(texture, false, 0, BlendMode::Normal, v, 1);
    renderer_->endTarget();
    return target;
  }
  // Reads the whole target back for each call, which is fine for a few samples but slow in a loop
  // over pixels. The bytes come top row first, four to a pixel: (7, 3) in a target 8 wide starts
  // at (3 × 8 + 7) × 4 = 124.
  Rgba pixel(TargetId target, int x, int y) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer_->readPixels(target, rgba, w, h));
    // w and h start at 0, so a failed read that leaves them alone ends here instead of indexing an
    // empty vector.
    if (x >= w || y >= h) return {-1, -1, -1, -1};
    const std::size_t i = (std::size_t(y) * w + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
  // The tolerance absorbs 8-bit rounding: a colour that was multiplied by its alpha and divided by
  // it again can come back a step or so off.
  static void expectNear(Rgba actual, Rgba expected, int tolerance, const char* where) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << where;
  }

  // Owns the window and the renderer; the two pointers below only borrow from it and are valid as
  // long as the fixture lives.
  testsupport::OffscreenGl gl_;
  Window* window_ = nullptr;
  Renderer* renderer_ = nullptr;
};

TEST_F(GlRendererTest, DrawsTintedQuadsIntoATargetTopRowFirst) {
  const TargetId target = renderer_->createTarget(8, 4);
  ASSERT_NE(target, 0u);
  Vertex v[8];
  quad(v, 0, 0, 4, 2, {255, 0, 0, 255});      // top-left: red
  quad(v + 4, 4, 2, 8, 4, {0, 0, 255, 128});  // bottom-right: half-transparent blue
  renderer_->beginTarget(target, 8, 4, 0, 0, 0, 0);
  // The last argument counts quads, not vertices: 2 here for the 8 vertices in v. Texture 0 leaves
  // the tint as the visible colour.
  renderer_->drawQuads(0, false, 0, BlendMode::Normal, v, 2);
  renderer_->endTarget();
  expectNear(pixel(target, 0, 0), {255, 0, 0, 255}, 1, "top-left");
  // Premultiplied, this pixel is about (0, 0, 128, 128); the read-back divides by alpha, 128 × 255
  // / 128 = 255, and so returns the tint as it was given.
  expectNear(pixel(target, 7, 3), {0, 0, 255, 128}, 2, "bottom-right, straight alpha again");
  expectNear(pixel(target, 7, 0), {0, 0, 0, 0}, 0, "top-right untouched");
  // An absolute count works because this is the first drawing on a fresh renderer. Both quads
  // share one state and so cost one call.
  EXPECT_EQ(renderer_->stats().drawCalls, 1u);
}

TEST_F(GlRendererTest, PremultipliedBlendingOfStraightAlphaTextures) {
  const std::uint8_t texel[4] = {255, 255, 0, 128};  // half-transparent yellow, straight alpha
  const TextureId texture = renderer_->createTexture(1, 1, texel);
  const TargetId target = renderer_->createTarget(2, 2);
  Vertex v[4];
  quad(v, 0, 0, 2, 2);
  renderer_->beginTarget(target, 2, 2, 0, 0, 1, 1);  // opaque blue below
  // Premultiplied, the texel is (128, 128, 0, 128). The blue below keeps 1 - 128 / 255 ≈ 0.498 of
  // its 255, which is 127, and alpha comes to 128 + 127 = 255.
  renderer_->drawQuads(texture, false, 0, BlendMode::Normal, v, 1);
  renderer_->endTarget();
  expectNear(pixel(target, 1, 1), {128, 128, 127, 255}, 2, "yellow over blue");

  // A clear to 0.25 red is about 64. Add puts the premultiplied source on top without dimming what
  // is there, so red becomes 64 + 128 = 192 and alpha stays capped at 255.
  renderer_->beginTarget(target, 2, 2, 0.25f, 0, 0, 1);
  renderer_->drawQuads(texture, false, 0, BlendMode::Add, v, 1);
  renderer_->endTarget();
  expectNear(pixel(target, 0, 0), {64 + 128, 128, 0, 255}, 2, "additive");
}

// A texture larger than the upload's band arrives whole: every band premultiplied and in its place.
TEST_F(GlRendererTest, LargeTexturesUploadInBandsWholeAndPremultiplied) {
  // A row takes 1024 × 4 = 4096 bytes. The checks at rows 255 and 256 expect a band to hold 256
  // rows, or 1 MiB; with another band size they would no longer sit on a seam.
  const int w = 1024, h = 600;  // 4 kB rows: several bands
  std::vector<std::uint8_t> texels(std::size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &texels[(std::size_t(y) * w + x) * 4];
      // Red and green together encode the row number, so a band that lands in the wrong place
      // shows up as a wrong colour. Row 599 gives red 599 % 256 = 87 and green 2 × 100 = 200.
      p[0] = static_cast<std::uint8_t>(y % 256);
      p[1] = static_cast<std::uint8_t>(y / 256 * 100);
      p[2] = 255;
      // Only the rows from 500 on are half transparent, so premultiplication has to reach the last
      // band as well; opaque rows would look the same without it.
      p[3] = y >= 500 ? 128 : 255;
    }
  const TargetId target = drawnWhole(renderer_->createTexture(w, h, texels.data()), w, h);
  expectNear(pixel(target, 5, 0), {0, 0, 255, 255}, 1, "first row");
  expectNear(pixel(target, 1000, 255), {255, 0, 255, 255}, 1, "last row of the first band");
  expectNear(pixel(target, 3, 256), {0, 100, 255, 255}, 1, "first row of the second band");
  expectNear(pixel(target, 700, 499), {499 % 256, 100, 255, 255}, 1, "a later band");
  expectNear(pixel(target, 10, 599), {599 % 256, 200, 255, 128}, 2, "half transparent, straight again");
}

// An image decoded in bands goes up once: the texture made for its rows is not cleared first, and each
// band lands premultiplied in its place.
TEST_F(GlRendererTest, ATextureMadeForRowsIsWrittenOnlyByItsRows) {
  const int w = 4, h = 6;
  // Uploads are compared with this count, since the renderer may have uploaded textures of its own
  // before the test.
  const std::uint64_t before = renderer_->stats().textureUploads;
  const TextureId texture = renderer_->createTextureForRows(w, h);
  ASSERT_NE(texture, 0u);
  EXPECT_EQ(renderer_->stats().textureUploads, before) << "no clearing upload before the rows";
  // y takes the values 0, 2 and 4, so the bands have red 0, 80 and 160, and only the last one has
  // alpha 128. Blue is never set and stays 0 from the vector's initialisation.
  for (int y = 0; y < h; y += 2) {
    std::vector<std::uint8_t> band(std::size_t(w) * 2 * 4);
    for (std::size_t i = 0; i < band.size(); i += 4) {
      band[i] = static_cast<std::uint8_t>(40 * y);
      band[i + 1] = 255;
      band[i + 3] = y == 4 ? 128 : 255;
    }
    renderer_->updateTextureRows(texture, y, 2, band.data());
  }
  // Each updateTextureRows call counts as one upload, three in all.
  EXPECT_EQ(renderer_->stats().textureUploads, before + 3);
  // An empty size yields id 0, the value that stands for failure.
  EXPECT_EQ(renderer_->createTextureForRows(0, 4), 0u);

  const TargetId target = drawnWhole(texture, w, h);
  expectNear(pixel(target, 0, 0), {0, 255, 0, 255}, 1, "first band");
  expectNear(pixel(target, 3, 3), {80, 255, 0, 255}, 1, "second band");
  expectNear(pixel(target, 2, 5), {160, 255, 0, 128}, 2, "last band, straight alpha again");
}

TEST_F(GlRendererTest, NearestOrLinearSamplingPerDraw) {
  const std::uint8_t texels[8] = {0, 0, 0, 255, 255, 255, 255, 255};  // black | white
  const TextureId texture = renderer_->createTexture(2, 1, texels);
  const TargetId target = renderer_->createTarget(8, 1);
  Vertex v[4];
  quad(v, 0, 0, 8, 1);
  renderer_->beginTarget(target, 8, 1, 0, 0, 0, 1);
  // Two texels stretched over eight pixels give each texel four, so the edge lies between x = 3
  // and x = 4. Nearest sampling must keep it hard.
  renderer_->drawQuads(texture, false, 0, BlendMode::Normal, v, 1);
  renderer_->endTarget();
  EXPECT_EQ(pixel(target, 3, 0).r, 0);
  EXPECT_EQ(pixel(target, 4, 0).r, 255);

  renderer_->beginTarget(target, 8, 1, 0, 0, 0, 1);
  // Linear sampling mixes by distance to the texel centres. Pixel 3 has its centre at 3.5 / 8 × 2
  // = 0.875 texels, 0.375 of the way from black (0.5) to white (1.5), so about 96; pixel 4 gets
  // about 159. The bounds below are loose enough for differences in filter precision.
  renderer_->drawQuads(texture, true, 0, BlendMode::Normal, v, 1);
  renderer_->endTarget();
  const int left = pixel(target, 3, 0).r, right = pixel(target, 4, 0).r;
  EXPECT_GT(left, 40);
  EXPECT_LT(right, 215);
  EXPECT_LT(left, right);
}

TEST_F(GlRendererTest, BatchesUntilTheStateChanges) {
  const std::uint8_t texel[4] = {255, 255, 255, 255};
  // The two textures have the same content on purpose: a batch must break on the texture id, not
  // on what the texture looks like.
  const TextureId a = renderer_->createTexture(1, 1, texel);
  const TextureId b = renderer_->createTexture(1, 1, texel);
  const TargetId target = renderer_->createTarget(16, 16);
  std::vector<Vertex> v(4 * 100);
  // i % 16 keeps the one-pixel quads inside the target. They overlap, which does not matter
  // because only the counters are checked.
  for (int i = 0; i < 100; ++i) quad(v.data() + i * 4, float(i % 16), 0, float(i % 16 + 1), 1);
  const RenderStats before = renderer_->stats();
  renderer_->beginTarget(target, 16, 16, 0, 0, 0, 0);
  // A hundred calls with one state must merge into a single draw call. The three calls after the
  // loop each change one thing: texture, then sampling, then blend mode.
  for (int i = 0; i < 100; ++i) renderer_->drawQuads(a, false, 0, BlendMode::Normal, v.data() + i * 4, 1);
  renderer_->drawQuads(b, false, 0, BlendMode::Normal, v.data(), 100);
  renderer_->drawQuads(b, true, 0, BlendMode::Normal, v.data(), 1);
  renderer_->drawQuads(b, true, 0, BlendMode::Screen, v.data(), 1);
  renderer_->endTarget();
  const RenderStats after = renderer_->stats();
  // 100 + 100 + 1 + 1 quads in 1 + 1 + 1 + 1 draw calls. The last batch is part of the count, so
  // endTarget has to have issued it.
  EXPECT_EQ(after.quads - before.quads, 202u);
  EXPECT_EQ(after.drawCalls - before.drawCalls, 4u);
}

TEST_F(GlRendererTest, TargetTexturesKeepTheirOrientationWhenDrawn) {
  const TargetId inner = renderer_->createTarget(4, 4);
  const TargetId outer = renderer_->createTarget(4, 4);
  Vertex v[4];
  // Only the top row is green, so a vertical flip, easy to get since GL puts row 0 at the bottom,
  // would move it to row 3.
  quad(v, 0, 0, 4, 1, {0, 255, 0, 255});  // top row green
  renderer_->beginTarget(inner, 4, 4, 0, 0, 0, 1);
  renderer_->drawQuads(0, false, 0, BlendMode::Normal, v, 1);
  renderer_->endTarget();
  quad(v, 0, 0, 4, 4);
  renderer_->beginTarget(outer, 4, 4, 0, 0, 0, 1);
  // A target's texture is drawn with the same texture coordinates as an uploaded one; callers need
  // no special case for it.
  renderer_->drawQuads(renderer_->targetTexture(inner), false, 0, BlendMode::Normal, v, 1);
  renderer_->endTarget();
  expectNear(pixel(outer, 2, 0), {0, 255, 0, 255}, 0, "top");
  expectNear(pixel(outer, 2, 3), {0, 0, 0, 255}, 0, "bottom");
  renderer_->resizeTarget(inner, 10, 6);
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(renderer_->readPixels(inner, rgba, w, h));
  EXPECT_EQ(w, 10);
  EXPECT_EQ(h, 6);
  renderer_->destroyTarget(inner);
  EXPECT_FALSE(renderer_->readPixels(inner, rgba, w, h));
}

TEST_F(GlRendererTest, ShadersWithTheFixedHeaderAndFloatUniforms) {
  std::string error;
  // The source declares only uTime. bitmap, openfl_TextureCoordv, vColor and fragColor have to
  // come from the header that createShader supplies, or this would not compile.
  const ShaderId shader = renderer_->createShader(
      "uniform float uTime;\nvoid main() {\n  vec4 c = texture2D(bitmap, openfl_TextureCoordv);\n"
      "  fragColor = vec4(uTime, c.g * vColor.g, 0.0, 1.0);\n}\n",
      error);
  ASSERT_NE(shader, 0u) << error;
  const TargetId target = renderer_->createTarget(2, 2);
  Vertex v[4];
  quad(v, 0, 0, 2, 2);
  const float time = 0.5f;
  renderer_->setUniform(shader, "uTime", &time, 1);
  renderer_->setUniform(shader, "missing", &time, 1);  // ignored
  renderer_->beginTarget(target, 2, 2, 0, 0, 0, 0);
  // Texture 0 samples as white and the tint is white, so c.g * vColor.g is 1 and green reads 255;
  // uTime = 0.5 reads as 128.
  renderer_->drawQuads(0, false, shader, BlendMode::Normal, v, 1);
  renderer_->endTarget();
  expectNear(pixel(target, 0, 0), {128, 255, 0, 255}, 1, "shader output");

  // nope is undeclared, so compilation fails: the result is id 0 and the reason is left in error.
  EXPECT_EQ(renderer_->createShader("void main() { fragColor = nope; }", error), 0u);
  EXPECT_FALSE(error.empty());
  renderer_->destroyShader(shader);
}

TEST_F(GlRendererTest, WindowFrameReadsBackAndSavesAsScreenshot) {
  int w = 0, h = 0;
  window_->drawableSize(w, h);
  ASSERT_GT(w, 0);
  Vertex v[4];
  quad(v, 0, 0, float(w), 4, {255, 255, 255, 255});  // a white strip along the top
  // Target 0 is the window itself, cleared here to opaque blue.
  renderer_->beginTarget(0, w, h, 0, 0, 1, 1);
  renderer_->drawQuads(0, false, 0, BlendMode::Normal, v, 1);
  renderer_->endTarget();
  // EGL by default leaves the back buffer undefined after a swap, so reading afterwards checks
  // that the finished frame is still available.
  window_->swapBuffers();
  expectNear(pixel(0, w / 2, 0), {255, 255, 255, 255}, 0, "top strip");
  expectNear(pixel(0, w / 2, h - 1), {0, 0, 255, 255}, 0, "blue below");

  // The process id in the name keeps test processes running side by side from overwriting each
  // other's file.
  const auto path = std::filesystem::temp_directory_path() / ("brev-shot-" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(saveScreenshot(*renderer_, path, error)) << error;
  Image image;
  ASSERT_TRUE(loadPng(path, image, error)) << error;
  EXPECT_EQ(image.width, w);
  // Offset 2 is the blue byte of the first pixel in the top row; the next check takes the same
  // byte from the first pixel of the bottom row.
  EXPECT_EQ(image.rgba[2], 255);
  EXPECT_EQ(image.rgba[(std::size_t(h - 1) * w) * 4 + 2], 255);
  std::filesystem::remove(path);
}

// These calls must return without crashing, and creation with an impossible size must give id 0.
// The checks cover zero, negative and far too large sizes, as well as ids that were never handed
// out.
TEST_F(GlRendererTest, BadIdsAndSizesAreHarmless) {
  Vertex v[4];
  quad(v, 0, 0, 1, 1);
  renderer_->drawQuads(0, false, 0, BlendMode::Normal, v, 1);  // no target begun
  renderer_->beginTarget(12345, 4, 4, 0, 0, 0, 0);             // unknown target
  renderer_->drawQuads(999, false, 777, BlendMode::Normal, v, 1);
  renderer_->endTarget();
  EXPECT_EQ(renderer_->createTexture(0, 5, nullptr), 0u);
  EXPECT_EQ(renderer_->createTexture(1 << 20, 1, nullptr), 0u);
  EXPECT_EQ(renderer_->createTarget(-1, 4), 0u);
  renderer_->destroyTexture(4242);
  renderer_->destroyTarget(4242);
  renderer_->updateTexture(4242, 1, 1, nullptr);
  const TextureId white = renderer_->whiteTexture();
  renderer_->destroyTexture(white);  // the shared white texture stays
  // The id must be unchanged after the attempt to destroy it, because every later caller shares
  // this texture.
  EXPECT_EQ(renderer_->whiteTexture(), white);
}

}  // namespace
}  // namespace platform
