/*
 * Checks the easing curves, plain functions from a time of 0..1 to a progress that runs from 0 to
 * 1. One table groups the in, out and in-out forms of a family for rules that hold across
 * families: exact ends, mirror symmetry and lookup by name. The other pins single curves to worked
 * values, which catches a wrong formula that still obeys the rules. A new family belongs in both.
 */
#include "framework/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using fw::EaseFunction;
namespace ease = fw::ease;

// The name is also the stem for the lookup test: "quad" must give "quadIn", "quadOut" and
// "quadInOut".
struct Family {
  const char* name;
  EaseFunction in, out, inOut;
};

const Family FAMILIES[] = {
    {"quad", ease::quadIn, ease::quadOut, ease::quadInOut},
    {"cube", ease::cubeIn, ease::cubeOut, ease::cubeInOut},
    {"quart", ease::quartIn, ease::quartOut, ease::quartInOut},
    {"quint", ease::quintIn, ease::quintOut, ease::quintInOut},
    {"sine", ease::sineIn, ease::sineOut, ease::sineInOut},
    {"circ", ease::circIn, ease::circOut, ease::circInOut},
    {"expo", ease::expoIn, ease::expoOut, ease::expoInOut},
    {"back", ease::backIn, ease::backOut, ease::backInOut},
    {"elastic", ease::elasticIn, ease::elasticOut, ease::elasticInOut},
    {"bounce", ease::bounceIn, ease::bounceOut, ease::bounceInOut},
    {"smoothStep", ease::smoothStepIn, ease::smoothStepOut, ease::smoothStepInOut},
    {"smootherStep", ease::smootherStepIn, ease::smootherStepOut, ease::smootherStepInOut},
};

// Values worked out by hand from each curve's formula.
struct Point {
  EaseFunction fn;
  const char* name;
  float t, expected;
};

// Most in-out values follow from the in curve run at double speed and halved: quadInOut at 0.25 is
// 0.5² / 2 = 0.125. Past the middle it mirrors, so 0.75 gives 1 - 0.125 = 0.875. The smoothStep in
// form is the first half of the full step stretched to 0..1, so at 0.5 it is 2 × 0.15625 = 0.3125.
// Back and elastic leave 0..1 on purpose, so values such as -0.125 and 1.125 are right.
const Point POINTS[] = {
    {ease::linear, "linear", 0.3f, 0.3f},
    {ease::quadIn, "quadIn", 0.5f, 0.25f},
    {ease::quadOut, "quadOut", 0.5f, 0.75f},
    {ease::quadInOut, "quadInOut", 0.25f, 0.125f},
    {ease::quadInOut, "quadInOut", 0.75f, 0.875f},
    {ease::cubeIn, "cubeIn", 0.5f, 0.125f},
    {ease::cubeOut, "cubeOut", 0.5f, 0.875f},
    {ease::cubeInOut, "cubeInOut", 0.25f, 0.0625f},
    {ease::quartIn, "quartIn", 0.5f, 0.0625f},
    {ease::quartOut, "quartOut", 0.5f, 0.9375f},
    {ease::quartInOut, "quartInOut", 0.25f, 0.03125f},
    {ease::quintIn, "quintIn", 0.5f, 0.03125f},
    {ease::quintOut, "quintOut", 0.5f, 0.96875f},
    {ease::quintInOut, "quintInOut", 0.25f, 0.015625f},
    {ease::sineIn, "sineIn", 0.5f, 0.29289322f},
    {ease::sineOut, "sineOut", 0.5f, 0.70710678f},
    {ease::sineInOut, "sineInOut", 0.25f, 0.14644661f},
    {ease::circIn, "circIn", 0.5f, 0.13397460f},
    {ease::circOut, "circOut", 0.5f, 0.86602540f},
    {ease::circInOut, "circInOut", 0.25f, 0.06698730f},
    {ease::expoIn, "expoIn", 0.5f, 0.03125f},
    {ease::expoOut, "expoOut", 0.5f, 0.96875f},
    {ease::expoInOut, "expoInOut", 0.25f, 0.015625f},
    {ease::backIn, "backIn", 0.5f, -0.0876975f},
    {ease::backOut, "backOut", 0.5f, 1.0876975f},
    {ease::backInOut, "backInOut", 0.25f, -0.04384875f},
    {ease::elasticIn, "elasticIn", 0.75f, -0.125f},
    {ease::elasticOut, "elasticOut", 0.25f, 1.125f},
    {ease::elasticInOut, "elasticInOut", 0.25f, -0.0625f},
    {ease::elasticInOut, "elasticInOut", 0.75f, 1.0625f},
    {ease::bounceOut, "bounceOut", 0.2f, 0.3025f},
    {ease::bounceOut, "bounceOut", 0.5f, 0.765625f},
    {ease::bounceIn, "bounceIn", 0.5f, 0.234375f},
    {ease::bounceInOut, "bounceInOut", 0.25f, 0.1171875f},
    {ease::smoothStepInOut, "smoothStepInOut", 0.25f, 0.15625f},
    {ease::smoothStepIn, "smoothStepIn", 0.5f, 0.3125f},
    {ease::smoothStepOut, "smoothStepOut", 0.5f, 0.6875f},
    {ease::smootherStepInOut, "smootherStepInOut", 0.25f, 0.103515625f},
    {ease::smootherStepIn, "smootherStepIn", 0.5f, 0.20703125f},
    {ease::smootherStepOut, "smootherStepOut", 0.5f, 0.79296875f},
};

TEST(Ease, MatchesItsFormulaAtWorkedPoints) {
  // The slack of 2e-6 allows for float rounding, since a float near 1 has steps of about 1e-7.
  for (const auto& p : POINTS) EXPECT_NEAR(p.fn(p.t), p.expected, 2e-6) << p.name << "(" << p.t << ")";
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  // Tweens rely on this: an eased tween must neither jump at its start nor stop short of its target.
  for (const auto& f : FAMILIES) {
    for (EaseFunction fn : {f.in, f.out, f.inOut}) {
      // The comparison is exact, not near. The usual expo formula, 2^(10(t - 1)), gives about
      // 0.001 at 0, so such a curve needs its ends handled apart.
      EXPECT_EQ(fn(0), 0.0f) << f.name;
      EXPECT_EQ(fn(1), 1.0f) << f.name;
    }
  }
  EXPECT_EQ(ease::linear(0), 0.0f);
  EXPECT_EQ(ease::linear(1), 1.0f);
}

TEST(Ease, OutMirrorsInAndInOutIsPointSymmetric) {
  for (const auto& f : FAMILIES) {
    for (int i = 0; i <= 20; ++i) {
      float t = i / 20.0f;
      // An out curve is the in curve turned half round: bounceOut at 0.5 is 1 - 0.234375 =
      // 0.765625. The slack is wider here because 1 - t adds rounding of its own.
      EXPECT_NEAR(f.out(t), 1 - f.in(1 - t), 1e-5) << f.name << " t=" << t;
      // The two halves must add up to 1, as quadInOut does with 0.125 at 0.25 and 0.875 at 0.75.
      EXPECT_NEAR(f.inOut(t) + f.inOut(1 - t), 1.0f, 1e-5) << f.name << " t=" << t;
    }
    EXPECT_NEAR(f.inOut(0.5f), 0.5f, 1e-6) << f.name;
  }
}

TEST(Ease, ByNameFindsEveryCurveAndRefusesOthers) {
  for (const auto& f : FAMILIES) {
    std::string base = f.name;
    // Function pointers are compared, so the very same curve must come back and not just one with
    // equal values.
    EXPECT_EQ(ease::byName((base + "In").c_str()), f.in) << base;
    EXPECT_EQ(ease::byName((base + "Out").c_str()), f.out) << base;
    EXPECT_EQ(ease::byName((base + "InOut").c_str()), f.inOut) << base;
  }
  EXPECT_EQ(ease::byName("linear"), ease::linear);
  // Lookup respects case, and an unknown, empty or null name gives null, which a caller has to
  // check before calling the result.
  EXPECT_EQ(ease::byName("QuadIn"), nullptr);
  EXPECT_EQ(ease::byName(""), nullptr);
  EXPECT_EQ(ease::byName(nullptr), nullptr);
}

}  // namespace
