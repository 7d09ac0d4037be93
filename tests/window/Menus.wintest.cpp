// The title scene and the main menu in the real window (run under xvfb-run), checked by a few pixels.
#include <gtest/gtest.h>

#include <memory>

#include "framework/G.h"
#include "menus/MainMenuState.h"
#include "menus/TitleState.h"
#include "support/Shot.h"
#include "support/WindowFixture.h"

namespace {

using testsupport::Box;
using testsupport::Rgb;
using testsupport::Shot;

class MenusWindow : public testsupport::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    if (IsSkipped()) return;
    TitleState::initialized = false;
    MainMenuState::reset();
  }
  void TearDown() override {
    WindowFixture::TearDown();
    TitleState::initialized = false;
  }
};

TEST_F(MenusWindow, TheIntroCoversTheTitleUntilConfirmedThenTheSceneShows) {
  start([] { return std::make_shared<TitleState>(); });
  run(1.1);
  auto title = std::dynamic_pointer_cast<TitleState>(fw::G::state);
  ASSERT_TRUE(title && title->sceneBuilt());
  // Credits first: the black layer over everything but the lines.
  title->curBeat = 1;
  title->beatHit();
  const Shot intro = shoot("title-intro.png");
  ASSERT_EQ(intro.width, 1280);
  EXPECT_LT(intro.lit({0, 0, 1280, 180}), 0.01) << "the intro layer should hide the title scene";
  EXPECT_GT(intro.lit({0, 200, 1280, 440}), 0.01) << "the credit lines should show";

  title->skipIntro();
  run(4.2);  // past the white flash
  const Shot scene = shoot("title-scene.png");
  // The logo at the top left, the dancer on the right, the prompt at the bottom.
  EXPECT_GT(scene.lit({0, 0, 500, 300}), 0.05) << "logo";
  EXPECT_GT(scene.lit({520, 60, 1200, 600}), 0.05) << "dancer";
  EXPECT_GT(scene.lit({100, 580, 900, 700}), 0.02) << "prompt";
}

TEST_F(MenusWindow, TheMainMenuShowsItsItemsOverTheBackdrop) {
  start([] {
    bindSave();
    MainMenuState::firstStart = false;
    return std::make_shared<MainMenuState>();
  });
  run(1.5);
  const Shot menu = shoot("main-menu.png");
  ASSERT_EQ(menu.width, 1280);
  // The backdrop fills the screen; the items stand in a column in the middle.
  EXPECT_GT(menu.lit({0, 0, 80, 720}), 0.9) << "backdrop";
  auto state = std::dynamic_pointer_cast<MainMenuState>(fw::G::state);
  ASSERT_TRUE(state);
  const auto& first = state->menuItems->members[0];
  EXPECT_FLOAT_EQ(first->x, (1280 - first->width) / 2);
  // The version line in white at the bottom left.
  EXPECT_GT(menu.count({5, 700, 200, 720}, [](Rgb p) { return p.whiterThan(220); }), 20) << "version text";
}

}  // namespace
