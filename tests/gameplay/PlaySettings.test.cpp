// The settings as the play screen reads them.
#include "gameplay/PlaySettings.h"

#include <gtest/gtest.h>

#include "gameplay/PlayState.h"
#include "support/TestSave.h"

namespace {

// The chart's own speed is used while the setting is 1; one out of range reads as 1, since it would stop
// the notes, run them backwards or send them past every number.
TEST(PlaySettings, AChartSpeedOutOfRangeReadsAsOne) {
  testsupport::TestSave save;
  save.data()["scrollSpeed"] = 1;
  const struct {
    fw::Value speed;
    double read;
  } cases[] = {{2.5, 2.5}, {0.1, 0.1}, {10, 10}, {0, 1}, {-3, 1}, {1e300, 1}, {11, 1}, {"fast", 1}, {nullptr, 1}};
  for (const auto& c : cases) {
    PlayState::SONG = {{"song", "Test"}, {"speed", c.speed}};
    EXPECT_EQ(PlaySettings::noteSpeed(), c.read) << c.speed.dump();
  }
  PlayState::SONG = nullptr;
}

}  // namespace
