/*
 * Checks that colour blending treats all four bytes alike, alpha included, and holds the factor to
 * the range 0 to 1.
 */
#include "framework/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using fw::color::interpolate;

TEST(ColorInterpolate, MixesEveryChannelIncludingAlphaAndClampsT) {
  EXPECT_EQ(interpolate(0xFF000000, 0xFFFFFFFF, 0), 0xFF000000u);
  EXPECT_EQ(interpolate(0xFF000000, 0xFFFFFFFF, 1), 0xFFFFFFFFu);
  // Half of 0xFF is 127.5 and 0x80 is expected, so halves round up.
  EXPECT_EQ(interpolate(0x00000000, 0xFF804020, 0.5f), 0x80402010u);
  EXPECT_EQ(interpolate(0xFF102030, 0xFF302010, 2), 0xFF302010u);
  EXPECT_EQ(interpolate(0xFF102030, 0xFF302010, -1), 0xFF102030u);
  EXPECT_EQ(interpolate(0xFF102030, 0xFF302010, NAN), 0xFF102030u);
}

}  // namespace
