#include "engine/core/Random.h"

namespace engine {
namespace {

struct RandomState {
  uint64_t seed = 20261222;
  std::mt19937_64 generator{20261222};
};

RandomState& State() {
  static RandomState state;
  return state;
}

}  // namespace

void Random::Seed(uint64_t seed) {
  State().seed = seed;
  State().generator.seed(seed);
}

uint64_t Random::CurrentSeed() { return State().seed; }

int Random::Range(int min, int max) {
  if (max <= min) {
    return min;
  }
  std::uniform_int_distribution<int> dist(min, max - 1);
  return dist(State().generator);
}

float Random::Range(float min, float max) {
  if (max <= min) {
    return min;
  }
  std::uniform_real_distribution<float> dist(min, max);
  return dist(State().generator);
}

float Random::Value() { return Range(0.0f, 1.0f); }

std::mt19937_64& Random::Generator() { return State().generator; }

}  // namespace engine
