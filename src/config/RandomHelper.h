// RandomHelper: the random picks of the game's services, drawn from the one
// seeded gameplay generator so that a seeded run replays exactly.
#pragma once

#include <stdexcept>
#include <utility>
#include <vector>

namespace siege {

class RandomHelper {
public:
  // An int from `min` up to but not including `max` (`min` when max <= min).
  static int RandomNumber(int min, int max);

  // A value drawn by weight: r in [0, total) picks the first pair whose
  // running weight exceeds r; with no positive total the first value. An
  // empty list throws std::invalid_argument.
  template <typename T>
  static T RandomByWeight(const std::vector<std::pair<T, int>>& pairs) {
    if (pairs.empty()) throw std::invalid_argument("RandomByWeight needs at least one value");
    long long total = 0;
    for (const auto& pair : pairs) total += pair.second;
    int r = RandomNumber(0, static_cast<int>(total));
    long long running = 0;
    for (const auto& pair : pairs) {
      running += pair.second;
      if (running > r) return pair.first;
    }
    return pairs.front().first;
  }
};

}  // namespace siege
