#pragma once
// Seedable random numbers (deterministic in tests).
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace fw {

class Random {
 public:
  static constexpr std::uint64_t DEFAULT_SEED = 0x9E3779B97F4A7C15ull;
  Random() { setSeed(DEFAULT_SEED); }
  explicit Random(std::uint64_t seed) { setSeed(seed); }
  void setSeed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }

  int integer(int min = 0, int max = 2147483647);  // both ends included; swapped when min > max
  float floating(float min = 0, float max = 1);    // [min, max)
  bool chance(float percent = 50);                 // floating(0, 100) < percent
  int sign(float chanceOfPositive = 50) { return chance(chanceOfPositive) ? 1 : -1; }
  // One of the items, each equally likely; an empty list is a caller error (std::out_of_range).
  template <typename T>
  const T& pick(const std::vector<T>& items) {
    if (items.empty()) throw std::out_of_range("Random::pick of an empty list");
    return items[static_cast<std::size_t>(integer(0, static_cast<int>(items.size()) - 1))];
  }

 private:
  std::uint64_t next();
  std::uint64_t seed_ = 0, state_ = 0;
};

}  // namespace fw
