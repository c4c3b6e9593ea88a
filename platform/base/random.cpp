#include "platform/base/random.h"

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // Uniform on [min, max] (both ends reachable, as the game's uses expect).
  double u = double(engine_() >> 11) * (1.0 / 9007199254740991.0);
  return float(minInclusive + (maxInclusive - minInclusive) * u);
}
