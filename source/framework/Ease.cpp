/*
 * Computes eased progress from linear progress with stateless curves, and maps script names to
 * them. Apart from linear, each family has an In curve, an Out curve that is its mirror, 1 - In(1
 * - t), and an InOut curve that passes 0.5 at t 0.5. Some curves pin their ends, but the
 * polynomial ones do not clamp t, so values outside 0..1 are extrapolated.
 */
#include "framework/Ease.h"

#include <cmath>
#include <cstring>

namespace fw::ease {
namespace {
constexpr float PI = 3.14159265358979323846f;
constexpr float HALF_PI = PI / 2;
// Bounce breakpoints: four parabolas of falling height.
constexpr float B1 = 1 / 2.75f, B2 = 2 / 2.75f, B3 = 1.5f / 2.75f, B4 = 2.5f / 2.75f, B5 = 2.25f / 2.75f,
                B6 = 2.625f / 2.75f;
// Overshoot of the back eases (10 %).
constexpr float BACK = 1.70158f;
constexpr float ELASTIC_AMPLITUDE = 1, ELASTIC_PERIOD = 0.4f;
}  // namespace

float linear(float t) { return t; }

float quadIn(float t) { return t * t; }
// Equals 1 - (1 - t)²: t 0.5 gives -0.5 × -1.5 = 0.75.
float quadOut(float t) { return -t * (t - 2); }
float quadInOut(float t) { return t <= 0.5f ? t * t * 2 : 1 - (t - 1) * (t - 1) * 2; }

float cubeIn(float t) { return t * t * t; }
float cubeOut(float t) {
  float u = t - 1;
  return 1 + u * u * u;
}
// The factor 4 makes the halves meet at 0.5; t 0.25 gives 0.0625 and t 0.75 gives 1 - 0.0625 =
// 0.9375.
float cubeInOut(float t) {
  if (t <= 0.5f) return t * t * t * 4;
  float u = t - 1;
  return 1 + u * u * u * 4;
}

float quartIn(float t) { return t * t * t * t; }
float quartOut(float t) {
  float u = t - 1;
  return 1 - u * u * u * u;
}
float quartInOut(float t) {
  if (t <= 0.5f) return t * t * t * t * 8;
  // u runs from -1 to 0 over the second half; t 0.75 gives u = -0.5 and (1 - 0.0625) / 2 + 0.5 =
  // 0.96875.
  float u = t * 2 - 2;
  return (1 - u * u * u * u) / 2 + 0.5f;
}

float quintIn(float t) { return t * t * t * t * t; }
float quintOut(float t) {
  float u = t - 1;
  return u * u * u * u * u + 1;
}
float quintInOut(float t) {
  float u = t * 2;
  if (u < 1) return u * u * u * u * u / 2;
  u -= 2;
  return (u * u * u * u * u + 2) / 2;
}

// The end is pinned because the cosine of a rounded half pi is not exactly 0 in float.
float sineIn(float t) { return t >= 1 ? 1 : 1 - std::cos(HALF_PI * t); }
float sineOut(float t) { return t >= 1 ? 1 : std::sin(HALF_PI * t); }
float sineInOut(float t) { return t >= 1 ? 1 : 0.5f - std::cos(PI * t) / 2; }

// fmax keeps the root's argument from going negative, and the result from being NaN, when t strays
// outside 0..1; t 0.6 gives 1 - sqrt(0.64) = 0.2.
float circIn(float t) { return 1 - std::sqrt(std::fmax(0.0f, 1 - t * t)); }
float circOut(float t) { return std::sqrt(std::fmax(0.0f, 1 - (t - 1) * (t - 1))); }
float circInOut(float t) {
  if (t <= 0.5f) return (1 - std::sqrt(std::fmax(0.0f, 1 - t * t * 4))) / 2;
  float u = t * 2 - 2;
  return (std::sqrt(std::fmax(0.0f, 1 - u * u)) + 1) / 2;
}

// The exponential curves never reach their ends on their own; pin them so tweens start and stop exactly.
float expoIn(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
float expoOut(float t) { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }
float expoInOut(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // t 0.25 gives 2^-5 / 2 = 0.015625, and t 0.75 gives its mirror, 0.984375.
  return t < 0.5f ? std::pow(2.0f, 10 * (t * 2 - 1)) / 2 : (2 - std::pow(2.0f, -10 * (t * 2 - 1))) / 2;
}

// Pinned at the far end: (BACK + 1) - BACK is not exactly 1 in float.
float backIn(float t) { return t >= 1 ? 1 : t * t * ((BACK + 1) * t - BACK); }
// Pinned at the start for the same rounding reason. It peaks near 1.1 around t 0.58, so callers
// must accept progress above 1.
float backOut(float t) {
  if (t <= 0) return 0;
  float u = t - 1;
  return 1 + u * u * ((BACK + 1) * u + BACK);
}
float backInOut(float t) {
  float u = t * 2;
  if (u < 1) return backIn(u) / 2;
  return backOut(u - 1) / 2 + 0.5f;
}

float elasticIn(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // Phase shift that puts the wave at full height at t 1: 0.4 / 2π × π / 2 = 0.1. An amplitude
  // below 1 would take asin out of its domain.
  const float s = ELASTIC_PERIOD / (2 * PI) * std::asin(1 / ELASTIC_AMPLITUDE);
  float u = t - 1;
  return -(ELASTIC_AMPLITUDE * std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * PI) / ELASTIC_PERIOD));
}
float elasticOut(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float s = ELASTIC_PERIOD / (2 * PI) * std::asin(1 / ELASTIC_AMPLITUDE);
  return ELASTIC_AMPLITUDE * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * PI) / ELASTIC_PERIOD) + 1;
}
float elasticInOut(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float u = t - 0.5f;
  // A quarter period is the same 0.1 shift, which holds for an amplitude of 1; at t 0.5 the wave
  // is -1 and both branches give 0.5.
  float wave = std::sin((u - ELASTIC_PERIOD / 4) * (2 * PI) / ELASTIC_PERIOD);
  if (t < 0.5f) return -0.5f * std::pow(2.0f, 10 * u) * wave;
  return std::pow(2.0f, -10 * u) * wave * 0.5f + 1;
}

float bounceOut(float t) {
  if (t >= 1) return 1;
  // 7.5625 is 2.75², so the first arc reaches 1 at B1; B3, B5 and B6 are the low points of the
  // later arcs. t 0.5 falls in the second: 7.5625 × 0.04545² + 0.75 ≈ 0.7656.
  if (t < B1) return 7.5625f * t * t;
  if (t < B2) return 7.5625f * (t - B3) * (t - B3) + 0.75f;
  if (t < B4) return 7.5625f * (t - B5) * (t - B5) + 0.9375f;
  return 7.5625f * (t - B6) * (t - B6) + 0.984375f;
}
float bounceIn(float t) { return 1 - bounceOut(1 - t); }
float bounceInOut(float t) { return t < 0.5f ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2; }

float smoothStepInOut(float t) { return t * t * (3 - 2 * t); }
// Stretches the first half of the S-curve over the whole range: t 0.5 samples it at 0.25, gets
// 0.15625 and doubles that to 0.3125.
float smoothStepIn(float t) { return 2 * smoothStepInOut(t / 2); }
float smoothStepOut(float t) { return 2 * smoothStepInOut(t / 2 + 0.5f) - 1; }

// Unlike smoothStepInOut, its second derivative is also 0 at both ends, so the acceleration has no
// jump there.
float smootherStepInOut(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float smootherStepIn(float t) { return 2 * smootherStepInOut(t / 2); }
float smootherStepOut(float t) { return 2 * smootherStepInOut(t / 2 + 0.5f) - 1; }

// Exact, case-sensitive search; a new curve needs a row here to be reachable by name.
EaseFunction byName(const char* name) {
  struct Entry {
    const char* name;
    EaseFunction fn;
  };
  static const Entry table[] = {
      {"linear", linear},
      {"quadIn", quadIn},
      {"quadOut", quadOut},
      {"quadInOut", quadInOut},
      {"cubeIn", cubeIn},
      {"cubeOut", cubeOut},
      {"cubeInOut", cubeInOut},
      {"quartIn", quartIn},
      {"quartOut", quartOut},
      {"quartInOut", quartInOut},
      {"quintIn", quintIn},
      {"quintOut", quintOut},
      {"quintInOut", quintInOut},
      {"sineIn", sineIn},
      {"sineOut", sineOut},
      {"sineInOut", sineInOut},
      {"circIn", circIn},
      {"circOut", circOut},
      {"circInOut", circInOut},
      {"expoIn", expoIn},
      {"expoOut", expoOut},
      {"expoInOut", expoInOut},
      {"backIn", backIn},
      {"backOut", backOut},
      {"backInOut", backInOut},
      {"elasticIn", elasticIn},
      {"elasticOut", elasticOut},
      {"elasticInOut", elasticInOut},
      {"bounceIn", bounceIn},
      {"bounceOut", bounceOut},
      {"bounceInOut", bounceInOut},
      {"smoothStepIn", smoothStepIn},
      {"smoothStepOut", smoothStepOut},
      {"smoothStepInOut", smoothStepInOut},
      {"smootherStepIn", smootherStepIn},
      {"smootherStepOut", smootherStepOut},
      {"smootherStepInOut", smootherStepInOut},
  };
  // strcmp must not be given a null pointer, so null counts as an unknown name.
  if (!name) return nullptr;
  for (const auto& e : table)
    if (std::strcmp(e.name, name) == 0) return e.fn;
  return nullptr;
}

}  // namespace fw::ease
