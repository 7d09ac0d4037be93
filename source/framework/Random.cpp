#include "framework/Random.h"

#include <cmath>
#include <utility>

namespace fw {

void Random::setSeed(std::uint64_t seed) {
  seed_ = seed;
  state_ = seed;
}

// SplitMix64: tiny, fast, and every seed (0 included) gives a full-period, well-mixed stream.
std::uint64_t Random::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Random::integer(int min, int max) {
  if (min > max) std::swap(min, max);
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
  // Rejection keeps every value equally likely whatever the span.
  const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  std::uint64_t r = next();
  while (r >= limit) r = next();
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::floating(float min, float max) {
  if (min == max) return min;
  // 24 random bits: every value of [0, 1) a float can hold at that spacing, never 1.
  const float unit = static_cast<float>(next() >> 40) / 16777216.0f;
  float v = min + (max - min) * unit;
  // Rounding of the product may land on max; keep the half-open range.
  if (max > min && v >= max) v = std::nextafter(max, min);
  if (max < min && v <= max) v = std::nextafter(max, min);
  return v;
}

bool Random::chance(float percent) {
  if (percent >= 100) return true;
  if (percent <= 0) return false;
  return floating(0, 100) < percent;
}

}  // namespace fw
