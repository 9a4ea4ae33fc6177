/*
 * Keeps one process-wide 64-bit Mersenne Twister with its seed and a count of its raw outputs.
 * Both Range overloads draw through a counting wrapper, so Draws can tell a replay how far to
 * Discard; code that uses Generator directly moves the sequence without being counted.
 */
#include "engine/core/Random.h"

#include <sstream>
#include <stdexcept>

namespace engine {
namespace {

struct RandomState {
  // Must equal the generator's initial value below, so that CurrentSeed is right before any Seed
  // call.
  uint64_t seed = 20261222;
  std::mt19937_64 generator{20261222};
  uint64_t draws = 0;
};

// Hands out exactly the generator's outputs, counting them; the distributions
// see the same range and so draw the same values as from the bare generator.
struct CountingGenerator {
  using result_type = std::mt19937_64::result_type;
  static constexpr result_type min() { return std::mt19937_64::min(); }
  static constexpr result_type max() { return std::mt19937_64::max(); }
  result_type operator()() {
    ++state.draws;
    return state.generator();
  }
  RandomState& state;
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
  // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2. The empty
  // case above returns without a draw.
  std::uniform_int_distribution<int> dist(min, max - 1);
  CountingGenerator generator{State()};
  return dist(generator);
}

float Random::Range(float min, float max) {
  if (max <= min) {
    return min;
  }
  std::uniform_real_distribution<float> dist(min, max);
  CountingGenerator generator{State()};
  return dist(generator);
}

float Random::Value() { return Range(0.0f, 1.0f); }

std::mt19937_64& Random::Generator() { return State().generator; }

uint64_t Random::Draws() { return State().draws; }

void Random::Discard(uint64_t count) {
  State().generator.discard(count);
  State().draws += count;
}

std::string Random::SaveState() {
  std::ostringstream out;
  out << State().generator;
  return out.str();
}

void Random::LoadState(const std::string& text) {
  std::istringstream in(text);
  // Parsed into a local first, so bad text leaves the shared generator as it was.
  std::mt19937_64 generator;
  in >> generator;
  if (in.fail()) throw std::invalid_argument("not a generator state");
  in >> std::ws;
  if (!in.eof()) throw std::invalid_argument("text after the generator state");
  State().generator = generator;
}

}  // namespace engine
