// The game's own start-up in a real window: the application's attributes, the main display object, a frame.
#include <gtest/gtest.h>

#include <memory>

#include "core/ApplicationMain.h"
#include "core/Main.h"
#include "support/Shot.h"
#include "support/WindowFixture.h"

namespace {

using testsupport::Box;
using testsupport::Rgb;

class MainWindow : public testsupport::WindowFixture {
 protected:
  void TearDown() override {
    main_.reset();
    WindowFixture::TearDown();
  }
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
  for (int i = 0; i < 30; ++i) main_->game->step(FRAME);

  // The last step drew the frame: read it as it is.
  const testsupport::Shot shot = testsupport::readShot(main_->game->renderer(), 0, "main-window.png");
  ASSERT_EQ(shot.width, 1280);
  ASSERT_EQ(shot.height, 720);
  // The title screen is black; the counter's white text sits at (10, 3).
  EXPECT_GT(shot.count({10, 3, 80, 20}, [](Rgb p) { return p.whiterThan(200); }), 10)
      << "the frame-rate counter is not drawn";
  EXPECT_EQ(shot.count(
                {100, 200, 1200, 700}, [](Rgb p) { return p.sum() > 30; }, 7),
            0)
      << "the title screen should be black";
}

}  // namespace
