// Random: the one seeded generator behind all gameplay randomness, so that a
// battle with the same seed and the same inputs replays exactly.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
  static void Seed(uint64_t seed);
  static uint64_t CurrentSeed();
  // Integer in [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Float in [min, max].
  static float Range(float min, float max);
  // Float in [0, 1].
  static float Value();
  static std::mt19937_64& Generator();
};

}  // namespace engine
