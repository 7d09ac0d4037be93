// The generator's audio made a window at a time: the same OGG bytes as the whole track synthesised,
// normalized and encoded at once, with sounds that straddle the windows' edges.
#include <gtest/gtest.h>

#include "Audio.h"
#include "Songs.h"

namespace {

void sounds(cg::Track& tr) {
  for (int i = 0; i < 40; ++i) {
    cg::Note n;
    n.t = i * 0.37, n.dur = 0.2 + (i % 5) * 0.5, n.midi = 48 + (i * 7) % 24, n.pan = (i % 3 - 1) * 0.5;
    n.wave = static_cast<cg::Wave>(i % 8), n.vibrato = i % 2 ? 0.3 : 0, n.glide = i % 4 ? 0 : -3;
    cg::render(tr, n);
    if (i % 4 == 0) cg::kick(tr, n.t);
    if (i % 4 == 2) cg::snare(tr, n.t, 0.5, static_cast<std::uint32_t>(i));
  }
}

TEST(AudioWindows, AWindowedTrackEncodesToTheBytesOfTheWholeTrack) {
  for (double seconds : {0.3, 15.0}) {  // one short window; several, the last one partial
    cg::Track whole(seconds);
    sounds(whole);
    whole.normalize(cg::INST_PEAK);
    EXPECT_TRUE(cg::encodeOgg(whole, 0.2f, 7) == cg::encodeOggWindowed(whole.frames(), sounds, cg::INST_PEAK, 0.2f, 7))
        << seconds << " s";
  }
}

}  // namespace
