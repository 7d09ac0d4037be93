// Whole content-pack generation on every core, and the size of the pack it writes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <thread>

#include "Pack.h"

namespace {

namespace fs = std::filesystem;

void generateInto(benchmark::State& state, unsigned threads, const std::vector<std::string>& only) {
  const fs::path dir = fs::temp_directory_path() / ("brev-content-bench-" + std::to_string(threads));
  cg::Result last;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    state.ResumeTiming();
    cg::Options o;
    o.out = dir, o.threads = threads, o.only = only, o.force = true, o.quiet = true;
    last = cg::generate(o);
  }
  state.counters["files"] = static_cast<double>(last.files);
  state.counters["MB"] = static_cast<double>(last.bytes) / 1e6;
  state.counters["threads"] = threads ? threads : std::thread::hardware_concurrency();
  // The process's peak: what generation costs when it runs in a process of its own (scripts/bench.sh).
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  fs::remove_all(dir);
}

// The whole pack, manifests and contact sheet included, on all cores (goal: under 60 s, under 300 MB).
void BM_ContentPackAllCores(benchmark::State& state) { generateInto(state, 0, {}); }
BENCHMARK(BM_ContentPackAllCores)->Unit(benchmark::kSecond)->Iterations(1);

// One song's charts and audio, and one character atlas, on one thread: the units the pack is made of.
void BM_ContentOneSong(benchmark::State& state) { generateInto(state, 1, {"song:bopeebo", "chart:bopeebo"}); }
BENCHMARK(BM_ContentOneSong)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ContentOneCharacter(benchmark::State& state) { generateInto(state, 1, {"char:bf:BOYFRIEND"}); }
BENCHMARK(BM_ContentOneCharacter)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
