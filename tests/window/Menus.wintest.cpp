// The title scene and the main menu in the real window (run under xvfb-run), checked by a few pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/BrevEngineData.h"
#include "core/ManifestResources.h"
#include "core/PlayerSettings.h"
#include "framework/G.h"
#include "framework/Game.h"
#include "menus/MainMenuState.h"
#include "menus/StoryMenuState.h"
#include "menus/TitleState.h"
#include "platform/Audio.h"
#include "platform/Image.h"
#include "platform/Renderer.h"
#include "platform/Window.h"
#include "support/ContentPack.h"
#include "support/TempDir.h"

namespace {

namespace stdfs = std::filesystem;

struct Shot {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  // Share of the box's pixels brighter than the threshold (sum of the channels).
  double lit(int x0, int y0, int x1, int y1, int threshold = 60) const {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) count += at(x, y)[0] + at(x, y)[1] + at(x, y)[2] > threshold;
    return static_cast<double>(count) / ((x1 - x0) * (y1 - y0));
  }
};

class MenusWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
    fw::G::resetForTests();
    if (!testsupport::loadContentPack()) GTEST_SKIP() << "no content pack in BREV_GAME_DIR";
    ManifestResources::init(nullptr);  // the fonts, by name
    oldCwd_ = stdfs::current_path();
    oldBase_ = fw::Assets::basePath();
    fw::Assets::setBasePath(testsupport::gameDir());
    stdfs::current_path(scratch_.path());
    fw::Save::setRoot(scratch_.path() / "save");
    TitleState::initialized = false;
    MainMenuState::firstStart = true;
    MainMenuState::finishedFunnyMove = false;
  }
  void TearDown() override {
    if (game_) {
      fw::G::switchState(std::make_shared<fw::State>());
      game_->step(0);
      game_.reset();
    }
    fw::G::resetForTests();
    TitleState::initialized = false;
    if (!oldCwd_.empty()) stdfs::current_path(oldCwd_);
    if (!oldBase_.empty()) fw::Assets::setBasePath(oldBase_);
  }
  void open(fw::StateFactory first) {
    platform::WindowAttributes attrs;
    auto window = platform::createWindow(attrs);
    ASSERT_TRUE(window && !window->isNull());
    auto renderer = platform::createGLRenderer(*window);
    ASSERT_TRUE(renderer && !renderer->isNull());
    game_ = std::make_unique<fw::Game>(fw::GameConfig{}, std::move(first), std::move(window), std::move(renderer),
                                       platform::createNullAudioDevice());
  }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 120); ++i) game_->stepWithoutDraw(1.0f / 120);
  }
  Shot shoot(const char* name) {
    game_->drawFrame();
    Shot shot;
    EXPECT_TRUE(game_->renderer().readPixels(0, shot.rgba, shot.width, shot.height));
    if (const char* dir = std::getenv("BREV_SHOT_DIR"); dir && *dir) {
      std::string error;
      platform::savePng(stdfs::path(dir) / name, {shot.width, shot.height, shot.rgba}, error);
    }
    return shot;
  }
  testsupport::TempDir scratch_{"brev-menus-window"};
  std::unique_ptr<fw::Game> game_;
  stdfs::path oldCwd_, oldBase_;
};

TEST_F(MenusWindow, TheIntroCoversTheTitleUntilConfirmedThenTheSceneShows) {
  open([] { return std::make_shared<TitleState>(); });
  run(1.1f);
  auto title = std::dynamic_pointer_cast<TitleState>(fw::G::state);
  ASSERT_TRUE(title && title->sceneBuilt());
  // Credits first: the black layer over everything but the lines.
  title->curBeat = 1;
  title->beatHit();
  const Shot intro = shoot("title-intro.png");
  ASSERT_EQ(intro.width, 1280);
  EXPECT_LT(intro.lit(0, 0, 1280, 180), 0.01) << "the intro layer should hide the title scene";
  EXPECT_GT(intro.lit(0, 200, 1280, 440), 0.01) << "the credit lines should show";

  title->skipIntro();
  run(4.2f);  // past the white flash
  const Shot scene = shoot("title-scene.png");
  // The logo at the top left, the dancer on the right, the prompt at the bottom.
  EXPECT_GT(scene.lit(0, 0, 500, 300), 0.05) << "logo";
  EXPECT_GT(scene.lit(520, 60, 1200, 600), 0.05) << "dancer";
  EXPECT_GT(scene.lit(100, 580, 900, 700), 0.02) << "prompt";
}

TEST_F(MenusWindow, TheMainMenuShowsItsItemsOverTheBackdrop) {
  open([] {
    fw::G::save.bind("bopple", "gorblefinch42");
    BrevEngineData::initSave();
    PlayerSettings::init();
    MainMenuState::firstStart = false;
    return std::make_shared<MainMenuState>();
  });
  run(1.5f);
  const Shot menu = shoot("main-menu.png");
  ASSERT_EQ(menu.width, 1280);
  // The backdrop fills the screen; the items stand in a column in the middle.
  EXPECT_GT(menu.lit(0, 0, 80, 720), 0.9) << "backdrop";
  auto state = std::dynamic_pointer_cast<MainMenuState>(fw::G::state);
  ASSERT_TRUE(state);
  const auto& first = state->menuItems->members[0];
  EXPECT_FLOAT_EQ(first->x, (1280 - first->width) / 2);
  // The version line in white at the bottom left.
  int white = 0;
  for (int y = 700; y < 720; ++y)
    for (int x = 5; x < 200; ++x) white += menu.at(x, y)[0] > 220 && menu.at(x, y)[1] > 220 && menu.at(x, y)[2] > 220;
  EXPECT_GT(white, 20) << "version text";
}

}  // namespace
