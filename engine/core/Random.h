// Random: the one seeded generator behind all gameplay randomness, so that a
// battle with the same seed and the same inputs replays exactly.
#pragma once

#include <cstdint>
#include <random>
#include <string>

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

  // Raw generator outputs taken through Range and Value since start-up; a replay
  // skips the draws a recorded player's own decisions took.
  static uint64_t Draws();
  static void Discard(uint64_t count);
  // The generator's whole state as text, and back; LoadState throws std::invalid_argument on bad text.
  static std::string SaveState();
  static void LoadState(const std::string& text);
};

}  // namespace engine
