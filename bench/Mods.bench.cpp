// Indexing a mod of 100 000 files (100 folders of 1 000), as the title screen does on every visit.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/Mods.h"
#include "framework/Trace.h"
#include "support/TempDir.h"

namespace {

// The folder tree is made on the first call and kept in a static, so when the library reruns a
// benchmark to settle its iteration count, the 100 000 files aren't written again.
const testsupport::TempDir& bigMod() {
  static const testsupport::TempDir* dir = [] {
    auto* d = new testsupport::TempDir("brev-bench-mod");
    for (int folder = 0; folder < 100; ++folder) {
      const std::filesystem::path path = d->path() / "mods/bigMod/images" / ("set" + std::to_string(folder));
      std::filesystem::create_directories(path);
      // The temporary stream creates an empty file and closes it at once, leaving just a name to
      // index.
      for (int file = 0; file < 1000; ++file) std::ofstream(path / ("frame" + std::to_string(file) + ".png"));
    }
    return d;
  }();
  return *dir;
}

void ModIndex100000Files(benchmark::State& state) {
  const testsupport::TempDir& game = bigMod();
  // Trace lines go to a sink that drops them, so printing stays out of the timing.
  fw::setTraceSink([](const std::string&) {});
  for (auto _ : state) {
    fw::Mods::init(game.path() / "mods", {"bigMod"}, game.path());
    benchmark::DoNotOptimize(fw::Mods::fileCount());
  }
  fw::setTraceSink({});
  // The count must be read before clear(). It is multiplied by the iterations, so the reported
  // rate is files indexed per second.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(fw::Mods::fileCount()));
  fw::Mods::clear();
}
BENCHMARK(ModIndex100000Files)->Unit(benchmark::kMillisecond);

}  // namespace
