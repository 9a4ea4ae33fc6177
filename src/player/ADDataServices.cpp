#include "src/player/ADDataServices.h"

#include "engine/core/Random.h"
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
  residue = std::max(0, openSuperRewardCount - PlayerDataServices::Instance().GetSuperReward());
}

void ADDataServices::ResetSuperReward() { PlayerDataServices::Instance().ResetSuperReward(); }

bool ADDataServices::CanShowSuperReward() {
  return PlayerDataServices::Instance().GetSuperReward() < openSuperRewardCount;
}

bool ADDataServices::TryOpenSuperReward() {
  if (!CanShowSuperReward()) return false;
  return engine::Random::Range(DrawMin, DrawMax + 1) < openSuperRewardRate;
}

void ADDataServices::AddSuperReward(int value) { PlayerDataServices::Instance().AddSuperReward(value); }

}  // namespace siege
