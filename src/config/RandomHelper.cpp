/*
 * Passes integer draws straight to the engine's static generator, keeping no state.
 */
#include "src/config/RandomHelper.h"

#include "engine/core/Random.h"

namespace siege {

int RandomHelper::RandomNumber(int min, int max) { return engine::Random::Range(min, max); }

}  // namespace siege
