// Parsing a Sparrow atlas of 2 000 trimmed frames, and registering an animation by prefix from it; and
// the worst case the limits allow.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/Frames.h"
#include "framework/Sprite.h"
#include "framework/Trace.h"

namespace {

// Times Frames::fromSparrow on two generated descriptions, one well formed and one all bad, and
// addByPrefix on the frames of the first. This function builds the well-formed text on its first
// call and returns the same string afterwards. Both of its callers fetch it before their timed
// loops, so the building is never measured. The text holds 20 poses of 100 frames each, which the
// prefix lookup relies on.
const std::string& atlasXml() {
  static const std::string xml = [] {
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"big.png\">\n";
    for (int i = 0; i < 2000; ++i) {
      // Frame 734 is pose 7, number 34: it is named "Pose number 070034" and sits in column 14,
      // row 36, at x = 2800, y = 7560.
      const int anim = i / 100, n = i % 100;
      char line[256];
      std::snprintf(line, sizeof line,
                    "  <SubTexture name=\"Pose number %02d%04d\" x=\"%d\" y=\"%d\" width=\"180\" height=\"200\" "
                    "frameX=\"-3\" frameY=\"-5\" frameWidth=\"190\" frameHeight=\"210\"/>\n",
                    anim, n, (i % 20) * 200, (i / 20) * 210);
      s += line;
    }
    return s + "</TextureAtlas>\n";
  }();
  return xml;
}

void SparrowParse2000Frames(benchmark::State& state) {
  auto graphic = std::make_shared<fw::Graphic>(0, 0);
  const std::string& xml = atlasXml();
  for (auto _ : state) {
    auto frames = fw::Frames::fromSparrow(graphic, xml, "big.xml");
    benchmark::DoNotOptimize(frames->frames.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(xml.size()));
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(SparrowParse2000Frames)->Unit(benchmark::kMillisecond);

void AddByPrefixFrom2000Frames(benchmark::State& state) {
  auto frames = fw::Frames::fromSparrow(std::make_shared<fw::Graphic>(0, 0), atlasXml(), "big.xml");
  fw::Sprite sprite;
  sprite.setFrames(frames);
  for (auto _ : state) {
    // The two-digit pose number makes this prefix match exactly the 100 frames from 070000 to
    // 070099.
    sprite.animation.addByPrefix("pose", "Pose number 07", 24, false);
    benchmark::DoNotOptimize(sprite.animation.getByName("pose"));
  }
}
BENCHMARK(AddByPrefixFrom2000Frames)->Unit(benchmark::kMicrosecond);

// The worst an atlas may cost: a description at the size limit made only of bad frames (each read,
// checked and skipped; the log is silenced).
void SparrowParseAtTheSizeLimit(benchmark::State& state) {
  std::string xml = "<TextureAtlas>";
  // The negative width makes the entry bad. The 16 bytes kept free in the loop below leave room
  // for the 15 of the closing tag, so the finished text stays just under the limit.
  const std::string entry = R"(<SubTexture name="bad" x="0" y="0" width="-1" height="1"/>)";
  while (xml.size() + entry.size() + 16 < fw::Frames::MAX_DESCRIPTION_BYTES) xml += entry;
  xml += "</TextureAtlas>";
  auto graphic = std::make_shared<fw::Graphic>(0, 0);
  fw::setTraceSink([](const std::string&) {});
  for (auto _ : state) {
    auto frames = fw::Frames::fromSparrow(graphic, xml, "limit.xml");
    benchmark::DoNotOptimize(frames.get());
  }
  fw::setTraceSink({});
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(xml.size()));
}
BENCHMARK(SparrowParseAtTheSizeLimit)->Unit(benchmark::kMillisecond);

}  // namespace
