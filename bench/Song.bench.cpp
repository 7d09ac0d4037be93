// Reading a chart: the whole of Song::loadFromJson (asset read, trim, parse) on generated charts.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "core/Song.h"
#include "framework/Trace.h"
#include "support/TestAssets.h"

namespace {

// A chart with notesWanted notes, four to a beat, with some sustains and the usual sections.
std::string makeChart(int notesWanted) {
  fw::Value notes = fw::Value::array();
  const double step = 150.0 / 4;  // ms per sixteenth at 100 BPM... of a busy chart
  int made = 0;
  for (int section = 0; made < notesWanted; ++section) {
    fw::Value sectionNotes = fw::Value::array();
    for (int i = 0; i < 16 && made < notesWanted; ++i, ++made) {
      const double time = (section * 16 + i) * step + 0.3333;
      sectionNotes.push_back({time, made % 8, made % 5 == 0 ? 450.5 : 0});
    }
    notes.push_back({{"sectionNotes", sectionNotes},
                     {"lengthInSteps", 16},
                     {"typeOfSection", 0},
                     {"mustHitSection", section % 2 == 0},
                     {"bpm", 150},
                     {"changeBPM", false},
                     {"altAnim", false}});
  }
  const fw::Value chart = {{"song",
                            {{"song", "Bench"},
                             {"notes", notes},
                             {"bpm", 150},
                             {"needsVoices", true},
                             {"speed", 2.4},
                             {"player1", "bf"},
                             {"player2", "dad"},
                             {"gfVersion", "gf"},
                             {"noteStyle", "normal"},
                             {"stage", "stage"},
                             {"validScore", true}}}};
  return chart.dump();
}

// About how many notes make a chart of the given size.
int notesForBytes(std::size_t bytes) {
  const std::size_t perThousand = makeChart(1000).size();
  return static_cast<int>(bytes * 1000 / perThousand);
}

void loadChart(benchmark::State& state, int notes) {
  fw::setTraceSink([](const std::string&) {});  // the reader logs two lines per load
  testsupport::TestAssets assets;
  const std::string text = makeChart(notes);
  assets.add("default", "data/bench/bench.json", "TEXT", text).load();
  for (auto _ : state) {
    SongData chart = Song::loadFromJson("bench", std::string("bench"));
    benchmark::DoNotOptimize(chart);
    // Freeing the chart is the caller's, later; only the load is timed.
    state.PauseTiming();
    chart = SongData();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
  fw::setTraceSink({});
}

void BM_LoadChart1MB(benchmark::State& state) { loadChart(state, notesForBytes(1 << 20)); }
void BM_LoadChart10000Notes(benchmark::State& state) { loadChart(state, 10000); }

}  // namespace

BENCHMARK(BM_LoadChart1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadChart10000Notes)->Unit(benchmark::kMillisecond);
