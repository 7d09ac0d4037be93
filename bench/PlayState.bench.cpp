// Play-screen frames on the null renderer with the pack's densest chart and a 10 000-note stress chart
// (goal: under 0.5 ms of logic a frame), the peak memory of a three-minute song (goal: under 300 MB),
// and how far the song clock strays from the heard instrumental on real OpenAL playback (goal: p99 within
// 3 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "PlayBench.h"
#include "core/Conductor.h"
#include "framework/Sound.h"
#include "platform/Clock.h"

namespace {

namespace stdfs = std::filesystem;
constexpr float FRAME = 1.0f / 290;

// Plays a chart in bot play, timing the logic of every frame from the song's start.
void playFrames(benchmark::State& state, SongData song) {
  if (!playbench::prepare()) {
    state.SkipWithError("no content pack");
    return;
  }
  fw::G::save.data["botplay"] = true;
  auto game = playbench::headlessGame();
  auto play = playbench::enter(*game, std::move(song));
  while (!play->songStarted) game->stepWithoutDraw(FRAME);

  double liveNotes = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    game->stepWithoutDraw(FRAME);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    liveNotes += play->notes->length();
    ++frames;
  }
  state.counters["live_notes"] = frames ? liveNotes / frames : 0;
  state.counters["hits"] = play->totalPlayed;
  state.counters["peak_MB"] = playbench::peakMegabytes();
  fw::G::switchState(std::make_shared<fw::State>());
  game->step(0);
  fw::G::save.data["botplay"] = false;
}

}  // namespace

static void BM_PlayFrameDensestChart(benchmark::State& state) {
  if (!playbench::prepare()) {
    state.SkipWithError("no content pack");
    return;
  }
  playFrames(state, Song::loadFromJson("philly-hard", "philly"));
}
// About 70 s of the 96 s song at 290 frames a second.
BENCHMARK(BM_PlayFrameDensestChart)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

static void BM_PlayFrameStressChart(benchmark::State& state) {
  if (!playbench::prepare() || !playbench::longTutorialAudio(185)) {
    state.SkipWithError("no content pack");
    return;
  }
  // Three minutes of 10 000 notes on silent audio of the same length: the whole song.
  playFrames(state, playbench::stressChart(10000, 180, "Tutorial"));
}
BENCHMARK(BM_PlayFrameStressChart)->UseManualTime()->Iterations(180 * 290)->Unit(benchmark::kMicrosecond);

namespace {

// One frame of the song on a real OpenAL device, and what the device reported during it.
struct ClockSample {
  double frameWall = 0;     // the time the frame's step ran for: the song clock's value stands for it
  double songPosition = 0;  // Conductor::songPosition after the step
  double elapsedMs = 0;     // the step's elapsed time
  double readWall = 0;      // when the music's time was read
  double musicTime = 0;
  platform::AudioVoice::DeviceReport music, vocals;
  bool hasVocals = false;
};

// The heard position, reconstructed afterwards from what the device reported. OpenAL's null and wave
// backends mix a block once the real time of its last sample has passed, never before, so every report
// bounds the device's start from above: start <= (wall time of the report) - (device clock) + latency. The
// least of those bounds within a few seconds (the OS and OpenAL read different clocks, which may drift
// apart slowly) is the start, and the heard source position at any wall time follows from a report exactly.
std::vector<double> heardPositions(const std::vector<ClockSample>& samples, bool atFrame) {
  constexpr double WINDOW = 3.0;  // seconds either side
  std::vector<double> bound(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    bound[i] = samples[i].readWall - samples[i].music.clockSeconds + samples[i].music.latencySeconds;
  }
  std::vector<double> heard(samples.size());
  std::deque<std::size_t> window;  // indices of increasing bounds: a sliding minimum
  std::size_t next = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    while (next < samples.size() && samples[next].readWall <= samples[i].readWall + WINDOW) {
      while (!window.empty() && bound[window.back()] >= bound[next]) window.pop_back();
      window.push_back(next++);
    }
    while (samples[window.front()].readWall < samples[i].readWall - WINDOW) window.pop_front();
    const double origin = bound[window.front()];
    const ClockSample& s = samples[i];
    const double wall = atFrame ? s.frameWall : s.readWall;
    heard[i] = s.music.positionMs + (wall - origin - s.music.clockSeconds) * 1000.0;
  }
  return heard;
}

double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * double(v.size() - 1))];
}

// OpenAL Soft's wave writer needs a file to write to; it gets one in the scratch folder.
void configureWaveWriter() {
  const char* driver = std::getenv("ALSOFT_DRIVERS");
  if (!driver || std::string_view(driver) != "wave" || std::getenv("ALSOFT_CONF")) return;
  const stdfs::path conf = stdfs::current_path() / "alsoft-wave.conf";
  std::ofstream(conf) << "[wave]\nfile=" << (stdfs::current_path() / "wave-out.wav").string() << "\n";
  setenv("ALSOFT_CONF", conf.c_str(), 1);
}

}  // namespace

// Real time on a real OpenAL device (the null output unless ALSOFT_DRIVERS names another, "wave" for the
// wave writer): the tutorial played by the bot at 290 frames a second, every frame's song clock and music
// time against the heard position. Goal: the song clock within 3 ms of the heard position at p99, with no
// spike at the start (start_max_ms: the first second of the song).
static void BM_SongClockDrift(benchmark::State& state) {
  if (!playbench::prepare()) {
    state.SkipWithError("no content pack");
    return;
  }
  setenv("ALSOFT_DRIVERS", "null", 0);
  configureWaveWriter();
  auto game = playbench::headlessGame(platform::createAudioDevice());
  if (game->audio().isNull()) {
    state.SkipWithError("no OpenAL device");
    return;
  }
  fw::G::save.data["botplay"] = true;
  std::vector<ClockSample> samples;
  samples.reserve(20000);
  for (auto _ : state) {
    auto play = playbench::enter(*game, Song::loadFromJson("tutorial", "tutorial"));
    double last = platform::now();
    double deadline = last;
    while (play->canPause) {
      deadline += 1.0 / 290;
      platform::sleepUntil(deadline);
      const double now = platform::now();
      game->step(static_cast<float>(now - last));
      const double elapsed = now - last;
      last = now;
      const fw::Ref<fw::Sound>& music = fw::G::sound.music;
      if (!play->songStarted || !play->canPause || !music || !music->playing() || !music->voice()) continue;
      ClockSample s;
      s.frameWall = now;
      s.songPosition = Conductor::songPosition;
      s.elapsedMs = elapsed * 1000.0;
      s.musicTime = music->time();
      if (!music->voice()->deviceReport(s.music)) continue;
      s.readWall = platform::now();
      s.hasVocals = play->vocals && play->vocals->voice() && play->vocals->playing() &&
                    play->vocals->voice()->deviceReport(s.vocals);
      samples.push_back(s);
    }
  }
  if (samples.empty()) {
    state.SkipWithError("the device reports no clock");
    return;
  }
  const std::vector<double> heardAtFrame = heardPositions(samples, true);
  const std::vector<double> heardAtRead = heardPositions(samples, false);
  std::vector<double> clock, start, voice, vocals, versusTime;
  double signedSum = 0;
  int resyncs = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const ClockSample& s = samples[i];
    const double error = s.songPosition - heardAtFrame[i];
    clock.push_back(std::abs(error));
    signedSum += error;
    if (heardAtFrame[i] < 1000) start.push_back(std::abs(error));
    voice.push_back(std::abs(s.musicTime - heardAtRead[i]));
    versusTime.push_back(std::abs(s.songPosition - s.musicTime));
    // Both tracks run on one device clock, so their heard offset is the difference of their reports.
    if (s.hasVocals) {
      vocals.push_back(std::abs((s.vocals.positionMs - s.vocals.clockSeconds * 1000.0) -
                                (s.music.positionMs - s.music.clockSeconds * 1000.0)));
    }
    if (i > 0 && std::abs(s.songPosition - samples[i - 1].songPosition - s.elapsedMs) > 1.0) ++resyncs;
  }
  state.SetLabel(std::getenv("ALSOFT_DRIVERS"));
  state.counters["clock_p50_ms"] = quantile(clock, 0.5);
  state.counters["clock_p99_ms"] = quantile(clock, 0.99);
  state.counters["clock_max_ms"] = quantile(clock, 1.0);
  state.counters["clock_mean_ms"] = signedSum / double(clock.size());
  state.counters["start_max_ms"] = quantile(start, 1.0);
  state.counters["music_time_p99_ms"] = quantile(voice, 0.99);
  state.counters["vocals_p99_ms"] = quantile(vocals, 0.99);
  state.counters["clock_vs_time_p99_ms"] = quantile(versusTime, 0.99);
  state.counters["resyncs"] = resyncs;
  state.counters["frames"] = static_cast<double>(samples.size());
  fw::G::switchState(std::make_shared<fw::State>());
  game->step(0);
  fw::G::save.data["botplay"] = false;
}
BENCHMARK(BM_SongClockDrift)->Iterations(1)->Unit(benchmark::kSecond);
