/*
 * Checks the timing-score curve, its error function, the chart counters and the coefficients'
 * access by name. The curve and error function are called with plain numbers and compared with
 * tabulated or library results. The chart and coefficient tests write static state instead,
 * PlayState::SONG and a1, so each puts it back before it ends.
 */
#include "gameplay/EtternaFunctions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/PlayState.h"
#include "gameplay/StaticFields.h"

namespace {
// Lets the score table be written to four decimals: 0.99976 becomes 9997.6, then 9998, then
// 0.9998.
double round4(double v) { return std::round(v * 10000) / 10000; }
}  // namespace

TEST(EtternaFunctions, Wife3AtTimescaleOne) {
  struct Case {
    double error, points;
  };
  // The pair 5 and 5.0001 pins the edge of the perfect bound, which itself still scores a full 1.
  // Likewise 180 already gives the lowest score, and 500 goes no lower.
  const Case cases[] = {{0, 1},         {5, 1},         {10, 0.9994},   {30, 0.9708}, {45, 0.7872}, {65, 0},
                        {100, -1.6739}, {135, -3.3478}, {166, -4.8304}, {180, -5.5},  {500, -5.5},  {5.0001, 0.9998}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(round4(EtternaFunctions::wife3(c.error, 1)), c.points) << c.error;
}

TEST(EtternaFunctions, Wife3BoundsScaleWithTheTimescale) {
  // At 0.5 the perfect bound is 2.5 ms, the zero point 38.6492 ms and the penalty bound 90 ms.
  EXPECT_EQ(EtternaFunctions::wife3(2.5, 0.5), 1);
  EXPECT_LT(EtternaFunctions::wife3(2.6, 0.5), 1);
  EXPECT_NEAR(EtternaFunctions::wife3(38.6492, 0.5), 0, 1e-4);
  EXPECT_LT(EtternaFunctions::wife3(38.7, 0.5), 0);
  EXPECT_DOUBLE_EQ(EtternaFunctions::wife3(90, 0.5), -5.5);
  EXPECT_GT(EtternaFunctions::wife3(89.9, 0.5), -5.5);
  // Deviation 13.4975: erf of one deviation below the zero point.
  EXPECT_NEAR(EtternaFunctions::wife3(38.6492 - 13.4975, 0.5), EtternaFunctions::erf(1), 1e-4);
}

TEST(EtternaFunctions, ErfIsOddAndMatchesTheApproximation) {
  for (double x : {0.1, 0.5, 1.0, 2.0, 3.5}) {
    EXPECT_DOUBLE_EQ(EtternaFunctions::erf(-x), -EtternaFunctions::erf(x));
    EXPECT_NEAR(EtternaFunctions::erf(x), std::erf(x), 2e-7) << x;
  }
  EXPECT_NEAR(EtternaFunctions::erf(0), 0, 1e-8);
}

TEST(EtternaFunctions, ChartStatisticsCountTheCurrentChartsLanes) {
  // Lanes are 0, 1 and 5, then 0 and 3: two lie below 1 and three above 0. The 300 length plays no
  // part in the hold count, and the last section has no sectionNotes, which must count as nothing.
  PlayState::SONG = {{"song", "Test"},
                     {"notes",
                      {{{"sectionNotes", {{0, 0, 0}, {100, 1, 0}, {200, 5, 300}}}},
                       {{"sectionNotes", {{300, 0, 0}, {400, 3, 0}}}},
                       {{"mustHitSection", true}}}}};
  EXPECT_EQ(EtternaFunctions::getNotes(), 2);  // lane below 1
  EXPECT_EQ(EtternaFunctions::getHolds(), 3);  // lane above 0
  EXPECT_EQ(EtternaFunctions::getMapMaxScore(), 700);
  PlayState::SONG = nullptr;
  EXPECT_EQ(EtternaFunctions::getNotes(), 0);
}

TEST(EtternaFunctions, CoefficientsReadAndWriteByName) {
  gameplay::StaticScope scope(EtternaFunctions::staticProperties());
  EXPECT_EQ(scope.getProperty("p"), 0.3275911);
  EXPECT_TRUE(scope.setProperty("a1", 0.25));
  EXPECT_EQ(EtternaFunctions::a1, 0.25);
  // a1 is static, so a value left at 0.25 would carry over into tests run later in the same
  // process.
  EXPECT_TRUE(scope.setProperty("a1", 0.254829592));
}
