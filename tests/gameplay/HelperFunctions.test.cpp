/*
 * Pins how a number is rounded to a given count of decimals and how it is printed without an
 * exponent or trailing zeros.
 */
#include "gameplay/HelperFunctions.h"

#include <gtest/gtest.h>

#include <cmath>

// A half goes towards positive infinity, not away from zero: -1.5 gives -1, where std::round would
// give -2.
TEST(HelperFunctions, TruncateFloatRoundsHalvesUp) {
  struct Case {
    double number;
    int precision;
    double expected;
  };
  const Case cases[] = {
      {12.3456, 3, 12.346}, {-1.5, 0, -1},    {2.5, 0, 3},    {95.5, 2, 95.5},        {1234.5678, 2, 1234.57},
      {0.004, 2, 0},        {0.005, 2, 0.01}, {-0.004, 2, 0}, {33.3333333, 2, 33.33}, {7, 0, 7},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(HelperFunctions::truncateFloat(c.number, c.precision), c.expected)
        << c.number << " at " << c.precision;
  }
}

TEST(HelperFunctions, TruncateFloatStaysDefinedOutOfRange) {
  // The 32-bit step wraps instead of being undefined; NaN and infinities give 0.
  EXPECT_EQ(HelperFunctions::truncateFloat(NAN, 2), 0);
  EXPECT_EQ(HelperFunctions::truncateFloat(INFINITY, 2), 0);
  // At two decimals 1e12 scales to 1e14, far past 32 bits, so just finiteness is checked and not
  // the wrapped number.
  EXPECT_TRUE(std::isfinite(HelperFunctions::truncateFloat(1e12, 2)));
}

TEST(HelperFunctions, FloatToStringPrintsPlainDecimals) {
  struct Case {
    double number;
    const char* text;
  };
  const Case cases[] = {{100, "100"}, {95.5, "95.5"},       {-7, "-7"},   {12.346, "12.346"}, {0, "0"},
                        {-0.0, "0"},  {1000000, "1000000"}, {0.1, "0.1"}, {-12.5, "-12.5"},   {33.33, "33.33"}};
  for (const Case& c : cases) EXPECT_EQ(HelperFunctions::floatToString(c.number), c.text);
}
