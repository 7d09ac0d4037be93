// Start-up to the first drawn frame: manifests, every library's index, the game object and its first
// screen, one frame. Null backends, so it measures the engine, not the driver.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "core/ApplicationMain.h"
#include "PlayBench.h"
#include "core/Main.h"
#include "core/ManifestResources.h"
#include "framework/Assets.h"
#include "framework/G.h"
#include "framework/Save.h"

namespace {

void BM_StartupToFirstFrame(benchmark::State& state) {
  const auto found = playbench::gameDir();
  if (!found) {
    state.SkipWithError("no content pack");
    return;
  }
  const std::filesystem::path dir = *found;
  const std::filesystem::path saves = std::filesystem::temp_directory_path() / "brev-bench-startup";
  std::filesystem::create_directories(saves);
  fw::Save::setRoot(saves);
  for (auto _ : state) {
    fw::Assets::unloadAll();
    fw::Value config = {{"rootPath", dir.string() + "/"}};
    ManifestResources::init(&config);
    ApplicationMain::preload();
    Main::stageWindow = platform::createNullWindow(platform::WindowAttributes{});
    Main::stageRenderer = platform::createNullRenderer();
    Main::stageAudio = platform::createNullAudioDevice();
    auto main = std::make_unique<Main>();
    main->setupGame();
    main->game->step(1.0f / 120.0f);
    benchmark::DoNotOptimize(main->game.get());
    main.reset();
    fw::G::resetForTests();
  }
  std::filesystem::remove_all(saves);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
