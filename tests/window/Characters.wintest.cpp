// Every character and icon of the pack drawn side by side in a real window, checked by sampling the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/Boyfriend.h"
#include "characters/Character.h"
#include "characters/HealthIcon.h"
#include "characters/WiggleEffect.h"
#include "framework/Camera.h"
#include "framework/Graphic.h"
#include "support/ContentPack.h"
#include "support/PackLists.h"
#include "support/Shot.h"
#include "support/WindowFixture.h"

namespace {

// The position in this list picks the icon's cell and its second constructor argument, and names
// it in failures. The 22 entries fill two rows of 11.
const std::vector<std::string> ICON_IDS = {"bf",
                                           "bf-car",
                                           "bf-christmas",
                                           "spooky",
                                           "pico",
                                           "mom",
                                           "mom-car",
                                           "tankman",
                                           "face",
                                           "dad",
                                           "bf-old",
                                           "gf",
                                           "gf-christmas",
                                           "gf-pixel",
                                           "parents-christmas",
                                           "monster",
                                           "monster-christmas",
                                           "bf-pixel",
                                           "senpai",
                                           "senpai-angry",
                                           "spirit",
                                           "tovrin"};

using testsupport::Box;
using testsupport::Rgb;
using testsupport::Shot;

// Share of the box's pixels that differ from the background colour.
double coverage(const Shot& shot, const Box& box, std::uint32_t background) {
  // An exact comparison without alpha, so the background passed in must be the plain 0xRRGGBB
  // value.
  return shot.share(box, [background](Rgb p) { return p.packed() != background; });
}

// Draws sprites with one camera of the game's size on the real GL renderer and reads its target back.
class OnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    gl_ = testsupport::RealWindow::open();
    if (!gl_.ok()) GTEST_SKIP() << gl_.whyNot();
    camera_ = std::make_shared<fw::Camera>(0, 0, WIDTH, HEIGHT);
    // BACKGROUND carries no alpha so that it can be compared with sampled pixels; the opaque byte
    // is added only here, giving 0xFF203040.
    camera_->bgColor = 0xFF000000 | BACKGROUND;
  }
  void TearDown() override {
    // Sprites and camera are let go while the renderer still exists. After a skip they are simply
    // empty.
    sprites_.clear();
    camera_.reset();
    gl_.close();
  }

  void add(const fw::Ref<fw::Sprite>& sprite) {
    sprite->cameras = {camera_};
    sprites_.push_back(sprite);
  }

  Shot capture() {
    // Sprites draw without being handed a renderer; their output reaches the GL target only when
    // the camera renders, so the order matters.
    for (const auto& s : sprites_) s->draw();
    camera_->render(*gl_.renderer);
    Shot f = testsupport::readShot(*gl_.renderer, camera_->renderTarget());
    EXPECT_EQ(f.width, WIDTH);
    EXPECT_EQ(f.height, HEIGHT);
    return f;
  }

  // Places a sprite so its current frame is drawn scaled into the cell, keeping its aspect ratio.
  static void fitInto(fw::Sprite& s, const Box& c) {
    // A frame without a size would divide by zero below.
    if (s.frameWidth <= 0 || s.frameHeight <= 0) return;
    // The tighter axis decides, with a tenth left as margin. A 400 × 300 frame in a 174 × 166 cell
    // gets 0.9 × min(0.435, 0.553) = 0.39, about 157 × 117 pixels.
    float k =
        0.9f * std::min(c.width() / static_cast<float>(s.frameWidth), c.height() / static_cast<float>(s.frameHeight));
    s.scale.set(k, k);
    s.offset.set(0, 0);
    s.centerOrigin();
    // Scaling works about the centre, so the unscaled size is what places it: with a cell from 4
    // to 178 and a 400 wide frame, x is 91 - 200 = -109, and the centre falls on 91.
    s.x = c.x0 + c.width() * 0.5f - s.frameWidth * 0.5f;
    s.y = c.y0 + c.height() * 0.5f - s.frameHeight * 0.5f;
  }

  static constexpr int WIDTH = 1280, HEIGHT = 720;
  static constexpr std::uint32_t BACKGROUND = 0x203040;
  testsupport::RealWindow gl_;
  fw::Ref<fw::Camera> camera_;
  std::vector<fw::Ref<fw::Sprite>> sprites_;
};

class CharactersOnScreen : public OnScreen {
 protected:
  void SetUp() override {
    if (!testsupport::loadContentPack()) GTEST_SKIP() << "no content pack in BREV_GAME_DIR";
    // A level left over from another test must not steer the image lookups.
    Paths::currentLevel.reset();
    if (!testsupport::packHasImage("characters/BOYFRIEND", "shared") || !testsupport::packHasImage("iconGrid"))
      GTEST_SKIP() << "the pack has no character atlases yet";
    OnScreen::SetUp();
  }
};

using WiggleOnScreen = OnScreen;

TEST_F(CharactersOnScreen, EveryCharacterAndIconIsDrawn) {
  const std::vector<std::string>& ids = testsupport::packCharacters();
  std::vector<Box> charCells, iconCells;
  std::vector<std::shared_ptr<Character>> characters;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Seven cells to a row: index 8 goes to (186, 170). The steps of 182 and 170 exceed the cell
    // size, so neighbours do not overlap, and three rows end at 506, above the icons.
    const Box c = Box::sized(static_cast<int>(i % 7) * 182 + 4, static_cast<int>(i / 7) * 170, 174, 166);
    auto ch = std::make_shared<Character>(0, 0, ids[i]);
    fitInto(*ch, c);
    add(ch);
    characters.push_back(ch);
    charCells.push_back(c);
  }
  for (std::size_t i = 0; i < ICON_IDS.size(); ++i) {
    // Index 12 goes to (120, 617); the second row ends at 717, just inside the 720 high frame.
    const Box c = Box::sized(static_cast<int>(i % 11) * 116 + 4, 515 + static_cast<int>(i / 11) * 102, 100, 100);
    // Alternating the flag covers both of its values in one frame.
    auto icon = std::make_shared<HealthIcon>(ICON_IDS[i], i % 2 == 0);
    fitInto(*icon, c);
    add(icon);
    iconCells.push_back(c);
  }

  const Shot idle = capture();
  ASSERT_GT(idle.width, 0);
  // Two percent of a 174 × 166 cell means at least 578 pixels off the background; for an icon cell
  // it is more than 200.
  for (std::size_t i = 0; i < charCells.size(); ++i)
    EXPECT_GT(coverage(idle, charCells[i], BACKGROUND), 0.02) << ids[i] << " not drawn";
  for (std::size_t i = 0; i < iconCells.size(); ++i)
    EXPECT_GT(coverage(idle, iconCells[i], BACKGROUND), 0.02) << ICON_IDS[i] << " icon not drawn";

  // A singing pose shows other pixels than the dance pose.
  for (std::size_t i = 0; i < characters.size(); ++i) {
    characters[i]->playAnim("singUP", true);
    // The new pose can have another frame size, so the scale and position are worked out again.
    fitInto(*characters[i], charCells[i]);
  }
  const Shot singing = capture();
  for (std::size_t i = 0; i < charCells.size(); ++i) {
    if (ids[i] == "bf-pixel-dead") continue;  // its "singUP" is its death, already showing
    EXPECT_GT(testsupport::countChanged(singing, idle, charCells[i], 0), 50) << ids[i] << " did not sing";
  }
}

TEST_F(CharactersOnScreen, PlayerSideIsTheMirrorImage) {
  const Box left = Box::sized(100, 100, 400, 500), right = Box::sized(700, 100, 400, 500);
  auto opponent = std::make_shared<Character>(0, 0, "dad");
  auto player = std::make_shared<Character>(0, 0, "dad", true);
  fitInto(*opponent, left);
  fitInto(*player, right);
  add(opponent);
  add(player);
  const Shot f = capture();
  // Compare each pixel with the one mirrored about the cell's centre line.
  int same = 0, drawn = 0;
  for (int y = 0; y < left.height(); ++y)
    for (int x = 0; x < left.width(); ++x) {
      // x runs from the left edge of one cell and from the right edge of the other: x = 0 compares
      // column 100 with column 1099.
      std::uint32_t a = f.rgb(left.x0 + x, left.y0 + y), b = f.rgb(right.x1 - 1 - x, right.y0 + y);
      // Shared background is left out, as it would push the share up; a pixel drawn on one side
      // only still counts as a mismatch.
      if (a == BACKGROUND && b == BACKGROUND) continue;
      ++drawn;
      if (a == b) ++same;
    }
  // Also keeps the division below from running on an empty or nearly empty picture.
  ASSERT_GT(drawn, 1000);
  EXPECT_GT(static_cast<double>(same) / drawn, 0.8);
}

TEST_F(WiggleOnScreen, DistortsOnlyOnceItHasAnAmplitudeAndIgnoresAlphaAndTint) {
  // A checkerboard of 8 px squares: a shift along either axis shows at once.
  auto board = std::make_shared<fw::Graphic>(256, 256, fw::color::BLACK, "test-board");
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      if ((x / 8 + y / 8) % 2 == 0) board->setPixel(x, y, 0xFFFFFFFF);
  board->markDirty();

  auto plain = std::make_shared<fw::Sprite>(100, 100);
  plain->loadGraphic(board);
  auto wiggled = std::make_shared<fw::Sprite>(500, 100);
  wiggled->loadGraphic(board);
  WiggleEffect effect;
  // The sprite shares the effect's shader, so later setter calls on the effect show in the next
  // capture.
  wiggled->shader = effect.shader;
  add(plain);
  add(wiggled);
  const Box a = Box::sized(100, 100, 256, 256), b = Box::sized(500, 100, 256, 256);
  // Pixels of the wiggled copy that differ from the plain one, away from the borders.
  auto distortion = [&](const Shot& f) {
    int n = 0;
    // Skips an 8 pixel rim, where a shifted lookup could leave the texture; 240 × 240 pixels
    // remain.
    for (int y = 8; y < a.height() - 8; ++y)
      for (int x = 8; x < a.width() - 8; ++x)
        if (f.rgb(a.x0 + x, a.y0 + y) != f.rgb(b.x0 + x, b.y0 + y)) ++n;
    return n;
  };
  // 65536 / 20 = 3276 pixels, well apart from the 655 allowed while there is no amplitude.
  const int noticeable = a.width() * a.height() / 20;

  effect.set_waveFrequency(10);
  effect.set_waveSpeed(1);
  // Frequency, speed and clock are all non-zero by now, so only the missing amplitude can keep the
  // picture still.
  effect.update(1);
  EXPECT_LT(distortion(capture()), a.width() * a.height() / 100) << "no amplitude yet, so no distortion";

  effect.set_waveAmplitude(0.02f);
  const WiggleEffectType types[] = {WiggleEffectType::DREAMY, WiggleEffectType::WAVY,
                                    WiggleEffectType::HEAT_WAVE_HORIZONTAL, WiggleEffectType::HEAT_WAVE_VERTICAL,
                                    WiggleEffectType::FLAG};
  for (WiggleEffectType type : types) {
    effect.set_effectType(type);
    EXPECT_GT(distortion(capture()), noticeable) << "type " << static_cast<int>(type);
  }

  // The flag's phases also run across the texture, so it waves without a frequency.
  effect.set_waveFrequency(0);
  EXPECT_GT(distortion(capture()), noticeable);

  // Without speed the clock does not move the waves.
  effect.set_waveFrequency(10);
  effect.set_waveSpeed(0);
  const Shot before = capture();
  // A large step, so any remaining dependence on the clock would show between the two captures.
  effect.update(123);
  const Shot after = capture();
  EXPECT_EQ(testsupport::countChanged(after, before, b, 0), 0);

  // Neither the sprite's alpha nor its tint applies through this shader.
  wiggled->setAlpha(0.3f);
  wiggled->color = 0xFF0000;
  const Shot faded = capture();
  // Blending at 0.3 would darken the white squares and a red tint would take their green and blue,
  // so pure white surviving shows that neither was applied.
  EXPECT_GT(faded.count(b, [](Rgb p) { return p.packed() == 0xFFFFFF; }), 0);
}

}  // namespace
