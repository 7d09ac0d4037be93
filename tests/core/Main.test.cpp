/*
 * Checks how the stage size is turned into a zoom and a game size, then runs the real start-up on
 * null window, renderer and audio backends. The fit is a pure calculation tested from a table. The
 * start-up tests need the save root and the three static backends in place before setupGame, and
 * they share global game state that is reset after each test.
 */
#include "core/Main.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

struct FitCase {
  int stageWidth, stageHeight;
  float zoom;
  int width, height;
};

class MainFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(MainFit, CoversTheStageAtOneScale) {
  const FitCase& c = GetParam();
  Main::Fit fit = Main::fitToStage(c.stageWidth, c.stageHeight);
  EXPECT_FLOAT_EQ(fit.zoom, c.zoom);
  EXPECT_EQ(fit.width, c.width);
  EXPECT_EQ(fit.height, c.height);
}

// The zoom is the smaller of width / 1280 and height / 720, and the stage is divided by it. For
// 1000x720 that is min(0.78125, 1) = 0.78125, and 720 / 0.78125 = 921.6 gives 922. For 2560x1080
// it is min(2, 1.5) = 1.5, and 2560 / 1.5 gives 1707.
INSTANTIATE_TEST_SUITE_P(StageSizes, MainFit,
                         ::testing::Values(FitCase{1280, 720, 1.0f, 1280, 720}, FitCase{1920, 1080, 1.5f, 1280, 720},
                                           FitCase{1000, 720, 0.78125f, 1280, 922},
                                           FitCase{800, 600, 0.625f, 1280, 960}, FitCase{2560, 1080, 1.5f, 1707, 720}),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores here and
                           // wants each name unique, so two rows may not share a stage size.
                           return std::to_string(info.param.stageWidth) + "x" + std::to_string(info.param.stageHeight);
                         });

}  // namespace

#include "menus/TitleState.h"
#include "framework/G.h"
#include "framework/Save.h"

namespace {

class MainHeadless : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's save folder.
    dir_ = std::filesystem::temp_directory_path() / ("brev-main-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    fw::Save::setRoot(dir_);
    Main::stageWindow = platform::createNullWindow(platform::WindowAttributes{});
    Main::stageRenderer = platform::createNullRenderer();
    Main::stageAudio = platform::createNullAudioDevice();
    main_ = std::make_unique<Main>();
  }
  void TearDown() override {
    // The game goes first, while the globals and the save folder it works with still exist.
    main_.reset();
    fw::G::resetForTests();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  std::unique_ptr<Main> main_;
};

TEST_F(MainHeadless, RunsTheTitleScreenForHundredsOfFrames) {
  main_->setupGame();
  ASSERT_TRUE(main_->game);
  EXPECT_FLOAT_EQ(main_->zoom, 1.0f);
  EXPECT_EQ(main_->gameWidth, 1280);
  EXPECT_EQ(main_->gameHeight, 720);
  ASSERT_NE(std::dynamic_pointer_cast<TitleState>(fw::G::state), nullptr);
  // The first screen bound the game's slot before the counter read "fps": missing means hidden.
  EXPECT_TRUE(fw::G::save.isBound());
  EXPECT_FALSE(main_->fpsCounter->visible);
  // 300 frames of 1/120 s are 2.5 s of play; with no input the title screen must still be showing.
  for (int i = 0; i < 300; ++i) main_->game->step(1.0f / 120.0f);
  EXPECT_NE(std::dynamic_pointer_cast<TitleState>(fw::G::state), nullptr);
}

TEST_F(MainHeadless, FrameRateOperationsActOnTheGameAndCounter) {
  main_->setupGame();
  EXPECT_FLOAT_EQ(main_->getFPSCap(), 120.0f);
  main_->setFPSCap(60);
  EXPECT_FLOAT_EQ(main_->getFPSCap(), 60.0f);
  EXPECT_EQ(main_->fpsCounter->textColor, 0xFFFFFFu);
  main_->changeFPSColor(0xFF9400D3);
  EXPECT_EQ(main_->fpsCounter->textColor, 0xFF9400D3u);
  main_->toggleFPS(true);
  EXPECT_TRUE(main_->fpsCounter->visible);
  EXPECT_EQ(Main::instance(), main_.get());
}

}  // namespace
