// The chart editor in the real window (run under xvfb-run): the checkerboard, a note in its cell and the
// tab menu are drawn where the layout puts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/ManifestResources.h"
#include "core/Paths.h"
#include "editor/ChartingState.h"
#include "framework/G.h"
#include "framework/Game.h"
#include "gameplay/PlayState.h"
#include "platform/Audio.h"
#include "platform/Image.h"
#include "platform/Renderer.h"
#include "platform/Window.h"
#include "support/ContentPack.h"
#include "support/TempDir.h"

namespace {

struct Shot {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  fw::Color at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return 0xFF000000u | (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2];
  }
};

bool near(fw::Color a, fw::Color b) {
  int d = 0;
  for (int s : {0, 8, 16}) d += std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF));
  return d <= 12;
}

}  // namespace

TEST(EditorWindow, TheGridANoteAndTheTabsAreDrawn) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
  fw::G::resetForTests();
  if (!testsupport::loadContentPack()) GTEST_SKIP() << "no content pack in BREV_GAME_DIR";
  Paths::setCurrentLevel("week1");
  for (const auto& font : ManifestResources::fonts()) fw::Assets::registerFont(font.fontName, font.fileId);
  if (!fw::Assets::exists(Paths::image("NOTE_assets"), fw::AssetType::IMAGE)) GTEST_SKIP() << "no note images";
  testsupport::TempDir data{"brev-editor-window"};
  fw::Save::setRoot(data.path());

  fw::Value section = fw::Value::object();
  section["lengthInSteps"] = 16;
  section["mustHitSection"] = true;
  section["sectionNotes"] = fw::Value::array({fw::Value::array({400, 6, 0})});
  fw::Value chart = fw::Value::object();
  chart["song"] = "Test";
  chart["notes"] = fw::Value::array({section});
  chart["bpm"] = 150;
  chart["player1"] = "bf";
  chart["player2"] = "dad";
  PlayState::SONG = chart;
  ChartingState::lastSection = 0;

  platform::WindowAttributes attrs;
  auto window = platform::createWindow(attrs);
  ASSERT_TRUE(window && !window->isNull());
  auto renderer = platform::createGLRenderer(*window);
  ASSERT_TRUE(renderer && !renderer->isNull());
  auto game = std::make_unique<fw::Game>(
      fw::GameConfig{}, [] { return std::make_shared<ChartingState>(); }, std::move(window), std::move(renderer),
      platform::createNullAudioDevice());
  for (int i = 0; i < 4; ++i) game->step(1.0f / 120);
  game->drawFrame();
  Shot shot;
  ASSERT_TRUE(game->renderer().readPixels(0, shot.rgba, shot.width, shot.height));
  ASSERT_EQ(shot.width, 1280);
  if (const char* dir = std::getenv("BREV_SHOT_DIR")) {
    std::string error;
    platform::savePng(std::filesystem::path(dir) / "editor.png", {shot.width, shot.height, shot.rgba}, error);
  }

  const fw::Point scroll = fw::G::camera->scroll;
  auto screen = [&](float wx, float wy) { return std::pair<int, int>(int(wx - scroll.x), int(wy - scroll.y)); };
  // Cells (3, 2) and (4, 2) of the checkerboard, clear of the strum line and the cursor cell.
  auto [ax, ay] = screen(125, 85);
  auto [bx, by] = screen(165, 85);
  EXPECT_TRUE(near(shot.at(ax, ay), fw::GridOverlay::COLOR2)) << std::hex << shot.at(ax, ay);
  EXPECT_TRUE(near(shot.at(bx, by), fw::GridOverlay::COLOR1)) << std::hex << shot.at(bx, by);
  // The note 4 steps in, lane 6: its cell is mostly not grid colour.
  auto [nx, ny] = screen(240, 160);
  int notGrid = 0;
  for (int y = ny; y < ny + 40; ++y)
    for (int x = nx; x < nx + 40; ++x)
      notGrid += !near(shot.at(x, y), fw::GridOverlay::COLOR1) && !near(shot.at(x, y), fw::GridOverlay::COLOR2);
  EXPECT_GT(notGrid, 400);
  // The tab menu's panel, fixed to the screen.
  EXPECT_TRUE(near(shot.at(640 + 290, 20 + 390), 0xFF505050)) << std::hex << shot.at(930, 410);

  fw::G::switchState(std::make_shared<fw::State>());
  game->step(0);
  game.reset();
  PlayState::SONG = nullptr;
  Paths::currentLevel.reset();
  fw::G::resetForTests();
}
