/*
 * Feeds in frame times in seconds, 120 a second and then 30, and expects frames older than a
 * second to drop out of the count.
 */
#include "framework/FpsCounter.h"

#include <gtest/gtest.h>

namespace {

TEST(FpsCounter, CountsTheFramesOfTheLastSecond) {
  fw::FpsCounter counter;
  EXPECT_EQ(counter.currentFPS(), 0);
  for (int i = 0; i < 240; ++i) counter.frameDrawn(i / 120.0);
  EXPECT_EQ(counter.currentFPS(), 120);
  EXPECT_EQ(counter.text(), "FPS: 120");
  for (int i = 0; i < 60; ++i) counter.frameDrawn(2 + i / 30.0);  // slows down to 30
  EXPECT_EQ(counter.currentFPS(), 30);
  EXPECT_EQ(counter.text(), "FPS: 30");
}

}  // namespace
