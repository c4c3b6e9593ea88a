// Random numbers: one generator per run, seeded by --seed (deterministic for a given seed).
#pragma once

#include <cstdint>
#include <random>

class Random {
 public:
  explicit Random(uint64_t seed) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  float Value01() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

// The run's generator (the runtime's).
namespace Rng {
int Range(int minInclusive, int maxExclusive);
float Range(float minInclusive, float maxInclusive);
Random& Generator();
}  // namespace Rng
