// Sprites, cameras and text through the real GL renderer, composited like a frame of the game, checked by
// sampling the read-back game area.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "framework/Camera.h"
#include "framework/G.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "support/Shot.h"
#include "support/WindowFixture.h"

namespace {

class DisplayOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    gl_ = testsupport::RealWindow::open();
    if (!gl_.ok()) GTEST_SKIP() << gl_.whyNot();
    game_ = std::make_shared<fw::Camera>();
    game_->bgColor = 0xFF000040;
    hud_ = std::make_shared<fw::Camera>();
    hud_->bgColor = fw::color::TRANSPARENT;
    fw::G::cameras.reset(game_);
    fw::G::cameras.add(hud_, false);
  }
  void TearDown() override {
    fw::G::cameras.list.clear();
    fw::G::cameras.setDefaults({});
    fw::G::camera = nullptr;
    sprites_.clear();
    game_.reset();
    hud_.reset();
    gl_.close();
  }

  fw::Ref<fw::Sprite> box(float x, float y, int w, int h, fw::Color c, const fw::Ref<fw::Camera>& camera) {
    auto s = std::make_shared<fw::Sprite>(x, y);
    s->makeGraphic(w, h, c, true);
    s->cameras = {camera};
    sprites_.push_back(s);
    return s;
  }

  // Draws every sprite, renders and composites the cameras, and reads the game area back (0xRRGGBB).
  std::uint32_t sample(int x, int y) {
    if (frame_.rgba.empty()) {
      for (const auto& s : sprites_) s->draw();
      fw::G::cameras.render(*gl_.renderer);
      frame_ = testsupport::readShot(*gl_.renderer, fw::G::cameras.target());
      EXPECT_EQ(frame_.width, fw::G::width);
      EXPECT_EQ(frame_.height, fw::G::height);
    }
    return frame_.rgb(x, y);
  }
  void redraw() { frame_ = {}; }

  testsupport::RealWindow gl_;
  fw::Ref<fw::Camera> game_, hud_;
  std::vector<fw::Ref<fw::Sprite>> sprites_;
  testsupport::Shot frame_;
};

TEST_F(DisplayOnScreen, CamerasScrollZoomAndCompositeInOrder) {
  box(600, 300, 80, 60, 0xFFFF0000, game_);  // world box under the game camera
  auto fixed = box(20, 20, 50, 50, 0xFF00FF00, game_);
  fixed->scrollFactor.set(0, 0);
  box(100, 600, 100, 40, 0xFFFFFFFF, hud_);  // HUD over the game, transparent elsewhere

  EXPECT_EQ(sample(640, 330), 0xFF0000u);
  EXPECT_EQ(sample(5, 5), 0x000040u);  // background colour of the game camera shows through the HUD
  EXPECT_EQ(sample(150, 620), 0xFFFFFFu);
  EXPECT_EQ(sample(40, 40), 0x00FF00u);

  // Scrolling moves the world box but not the fixed one; zoom 2 about the centre doubles sizes there.
  game_->scroll.set(100, 0);
  game_->setZoom(2);
  redraw();
  // The box's centre (640, 330) lands at ((640 - 100 - 640) × 2 + 640, (330 - 360) × 2 + 360).
  EXPECT_EQ(sample(440, 300), 0xFF0000u);
  EXPECT_EQ(sample(365, 245), 0xFF0000u);  // and its size doubled: 160 × 120 from (360, 240)
  EXPECT_NE(sample(355, 245), 0xFF0000u);
  EXPECT_NE(sample(640, 330), 0xFF0000u);
  EXPECT_EQ(sample(150, 620), 0xFFFFFFu);  // the HUD camera is not zoomed

  // Display offset and alpha of a camera act when compositing.
  hud_->x = 200;
  hud_->alpha = 0.5f;
  redraw();
  EXPECT_EQ(sample(150, 620), 0x000040u);  // moved away
  const std::uint32_t half = sample(350, 620);
  EXPECT_NEAR(static_cast<int>(half >> 16), 0x80, 3);
}

TEST_F(DisplayOnScreen, FlashCoversTheViewAndFadesOut) {
  box(0, 0, 1280, 720, 0xFF000000, game_);
  game_->flash(0xFFFFFFFF, 1);
  EXPECT_EQ(sample(640, 360), 0xFFFFFFu);
  game_->update(0.5f);
  redraw();
  const std::uint32_t mid = sample(640, 360);
  EXPECT_NEAR(static_cast<int>(mid & 0xFF), 0x80, 3);
  game_->update(0.6f);
  redraw();
  EXPECT_EQ(sample(640, 360), 0x000000u);
}

TEST_F(DisplayOnScreen, TextIsDrawnWithItsOutline) {
  const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(font, ec)) GTEST_SKIP() << "no font";
  auto text = std::make_shared<fw::Text>(100, 100, 0, "HIT", 64);
  text->setFormat(font, 64, 0xFFFFFF00, fw::TextAlign::LEFT, fw::TextBorder::OUTLINE, 0xFFFF0000);
  text->setBorderSize(3);
  text->cameras = {hud_};
  sprites_.push_back(text);
  int yellow = 0, red = 0;
  for (int y = 100; y < 100 + text->frameHeight; ++y)
    for (int x = 100; x < 100 + text->frameWidth; ++x) {
      const std::uint32_t c = sample(x, y);
      yellow += c == 0xFFFF00u;
      red += c == 0xFF0000u;
    }
  EXPECT_GT(yellow, 300);
  EXPECT_GT(red, 200);
}

}  // namespace
