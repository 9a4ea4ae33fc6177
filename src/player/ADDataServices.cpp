/*
 * Decides whether a super reward may be offered, from a maximum and a chance read once at
 * construction. The running count lives in PlayerDataServices; TryOpenSuperReward leaves it
 * unchanged, and AddSuperReward raises it.
 */
#include "src/player/ADDataServices.h"

#include "engine/core/Random.h"
#include "engine/core/ServiceSet.h"
#include "src/player/PlayerBindings.h"
#include "src/player/PlayerDataServices.h"

#include <algorithm>

namespace siege {
namespace {

constexpr int DrawMin = 1;
constexpr int DrawMax = 100;

}  // namespace

ADDataServices::ADDataServices()
    : openSuperRewardCount(PlayerBindings::Tuning().GetOpenSuperRewardCount()),
      openSuperRewardRate(PlayerBindings::Tuning().GetOpenSuperRewardRate()) {}

void ADDataServices::GetResidueSuperReward(int& residue, int& max) {
  max = openSuperRewardCount;
  // Clamped because the stored count may exceed the maximum.
  residue = std::max(0, openSuperRewardCount - engine::Service<PlayerDataServices>().GetSuperReward());
}

void ADDataServices::ResetSuperReward() { engine::Service<PlayerDataServices>().ResetSuperReward(); }

bool ADDataServices::CanShowSuperReward() {
  return engine::Service<PlayerDataServices>().GetSuperReward() < openSuperRewardCount;
}

bool ADDataServices::TryOpenSuperReward() {
  if (!CanShowSuperReward()) return false;
  // The comparison is strict: a rate of 30 opens on draws 1 to 29.
  return engine::Random::Range(DrawMin, DrawMax + 1) < openSuperRewardRate;
}

void ADDataServices::AddSuperReward(int value) { engine::Service<PlayerDataServices>().AddSuperReward(value); }

}  // namespace siege
