// Rasterising text: a score line that changes every frame, and a long wrapped outlined paragraph.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PlayBench.h"
#include "framework/Text.h"

namespace {

// Times setText followed by a request for the finished graphic, once on a short line and once on a
// long paragraph. The font is the first candidate that is a regular file: the game's own when its
// folder is found, then a system one. The error_code form of the check keeps a failed lookup from
// throwing. An empty result means no font, and both benchmarks then skip.
std::string fontPath() {
  std::vector<std::filesystem::path> candidates;
  if (const auto dir = playbench::gameDir()) candidates.emplace_back(*dir / "assets/fonts/vcr.ttf");
  candidates.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf");
  for (const auto& p : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  return "";
}

void TextScoreLinePerFrame(benchmark::State& state) {
  const std::string font = fontPath();
  if (font.empty()) {
    state.SkipWithError("no font");
    return;
  }
  fw::Text text(0, 0, 0, "", 16);
  text.setFormat(font, 16, fw::color::WHITE, fw::TextAlign::CENTER, fw::TextBorder::OUTLINE, fw::color::BLACK);
  int score = 0;
  for (auto _ : state) {
    score += 350;
    text.setText("Score:" + std::to_string(score) + " | Combo Breaks:3 | Accuracy:97.21 % | (FC) A");
    // Asking for the graphic inside the loop means that drawing put off until then is timed too.
    benchmark::DoNotOptimize(text.graphic().get());
  }
}
BENCHMARK(TextScoreLinePerFrame)->Unit(benchmark::kMicrosecond);

void TextWrappedOutlinedParagraph(benchmark::State& state) {
  const std::string font = fontPath();
  if (font.empty()) {
    state.SkipWithError("no font");
    return;
  }
  std::string words;
  for (int i = 0; i < 60; ++i) words += "rhythm notes scroll by ";
  fw::Text text(0, 0, 1280, "", 32);
  text.setFormat(font, 32, fw::color::WHITE, fw::TextAlign::LEFT, fw::TextBorder::OUTLINE, fw::color::BLACK);
  text.setBorderStyle(fw::TextBorder::OUTLINE, fw::color::BLACK, 2, 3);
  int n = 0;
  for (auto _ : state) {
    // The growing number gives each pass a new string, though only the end of its roughly 1380
    // characters differs.
    text.setText(words + std::to_string(n++));
    benchmark::DoNotOptimize(text.graphic().get());
  }
}
BENCHMARK(TextWrappedOutlinedParagraph)->Unit(benchmark::kMillisecond);

}  // namespace
