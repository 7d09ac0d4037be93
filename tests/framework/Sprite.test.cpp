/*
 * Exercises a sprite's sizing, graphic loading, drawing and access to properties by name. The
 * sizing and property tests only read fields back. The drawing tests send a sprite through a
 * camera into a recording renderer and compare the quad's corners and colours with values worked
 * out by hand. One test goes further and renders a small hand-made atlas through real GL,
 * comparing whole images. In the drawing path the sprite needs its frames and cameras set before
 * draw, and the camera's render must follow before there is anything to read.
 */
#include "framework/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "framework/Camera.h"
#include "framework/G.h"
#include "platform/Image.h"
#include "support/OffscreenGl.h"
#include "support/RecordingRenderer.h"
#include "support/TestAssets.h"

namespace {

using fw::Point;
using fw::Sprite;

// The position (10, 20) matters to callers: the screenCenter and centerOffsets tests count on
// those starting values. The sprite starts unscaled, with its hitbox equal to the graphic.
std::shared_ptr<Sprite> sized(int w, int h) {
  auto s = std::make_shared<Sprite>(10, 20);
  s->makeGraphic(w, h, fw::color::RED);
  return s;
}

TEST(SpriteSize, SetGraphicSizeScalesAndKeepsTheHitbox) {
  struct Case {
    int w, h;
    float sx, sy;
  };
  // A zero or negative side follows the other side's scale: 200 wide on a 100 wide graphic gives 2
  // on both axes, and 25 high on 50 gives 0.5 on both. Two positive sides scale independently, and
  // with neither positive the scale stays at 1.
  const Case cases[] = {{200, 0, 2, 2}, {0, 25, 0.5f, 0.5f}, {50, 100, 0.5f, 2}, {0, 0, 1, 1}, {-5, -1, 1, 1}};
  for (const Case& c : cases) {
    // A fresh sprite for each case, so the scale left by one cannot hide a missing change in the
    // next.
    auto s = sized(100, 50);
    s->setGraphicSize(c.w, c.h);
    EXPECT_FLOAT_EQ(s->scale.x, c.sx) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(s->scale.y, c.sy) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(s->width, 100);  // the hitbox waits for updateHitbox
  }
}

TEST(SpriteSize, UpdateHitboxCentresOffsetAndOrigin) {
  auto s = sized(100, 50);
  // The height is left out and follows the width: 150 / 100 = 1.5, so 50 becomes 75.
  s->setGraphicSize(150);
  s->updateHitbox();
  EXPECT_FLOAT_EQ(s->width, 150);
  EXPECT_FLOAT_EQ(s->height, 75);
  // The offset is minus half of the growth: -(150 - 100) / 2 = -25 across and -(75 - 50) / 2 =
  // -12.5 down. It keeps the enlarged hitbox over the picture, which scales about its centre.
  EXPECT_FLOAT_EQ(s->offset.x, -25);
  EXPECT_FLOAT_EQ(s->offset.y, -12.5f);
  // The origin stays in unscaled frame pixels, half of 100 × 50, whatever the scale.
  EXPECT_EQ(s->origin, Point(50, 25));
  s->scale.set(-2, 1);  // a mirrored scale still gives a positive hitbox
  s->updateHitbox();
  EXPECT_FLOAT_EQ(s->width, 200);
}

TEST(SpriteSize, CenterOffsetsAndMidpoints) {
  auto s = sized(100, 50);
  s->width = 60;
  s->height = 40;
  // Half the difference between frame and hitbox: (100 - 60) / 2 = 20 and (50 - 40) / 2 = 5.
  // Without an argument the position is left alone.
  s->centerOffsets();
  EXPECT_EQ(s->offset, Point(20, 5));
  EXPECT_EQ(s->x, 10);
  // Passing true also adds the offset to the position, so x goes from 10 to 30 and y from 20 to
  // 25. The picture then stays where it was on screen.
  s->centerOffsets(true);
  EXPECT_EQ(s->x, 30);
  // The graphic midpoint takes half the 100 × 50 frame, while getMidpoint below takes half the 60
  // × 40 hitbox. Both start from the moved position (30, 25).
  EXPECT_EQ(s->getGraphicMidpoint(), Point(30 + 50, 25 + 25));
  EXPECT_EQ(s->getMidpoint(), Point(30 + 30, 25 + 20));
}

TEST(SpriteSize, ScreenCenterUsesTheGameArea) {
  auto s = sized(100, 50);
  // Centring on one axis must leave the other as it was, so y is still the 20 given by sized().
  s->screenCenter(fw::Axes::X);
  EXPECT_FLOAT_EQ(s->x, (fw::G::width - 100) / 2.0f);
  EXPECT_FLOAT_EQ(s->y, 20);
  s->screenCenter();
  EXPECT_FLOAT_EQ(s->y, (fw::G::height - 50) / 2.0f);
}

TEST(SpriteLook, AlphaIsClampedToZeroOne) {
  Sprite s;
  // NAN has to be handled apart from the range: it compares false with both bounds, so a clamp
  // made of plain comparisons would let it through.
  for (auto [in, out] : {std::pair{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}, {NAN, 0.0f}}) {
    s.setAlpha(in);
    EXPECT_FLOAT_EQ(s.alpha(), out);
  }
  // Setting by name goes through the same clamp, and a whole number is accepted for a float
  // property.
  EXPECT_TRUE(s.setProperty("alpha", 3));
  EXPECT_FLOAT_EQ(s.alpha(), 1);
}

TEST(SpriteGraphic, MakeGraphicSharesByKeyUnlessUnique) {
  Sprite a, b, c;
  a.makeGraphic(8, 8, fw::color::BLUE);
  b.makeGraphic(8, 8, fw::color::BLUE);
  // The last argument asks for a graphic of its own, although size and colour match the two
  // before.
  c.makeGraphic(8, 8, fw::color::BLUE, true);
  // These compare the graphics' identity, not their pixels: a and b must share one object.
  EXPECT_EQ(a.graphic(), b.graphic());
  EXPECT_NE(a.graphic(), c.graphic());
  EXPECT_EQ(a.graphic()->pixel(3, 3), fw::color::BLUE);
  EXPECT_EQ(a.frameWidth, 8);
  EXPECT_FLOAT_EQ(a.width, 8);
}

TEST(SpriteGraphic, AnimatedGridAndMissingImage) {
  Sprite s;
  // 300 / 150 gives two columns and 150 / 150 one row, hence two frames.
  s.loadGraphic(std::make_shared<fw::Graphic>(300, 150), true, 150, 150);
  EXPECT_EQ(s.numFrames(), 2);
  EXPECT_EQ(s.frameWidth, 150);
  s.loadGraphic(std::make_shared<fw::Graphic>(90, 30), true);  // square cells of the height
  EXPECT_EQ(s.numFrames(), 3);
  // A failed load also clears what the sprite had: the three frames from the previous graphic must
  // not linger.
  s.loadGraphic("assets/images/missing.png");
  EXPECT_EQ(s.numFrames(), 0);
  EXPECT_FLOAT_EQ(s.width, 0);
  // No expectations follow; the sprite only has to get through update and draw with no frame to
  // show.
  s.update(0.1f);
  s.draw();
}

// Drawing: the quad a sprite hands its camera, read back through a recording renderer.
struct SpriteDraw : ::testing::Test {
  testing_support::RecordingRenderer renderer;
  // With no scroll and the camera at (0, 0), world and target coordinates coincide, so the corners
  // expected below can be read straight from the sprite's position.
  std::shared_ptr<fw::Camera> camera = std::make_shared<fw::Camera>(0, 0, 400, 300);

  // Draws the sprite once and returns the first matching quad's vertices. An empty result means
  // the sprite submitted nothing, which the culling, clipping and zero alpha tests rely on.
  std::vector<platform::Vertex> drawn(Sprite& s) {
    // Drops the draws of an earlier call, since several tests draw twice and would otherwise get
    // the first quad back.
    renderer.clearFrame();
    s.cameras = {camera};
    s.draw();
    camera->render(renderer);
    // Draws to other targets and those using the renderer's plain white texture are passed over,
    // as they are not the sprite's picture.
    for (const auto& d : renderer.draws)
      if (d.target == camera->renderTarget() && d.texture != renderer.whiteTexture()) return d.vertices;
    return {};
  }
};

// A 64 × 32 graphic holding one trimmed frame: region (8, 4, 10, 6) of a 20 × 12 frame, sitting at (3, 2).
std::shared_ptr<Sprite> trimmedSprite() {
  auto frames = std::make_shared<fw::Frames>(std::make_shared<fw::Graphic>(64, 32, fw::color::WHITE));
  fw::Frame f;
  f.name = "t";
  // The source is measured in atlas pixels, while the offset and sourceSize below describe the
  // untrimmed frame. Dividing by the 64 × 32 graphic gives the texture coordinates the tests
  // expect.
  f.source = fw::Rect(8, 4, 10, 6);
  f.offset = Point(3, 2);
  f.sourceSize = Point(20, 12);
  frames->frames.push_back(f);
  auto s = std::make_shared<Sprite>(100, 50);
  s->setFrames(frames);
  return s;
}

// Corners run top-left, top-right, bottom-right, bottom-left in the upright picture. Positions may
// be off by a thousandth of a pixel; texture coordinates are held tighter because one texel is
// only 1/64 or 1/32.
void expectCorner(const platform::Vertex& v, float x, float y, float u, float vv) {
  EXPECT_NEAR(v.x, x, 1e-3);
  EXPECT_NEAR(v.y, y, 1e-3);
  EXPECT_NEAR(v.u, u, 1e-5);
  EXPECT_NEAR(v.v, vv, 1e-5);
}

TEST_F(SpriteDraw, TrimmedFrameSitsAtItsOffsetInTheFullFrame) {
  auto s = trimmedSprite();
  auto v = drawn(*s);
  ASSERT_EQ(v.size(), 4u);
  // The top-left corner is position plus trim offset: 100 + 3 and 50 + 2. The opposite one adds
  // the region's 10 × 6, both on screen and in the texture (8 + 10 and 4 + 6).
  expectCorner(v[0], 103, 52, 8 / 64.0f, 4 / 32.0f);
  expectCorner(v[2], 113, 58, 18 / 64.0f, 10 / 32.0f);
}

TEST_F(SpriteDraw, FlipMirrorsWithinTheFullFrame) {
  auto s = trimmedSprite();
  s->flipX = true;
  auto v = drawn(*s);
  ASSERT_EQ(v.size(), 4u);
  // The region's left edge (u 8/64) lands at 20 - 3 = 17 from the frame's left.
  expectCorner(v[0], 117, 52, 8 / 64.0f, 4 / 32.0f);
  // The region's right edge lands at 20 - 3 - 10 = 7 from the frame's left. The vertices keep
  // their texture corners when flipped, so v[0] is now to the right of v[1].
  expectCorner(v[1], 107, 52, 18 / 64.0f, 4 / 32.0f);
}

TEST_F(SpriteDraw, OffsetScaleAboutOriginAndAngle) {
  auto s = trimmedSprite();
  // The offset is taken off the position and is not scaled: with scale 2 it still moves the sprite
  // by 5, to (95, 45).
  s->offset.set(5, 5);
  s->scale.set(2, 2);
  auto v = drawn(*s);
  ASSERT_EQ(v.size(), 4u);
  // Origin (10, 6): the corner at (3, 2) is (-7, -4) from it, doubled: (-14, -8); placed at 95 + 10, 45 + 6.
  expectCorner(v[0], 105 - 14, 51 - 8, 8 / 64.0f, 4 / 32.0f);

  s->scale.set(1, 1);
  s->offset.set(0, 0);
  s->angle = 90;  // clockwise: (-7, -4) from the origin turns to (4, -7)
  v = drawn(*s);
  ASSERT_EQ(v.size(), 4u);
  // The origin is at 100 + 10, 50 + 6 now that the offset is back to zero. The texture corner is
  // unchanged, as turning moves only positions.
  expectCorner(v[0], 110 + 4, 56 - 7, 8 / 64.0f, 4 / 32.0f);
}

TEST_F(SpriteDraw, ClipRectInFramePixels) {
  auto s = trimmedSprite();
  s->clipRect = fw::Rect(0, 0, 20, 5);  // keeps frame rows 2..5 of the region (its first 3 rows)
  auto v = drawn(*s);
  ASSERT_EQ(v.size(), 4u);
  // The bottom edge rises to 50 + 5 = 55, and the texture has to be cut by the same amount: 4 + 3
  // = 7 rows instead of 10. Moving only one of the two would stretch the picture.
  expectCorner(v[2], 113, 55, 18 / 64.0f, 7 / 32.0f);
  s->clipRect = fw::Rect(0, 0, 20, -3);  // no area: nothing
  EXPECT_TRUE(drawn(*s).empty());
}

TEST_F(SpriteDraw, RotatedFrameSamplesTheTurnedRegion) {
  // Stored turned clockwise: a 6 × 10 region at (20, 0) shows upright as 10 wide, 6 high.
  auto frames = std::make_shared<fw::Frames>(std::make_shared<fw::Graphic>(64, 32));
  fw::Frame f;
  // The source has the size as stored in the atlas, 6 × 10, whereas sourceSize is upright, 10 × 6.
  f.source = fw::Rect(20, 0, 6, 10);
  f.rotated = true;
  f.sourceSize = Point(10, 6);
  frames->frames.push_back(f);
  Sprite s(0, 0);
  s.setFrames(frames);
  auto v = drawn(s);
  ASSERT_EQ(v.size(), 4u);
  expectCorner(v[0], 0, 0, 26 / 64.0f, 0);            // upright top-left = stored top-right
  expectCorner(v[1], 10, 0, 26 / 64.0f, 10 / 32.0f);  // upright top-right = stored bottom-right
  // The last two corners follow the same turn: upright bottom-right is stored bottom-left, and
  // upright bottom-left is stored top-left.
  expectCorner(v[2], 10, 6, 20 / 64.0f, 10 / 32.0f);
  expectCorner(v[3], 0, 6, 20 / 64.0f, 0);
}

// A fixture atlas holding one picture four ways: upright and turned clockwise, each once as the whole
// 8 × 6 frame and once trimmed to the 5 × 3 picture that sits at (2, 1) in it. The turned copies were
// turned by hand: the picture's top row "RGBYW" is their right column read downwards.
const char* const FIXTURE_PIXELS[] = {
    // whole   | trimmed | turned  | turned whole
    "........"
    "."
    "RGBYW"
    "."
    "KMR"
    "."
    "......",
    "..RGBYW."
    "."
    "M...C"
    "."
    "O.G"
    "."
    "......",
    "..M...C."
    "."
    "KO.P."
    "."
    "..B"
    "."
    "..KMR.",
    "..KO.P.."
    "."
    "....."
    "."
    "P.Y"
    "."
    "..O.G.",
    "........"
    "."
    "....."
    "."
    ".CW"
    "."
    "....B.",
    "........"
    "."
    "....."
    "."
    "..."
    "."
    "..P.Y.",
    "........"
    "."
    "....."
    "."
    "..."
    "."
    "...CW.",
    "........"
    "."
    "....."
    "."
    "..."
    "."
    "......",
};
// Blank columns 8, 14 and 18 separate the pictures, and the last ends at 19 + 6 = 25, the image
// width. A turned entry gives width and height as stored (3 × 5 for the 5 × 3 picture) but its
// frame size upright. The negative frameX and frameY put the picture at (2, 1) in its frame.
const char* const FIXTURE_XML = R"(<TextureAtlas imagePath="turned.png">
  <SubTexture name="upright" x="0" y="0" width="8" height="6"/>
  <SubTexture name="upright trimmed" x="9" y="0" width="5" height="3" frameX="-2" frameY="-1" frameWidth="8" frameHeight="6"/>
  <SubTexture name="turned trimmed" x="15" y="0" width="3" height="5" rotated="true" frameX="-2" frameY="-1" frameWidth="8" frameHeight="6"/>
  <SubTexture name="turned" x="19" y="0" width="6" height="8" rotated="true"/>
</TextureAtlas>)";

// Turns the letter rows into PNG bytes, held in a string because that is how the test assets take
// file contents.
std::string fixturePng() {
  const std::map<char, std::uint32_t> colours = {
      {'.', 0x00000000}, {'R', 0xFFFF0000}, {'G', 0xFF00FF00}, {'B', 0xFF0000FF}, {'Y', 0xFFFFFF00}, {'W', 0xFFFFFFFF},
      {'M', 0xFFFF00FF}, {'C', 0xFF00FFFF}, {'K', 0xFF000000}, {'O', 0xFFFF8000}, {'P', 0xFF8000FF}};
  platform::Image image;
  image.width = 25;
  image.height = 8;
  // Adjacent literals join up to the comma, so each entry is one row of 8 + 1 + 5 + 1 + 3 + 1 + 6
  // = 25 letters. A change to the drawing must keep that length, or the loop below reads the wrong
  // pixels or past the row.
  for (const char* row : FIXTURE_PIXELS) {
    for (int x = 0; x < image.width; ++x) {
      // A letter with no colour makes at() throw instead of quietly drawing something else.
      const std::uint32_t argb = colours.at(row[x]);
      // The colours are written as ARGB but the image wants the bytes as R, G, B, A; each cast
      // keeps the low eight bits. 'O', 0xFFFF8000, becomes FF 80 00 FF.
      image.rgba.insert(image.rgba.end(), {std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb),
                                           std::uint8_t(argb >> 24)});
    }
  }
  std::vector<std::uint8_t> png;
  std::string error;
  // An ASSERT cannot be used here, because it returns without a value and this function returns a
  // string.
  EXPECT_TRUE(platform::encodePng(image, png, error)) << error;
  return std::string(png.begin(), png.end());
}

// Compares finished pixels, so that positions, texture corners, trimming and turning are checked
// together. It needs a working GL context and is skipped where there is none.
TEST(SpriteRotatedAtlas, TurnedAndUprightFramesDrawIdenticalPixels) {
  testsupport::OffscreenGl gl;
  if (!gl.ok()) GTEST_SKIP() << gl.whyNot();
  testsupport::TestAssets assets;
  assets.add("default", "images/turned.png", "IMAGE", fixturePng())
      .add("default", "images/turned.xml", "TEXT", FIXTURE_XML);
  assets.load();
  auto frames = fw::Frames::loadSparrow("assets/images/turned.png", "assets/images/turned.xml");
  ASSERT_EQ(frames->size(), 4u);

  // Each way of drawing, on a camera that sees nothing else; every frame must give the upright one's pixels.
  const struct {
    const char* name;
    // A plain function pointer is enough, as none of the looks captures anything.
    void (*apply)(Sprite&);
  } looks[] = {
      {"plain", [](Sprite&) {}},
      {"flipX", [](Sprite& s) { s.flipX = true; }},
      {"flipY", [](Sprite& s) { s.flipY = true; }},
      {"scaled and turned",
       [](Sprite& s) {
         // The 8 × 6 frame becomes 16 × 18 and, turned, 18 × 16 about its centre (16, 17). It
         // covers x 7 to 25 and y 9 to 25, well within the 40 × 40 camera.
         s.scale.set(2, 3);
         s.angle = 90;
       }},
      {"clipped", [](Sprite& s) { s.clipRect = fw::Rect(3, 0, 4, 3); }},
  };
  auto camera = std::make_shared<fw::Camera>(0, 0, 40, 40);
  // A transparent background leaves untouched pixels at alpha 0, so the count of opaque pixels
  // below counts only the picture.
  camera->bgColor = 0;
  // Each call builds a new sprite, so no look carries over to the next. The look is applied after
  // the frame is chosen, and the pixels are read back before the shared camera is drawn to again.
  auto draw = [&](const std::string& frame, void (*apply)(Sprite&)) {
    Sprite s(12, 14);
    s.setFrames(frames);
    s.animation.setFrameIndex(frames->indexOf(frame));
    apply(s);
    s.cameras = {camera};
    s.draw();
    camera->render(gl.renderer());
    return gl.read(camera->renderTarget());
  };
  // The clipped look keeps frame columns 3 to 6 and rows 0 to 2. Of the 5 × 3 picture at (2, 1)
  // that leaves four columns and two rows, so the clip cuts into the trimmed region from the left
  // and from below.
  for (const auto& look : looks) {
    const auto reference = draw("upright", look.apply);
    // Two empty images could compare equal, so a reference without pixels must stop the test
    // first.
    ASSERT_GT(reference.width, 0) << look.name;
    int opaque = 0;
    // Starts at byte 3 and steps by 4 to visit just the alpha values; each comparison adds 0 or 1.
    for (std::size_t i = 3; i < reference.rgba.size(); i += 4) opaque += reference.rgba[i] == 255;
    EXPECT_GT(opaque, 0) << look.name;  // the picture is on screen at all
    for (const char* frame : {"upright trimmed", "turned trimmed", "turned"})
      EXPECT_TRUE(draw(frame, look.apply) == reference) << frame << ", " << look.name;
  }
}

TEST_F(SpriteDraw, TintTimesAlphaIsPremultiplied) {
  auto s = trimmedSprite();
  // The tint carries no alpha byte; opacity comes from setAlpha alone.
  s->color = 0xFF8000;
  s->setAlpha(0.5f);
  auto v = drawn(*s);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_NEAR(v[0].r, 0.5f, 1e-4);
  // Each colour channel is multiplied by alpha as well: 0x80 is 128, so green is 128 / 255 × 0.5,
  // about 0.251.
  EXPECT_NEAR(v[0].g, 128 / 255.0f * 0.5f, 1e-4);
  EXPECT_NEAR(v[0].b, 0, 1e-4);
  EXPECT_NEAR(v[0].a, 0.5f, 1e-4);
  // A fully transparent sprite is not submitted at all, rather than drawn with zero colours.
  s->setAlpha(0);
  EXPECT_TRUE(drawn(*s).empty());
}

TEST_F(SpriteDraw, OffScreenSpritesAreCulledByScrollFactor) {
  auto s = trimmedSprite();
  // The sprite's left edge is now at 100 - 1000 = -900, far outside the 400 wide view.
  camera->scroll.set(1000, 0);
  EXPECT_TRUE(drawn(*s).empty());
  s->scrollFactor.set(0, 0);  // fixed on screen: the scroll does not move it
  auto v = drawn(*s);
  ASSERT_EQ(v.size(), 4u);
  expectCorner(v[0], 103, 52, 8 / 64.0f, 4 / 32.0f);
}

TEST(SpriteReflect, DottedNamesReachNestedPoints) {
  Sprite s;
  EXPECT_TRUE(s.setProperty("scale.x", 2.5));
  EXPECT_TRUE(s.setProperty("velocity.y", -3));
  EXPECT_TRUE(s.setProperty("scrollFactor.x", 0));
  EXPECT_FLOAT_EQ(s.scale.x, 2.5f);
  EXPECT_FLOAT_EQ(s.velocity.y, -3);
  EXPECT_FLOAT_EQ(s.scrollFactor.x, 0);
  EXPECT_EQ(s.getProperty("scale.x"), 2.5);
  EXPECT_FALSE(s.setProperty("flipX", 1));  // a number is not a bool
  EXPECT_FALSE(s.setProperty("x", "10"));   // nor text a number
  // Although frameWidth is a number, it cannot be written by name.
  EXPECT_FALSE(s.setProperty("frameWidth", 3));
  EXPECT_FALSE(s.setProperty("nothing", 3));
  // Starts as true so that the false checked below can only come from the call.
  bool found = true;
  EXPECT_TRUE(s.getProperty("nothing", &found).is_null());
  EXPECT_FALSE(found);
  auto names = s.properties().names();
  // Guards the names[0] access below, which would be invalid on an empty list.
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[0], "ID");  // the base's names first
}

}  // namespace
