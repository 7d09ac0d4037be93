// The game's own start-up in a real window: the application's attributes, the main display object, a frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/ApplicationMain.h"
#include "core/Main.h"
#include "core/ManifestResources.h"
#include "support/ContentPack.h"
#include "framework/G.h"
#include "framework/Save.h"

namespace {

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
    dir_ = std::filesystem::temp_directory_path() / ("brev-mainwin-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    fw::Save::setRoot(dir_);
    if (!testsupport::loadContentPack()) GTEST_SKIP() << "no content pack in BREV_GAME_DIR";
    ManifestResources::init(nullptr);  // the fonts, by name
  }
  void TearDown() override {
    main_.reset();
    fw::G::resetForTests();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  std::unique_ptr<Main> main_;
};

TEST_F(MainWindow, OpensTheTitledWindowAndDrawsTheGame) {
  Main::stageWindow = platform::createWindow(ApplicationMain::buildWindowAttributes(nullptr, {}));
  ASSERT_FALSE(Main::stageWindow->isNull());
  EXPECT_EQ(Main::stageWindow->title(), "Bopple: Brev Engine");
  int w = 0, h = 0;
  Main::stageWindow->size(w, h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);

  main_ = std::make_unique<Main>();
  main_->setupGame();
  ASSERT_FALSE(main_->game->renderer().isNull());
  EXPECT_FLOAT_EQ(main_->zoom, 1.0f);
  main_->toggleFPS(true);
  for (int i = 0; i < 30; ++i) main_->game->step(1.0f / 120.0f);

  std::vector<std::uint8_t> rgba;
  int pw = 0, ph = 0;
  ASSERT_TRUE(main_->game->renderer().readPixels(0, rgba, pw, ph));
  ASSERT_EQ(pw, 1280);
  ASSERT_EQ(ph, 720);
  if (const char* shot = std::getenv("BREV_SCREENSHOT")) {
    std::string error;
    platform::saveScreenshot(main_->game->renderer(), shot, error);
  }
  auto at = [&](int x, int y) { return &rgba[(static_cast<std::size_t>(y) * pw + x) * 4]; };
  // The title screen is black; the counter's white text sits at (10, 3).
  int bright = 0;
  for (int y = 3; y < 20; ++y)
    for (int x = 10; x < 80; ++x)
      if (at(x, y)[0] > 200 && at(x, y)[1] > 200 && at(x, y)[2] > 200) ++bright;
  EXPECT_GT(bright, 10) << "the frame-rate counter is not drawn";
  int lit = 0;
  for (int y = 200; y < 700; y += 7)
    for (int x = 100; x < 1200; x += 7)
      if (at(x, y)[0] + at(x, y)[1] + at(x, y)[2] > 30) ++lit;
  EXPECT_EQ(lit, 0) << "the title screen should be black";
}

}  // namespace
