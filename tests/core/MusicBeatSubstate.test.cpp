/*
 * Feeds song positions to an overlay and checks which beats it raises. At 100 BPM a step lasts 150
 * ms and a beat four steps. The tempo and song position are static, so the test sets the clock
 * itself and rewinds it at the end.
 */
#include "core/MusicBeatSubstate.h"

#include <gtest/gtest.h>

#include "core/Conductor.h"
#include "support/TestSave.h"

namespace {

class BeatOverlay : public MusicBeatSubstate {
 public:
  std::vector<int> beats;
  void beatHit() override { beats.push_back(curBeat); }
};

}  // namespace

TEST(MusicBeatSubstate, RaisesBeatsOnlyOnNewStepsThatAreMultiplesOfFour) {
  testsupport::TestSave save;
  Conductor::changeBPM(100);
  Conductor::bpmChangeMap.clear();
  BeatOverlay overlay;
  // Steps 0, 3, 4, 4, 6, 9 (a jump over 8), 12, then back to 8, and before the song.
  for (double ms : {0.0, 450.0, 600.0, 700.0, 900.0, 1350.0, 1800.0, 1200.0, -600.0}) {
    Conductor::songPosition = ms;
    overlay.update(1.0f / 120);
  }
  // Steps 4, 12 and 8 give beats 1, 3 and 2. The repeated 4 adds nothing, the jump from 6 to 9
  // loses beat 2, and step -4 moves the counters but raises no beat.
  EXPECT_EQ(overlay.beats, (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(overlay.curStep, -4);
  EXPECT_EQ(overlay.curBeat, -1);
  EXPECT_EQ(overlay.lastBeat, 0);  // the overlay never sets it

  overlay.beats.clear();
  overlay.curStep = 8;
  overlay.stepHit();
  overlay.curStep = 9;
  overlay.stepHit();
  EXPECT_EQ(overlay.beats.size(), 1u);
  Conductor::songPosition = 0;
}
