// Every character and icon of the pack drawn side by side in a real window, checked by sampling the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/Boyfriend.h"
#include "characters/Character.h"
#include "support/ContentPack.h"
#include "characters/HealthIcon.h"
#include "characters/WiggleEffect.h"
#include "framework/Camera.h"
#include "framework/Graphic.h"
#include "platform/Renderer.h"
#include "platform/Window.h"

namespace {

const std::vector<std::string> CHARACTER_IDS = {"bf",
                                                "bf-pixel-dead",
                                                "bf-car",
                                                "bf-christmas",
                                                "bf-pixel",
                                                "dad",
                                                "gf",
                                                "gf-car",
                                                "gf-christmas",
                                                "gf-pixel",
                                                "tovrin",
                                                "mom",
                                                "mom-car",
                                                "monster",
                                                "monster-christmas",
                                                "parents-christmas",
                                                "pico",
                                                "senpai",
                                                "senpai-angry",
                                                "spirit",
                                                "spooky"};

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

struct Cell {
  int x, y, w, h;
};

// A frame read back from the window's last presented image.
struct Frame {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  std::uint32_t at(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
  }
  // Share of the cell's pixels that differ from the background colour.
  double coverage(const Cell& c, std::uint32_t background) const {
    int drawn = 0, total = 0;
    for (int y = std::max(0, c.y); y < std::min(height, c.y + c.h); ++y)
      for (int x = std::max(0, c.x); x < std::min(width, c.x + c.w); ++x) {
        ++total;
        if (at(x, y) != background) ++drawn;
      }
    return total ? static_cast<double>(drawn) / total : 0;
  }
  int differences(const Frame& other, const Cell& c) const {
    int n = 0;
    for (int y = c.y; y < c.y + c.h; ++y)
      for (int x = c.x; x < c.x + c.w; ++x)
        if (at(x, y) != other.at(x, y)) ++n;
    return n;
  }
};

// Draws sprites with one camera of the game's size on the real GL renderer and reads its target back.
class OnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = platform::createWindow(platform::WindowAttributes{});
    if (!window_ || window_->isNull()) GTEST_SKIP() << "no display";
    renderer_ = platform::createGLRenderer(*window_);
    if (!renderer_ || renderer_->isNull()) GTEST_SKIP() << "no OpenGL context";
    camera_ = std::make_shared<fw::Camera>(0, 0, WIDTH, HEIGHT);
    camera_->bgColor = 0xFF000000 | BACKGROUND;
  }
  void TearDown() override {
    sprites_.clear();
    camera_.reset();
    renderer_.reset();
    window_.reset();
  }

  void add(const fw::Ref<fw::Sprite>& sprite) {
    sprite->cameras = {camera_};
    sprites_.push_back(sprite);
  }

  Frame capture() {
    for (const auto& s : sprites_) s->draw();
    camera_->render(*renderer_);
    Frame f;
    EXPECT_TRUE(renderer_->readPixels(camera_->renderTarget(), f.rgba, f.width, f.height));
    EXPECT_EQ(f.width, WIDTH);
    EXPECT_EQ(f.height, HEIGHT);
    return f;
  }

  // Places a sprite so its current frame is drawn scaled into the cell, keeping its aspect ratio.
  static void fitInto(fw::Sprite& s, const Cell& c) {
    if (s.frameWidth <= 0 || s.frameHeight <= 0) return;
    float k = 0.9f * std::min(c.w / static_cast<float>(s.frameWidth), c.h / static_cast<float>(s.frameHeight));
    s.scale.set(k, k);
    s.offset.set(0, 0);
    s.centerOrigin();
    s.x = c.x + c.w * 0.5f - s.frameWidth * 0.5f;
    s.y = c.y + c.h * 0.5f - s.frameHeight * 0.5f;
  }

  static constexpr int WIDTH = 1280, HEIGHT = 720;
  static constexpr std::uint32_t BACKGROUND = 0x203040;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::Renderer> renderer_;
  fw::Ref<fw::Camera> camera_;
  std::vector<fw::Ref<fw::Sprite>> sprites_;
};

class CharactersOnScreen : public OnScreen {
 protected:
  void SetUp() override {
    if (!testsupport::loadContentPack()) GTEST_SKIP() << "no content pack in BREV_GAME_DIR";
    Paths::currentLevel.reset();
    if (!testsupport::packHasImage("characters/BOYFRIEND", "shared") || !testsupport::packHasImage("iconGrid"))
      GTEST_SKIP() << "the pack has no character atlases yet";
    OnScreen::SetUp();
  }
};

using WiggleOnScreen = OnScreen;

TEST_F(CharactersOnScreen, EveryCharacterAndIconIsDrawn) {
  std::vector<Cell> charCells, iconCells;
  std::vector<std::shared_ptr<Character>> characters;
  for (std::size_t i = 0; i < CHARACTER_IDS.size(); ++i) {
    Cell c{static_cast<int>(i % 7) * 182 + 4, static_cast<int>(i / 7) * 170, 174, 166};
    auto ch = std::make_shared<Character>(0, 0, CHARACTER_IDS[i]);
    fitInto(*ch, c);
    add(ch);
    characters.push_back(ch);
    charCells.push_back(c);
  }
  for (std::size_t i = 0; i < ICON_IDS.size(); ++i) {
    Cell c{static_cast<int>(i % 11) * 116 + 4, 515 + static_cast<int>(i / 11) * 102, 100, 100};
    auto icon = std::make_shared<HealthIcon>(ICON_IDS[i], i % 2 == 0);
    fitInto(*icon, c);
    add(icon);
    iconCells.push_back(c);
  }

  Frame idle = capture();
  ASSERT_GT(idle.width, 0);
  for (std::size_t i = 0; i < charCells.size(); ++i)
    EXPECT_GT(idle.coverage(charCells[i], BACKGROUND), 0.02) << CHARACTER_IDS[i] << " not drawn";
  for (std::size_t i = 0; i < iconCells.size(); ++i)
    EXPECT_GT(idle.coverage(iconCells[i], BACKGROUND), 0.02) << ICON_IDS[i] << " icon not drawn";

  // A singing pose shows other pixels than the dance pose.
  for (std::size_t i = 0; i < characters.size(); ++i) {
    characters[i]->playAnim("singUP", true);
    fitInto(*characters[i], charCells[i]);
  }
  Frame singing = capture();
  for (std::size_t i = 0; i < charCells.size(); ++i) {
    if (CHARACTER_IDS[i] == "bf-pixel-dead") continue;  // its "singUP" is its death, already showing
    EXPECT_GT(singing.differences(idle, charCells[i]), 50) << CHARACTER_IDS[i] << " did not sing";
  }
}

TEST_F(CharactersOnScreen, PlayerSideIsTheMirrorImage) {
  Cell left{100, 100, 400, 500}, right{700, 100, 400, 500};
  auto opponent = std::make_shared<Character>(0, 0, "dad");
  auto player = std::make_shared<Character>(0, 0, "dad", true);
  fitInto(*opponent, left);
  fitInto(*player, right);
  add(opponent);
  add(player);
  Frame f = capture();
  const Cell& l = left;
  const Cell& r = right;
  // Compare each pixel with the one mirrored about the cell's centre line.
  int same = 0, drawn = 0;
  for (int y = 0; y < l.h; ++y)
    for (int x = 0; x < l.w; ++x) {
      std::uint32_t a = f.at(l.x + x, l.y + y), b = f.at(r.x + r.w - 1 - x, r.y + y);
      if (a == BACKGROUND && b == BACKGROUND) continue;
      ++drawn;
      if (a == b) ++same;
    }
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
  wiggled->shader = effect.shader;
  add(plain);
  add(wiggled);
  const Cell a{100, 100, 256, 256}, b{500, 100, 256, 256};
  // Pixels of the wiggled copy that differ from the plain one, away from the borders.
  auto distortion = [&](const Frame& f) {
    int n = 0;
    for (int y = 8; y < a.h - 8; ++y)
      for (int x = 8; x < a.w - 8; ++x)
        if (f.at(a.x + x, a.y + y) != f.at(b.x + x, b.y + y)) ++n;
    return n;
  };
  const int noticeable = a.w * a.h / 20;

  effect.set_waveFrequency(10);
  effect.set_waveSpeed(1);
  effect.update(1);
  EXPECT_LT(distortion(capture()), a.w * a.h / 100) << "no amplitude yet, so no distortion";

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
  Frame before = capture();
  effect.update(123);
  Frame after = capture();
  EXPECT_EQ(after.differences(before, b), 0);

  // Neither the sprite's alpha nor its tint applies through this shader.
  wiggled->setAlpha(0.3f);
  wiggled->color = 0xFF0000;
  Frame faded = capture();
  bool fullWhite = false;
  for (int y = 0; y < b.h && !fullWhite; ++y)
    for (int x = 0; x < b.w && !fullWhite; ++x) fullWhite = faded.at(b.x + x, b.y + y) == 0xFFFFFF;
  EXPECT_TRUE(fullWhite);
}

}  // namespace
