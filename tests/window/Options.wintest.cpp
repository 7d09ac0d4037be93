// The options screen in a real window (run under xvfb-run): the tinted background, the category rows in
// the bitmap font where the menu places them, and the info line sprung up to the bottom edge.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/ManifestResources.h"
#include "core/PlayerSettings.h"
#include "framework/G.h"
#include "framework/Game.h"
#include "options/OptionsMenu.h"
#include "platform/Audio.h"
#include "platform/Renderer.h"
#include "platform/Window.h"
#include "support/ContentPack.h"

namespace {

class OptionsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
    fw::G::resetForTests();
    if (!testsupport::loadContentPack()) GTEST_SKIP() << "no content pack in BREV_GAME_DIR";
    ManifestResources::init(nullptr);  // the fonts, by name
    dir_ = std::filesystem::temp_directory_path() / ("brev-options-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    fw::Save::setRoot(dir_);
    fw::G::save.bind("bopple", "gorblefinch42");
    fw::G::save.data["offset"] = 0;
    PlayerSettings::init();
  }
  void TearDown() override {
    if (game_) {
      fw::G::switchState(std::make_shared<fw::State>());
      game_->step(0);
      game_.reset();
    }
    fw::G::resetForTests();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::unique_ptr<fw::Game> game_;
  std::filesystem::path dir_;
};

TEST_F(OptionsWindow, DrawsTheCategoriesOverTheTintedBackground) {
  auto window = platform::createWindow({});
  ASSERT_TRUE(window && !window->isNull());
  auto renderer = platform::createGLRenderer(*window);
  ASSERT_TRUE(renderer && !renderer->isNull());
  game_ = std::make_unique<fw::Game>(
      fw::GameConfig{}, [] { return std::make_shared<OptionsMenu>(); }, std::move(window), std::move(renderer),
      platform::createNullAudioDevice());
  // Two and a half seconds: the rows have eased to their places and the info line has sprung up.
  for (int i = 0; i < 300; ++i) game_->step(1.0f / 120);
  game_->drawFrame();

  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(game_->renderer().readPixels(0, rgba, w, h));
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  if (const char* shot = std::getenv("BREV_SCREENSHOT")) {
    std::string error;
    platform::saveScreenshot(game_->renderer(), shot, error);
  }
  auto at = [&](int x, int y) { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; };

  // The light grey background tinted 0xEA71FD: red and blue well above green, on the right of the rows.
  const std::uint8_t* bg = at(1200, 100);
  EXPECT_GT(bg[0], bg[1] + 40);
  EXPECT_GT(bg[2], bg[1] + 40);

  // Each category row settles at x 90 and y 0.48 × 720 + 156 per row below the selected one: its glyphs
  // differ from the background there, and the band between two rows is background again.
  auto glyphShare = [&](int y0, int y1) {
    int hits = 0, total = 0;
    for (int y = y0; y < y1; y += 2)
      for (int x = 90; x < 450; x += 2, ++total) {
        const std::uint8_t* p = at(x, y);
        const int diff = std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]);
        hits += diff > 60;
      }
    return static_cast<double>(hits) / total;
  };
  for (int row = 0; row < 2; ++row) {
    const int top = static_cast<int>(0.48 * 720) + 156 * row;
    EXPECT_GT(glyphShare(top, top + 60), 0.05) << "row " << row;
  }
  EXPECT_LT(glyphShare(420, 490), 0.01) << "between the rows";

  // The info line: white text on the half-black strip along the bottom edge.
  int white = 0;
  for (int y = 702; y < 720; ++y)
    for (int x = 5; x < 400; ++x)
      if (at(x, y)[0] > 200 && at(x, y)[1] > 200 && at(x, y)[2] > 200) ++white;
  EXPECT_GT(white, 50) << "the info line is not drawn";
}

}  // namespace
