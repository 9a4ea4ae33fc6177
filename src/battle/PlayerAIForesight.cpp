/*
 * Turns the links between towers into rates in units per second, and those rates into times. Flow
 * times Worth is the rate of one link; Gain, Pressure and Threat sum it over the links that reach
 * a tower. CaptureTime and FallTime divide the tower's units by the net of those sums. Travel
 * enters only for attackers that have still to be linked.
 */
#include "src/battle/PlayerAIForesight.h"

#include "engine/core/ServiceSet.h"
#include "src/battle/BuildAI.h"
#include "src/battle/GameConfigService.h"

#include <algorithm>

namespace siege {

double PlayerAIForesight::Flow(const BuildAI& from, int extraLinks) const {
  // The output is split over the links: with a step of 2 seconds, one link carries 0.5 soldiers a
  // second, and asking with one extra link gives 0.25 for each.
  const int links = static_cast<int>(from.AllPath.size()) + extraLinks;
  const float interval = from.ActivityTime.y;
  if (links <= 0 || interval <= 0.0f) return 0.0;
  // The tower sends one soldier a production step, taking its links in turn.
  return 1.0 / static_cast<double>(interval) / links;
}

double PlayerAIForesight::Worth(const BuildAI& from, const BuildAI& target) const {
  const GameConfigService& config = engine::Service<GameConfigService>();
  double strength = from.FightValue();
  if (!from.IsGroup(target)) {
    if (knowsCounters) {
      strength *= config.GetRoleToRoleAmend(from.BuildStartData.ShowRoleType, target.BuildStartData.ShowRoleType);
    }
    if (from.BuildData.TowerType == TowerGainType::Attack)
      strength *= config.GetRoleToBuildAmend(TowerGainType::Attack);
  } else if (from.BuildData.TowerType == TowerGainType::Defence) {
    strength *= config.GetRoleToBuildAmend(TowerGainType::Defence);
  }
  const double defence = target.FightValue();
  return defence > 0.0 ? strength / defence : 0.0;
}

double PlayerAIForesight::Travel(const BuildAI& from, const BuildAI& target) const {
  glm::vec3 way = target.Pos() - from.Pos();
  way.y = 0.0f;
  const float speed = engine::Service<GameConfigService>().GetRoleMoveSpeed(from.BuildStartData.ShowRoleType);
  return speed > 0.0f ? static_cast<double>(glm::length(way) / speed) : Never;
}

double PlayerAIForesight::Gain(BuildAI& tower) const {
  if (tower.IsGroup(GroupType::Zero)) return 0.0;
  double gain = 0.0;
  // Own production counts only while the tower has no path and Number.x is below Number.y; the
  // reinforcements below are added even at that limit.
  if (!tower.HavePath() && tower.Number.x < tower.Number.y && tower.ActivityTime.y > 0.0f) {
    gain += 1.0 / static_cast<double>(tower.ActivityTime.y);
  }
  for (BuildAI* helper : tower.BeSelfAddPath()) gain += Flow(*helper) * Worth(*helper, tower);
  return gain;
}

double PlayerAIForesight::Pressure(BuildAI& target, GroupType side) const {
  double pressure = 0.0;
  for (BuildAI* attacker : target.BeAttackPath()) {
    if (attacker->IsGroup(side)) pressure += Flow(*attacker) * Worth(*attacker, target);
  }
  return pressure;
}

double PlayerAIForesight::Threat(BuildAI& tower) const {
  double threat = 0.0;
  for (BuildAI* attacker : tower.BeAttackPath()) {
    if (!attacker->IsGroup(tower)) threat += Flow(*attacker) * Worth(*attacker, tower);
  }
  return threat;
}

double PlayerAIForesight::CaptureTime(BuildAI& target, GroupType side, const std::vector<BuildAI*>& added) const {
  const double present = Pressure(target, side);
  double pressure = present;
  // Without new attackers there is no walk to wait for; with them the minimum starts at Never and
  // stays there if none of them can move.
  double firstArrival = added.empty() ? 0.0 : Never;
  for (BuildAI* attacker : added) {
    pressure += Flow(*attacker, 1) * Worth(*attacker, target);
    firstArrival = std::min(firstArrival, Travel(*attacker, target));
  }
  const double gain = Gain(target);
  // An infinite arrival has to leave here, because a net rate of zero times infinity would make
  // the next step NaN.
  if (pressure <= gain || firstArrival == Never) return Never;
  // Until the new soldiers arrive only the present attacks wear the target down.
  const double left = std::max(0.0, target.Number.x + 1.0 + (gain - present) * firstArrival);
  // With Number.x 9, gain 0.5, no present attack, 1.5 of new pressure and a 4 second walk, 12
  // units are left on arrival and fall at 1 a second, so the result is 16. All the new pressure
  // counts from the first arrival.
  return firstArrival + left / (pressure - gain);
}

double PlayerAIForesight::FallTime(BuildAI& tower, const BuildAI* without) const {
  double loss = Threat(tower) - Gain(tower);
  for (BuildAI* helper : tower.BeSelfAddPath()) {
    // Gain already holds this helper's share, so adding it to the loss cancels it. At Number.x 14
    // a loss of 0.25 gives 60 seconds; without a helper worth 0.5 it is 0.75 and 20 seconds.
    if (helper == without) loss += Flow(*helper) * Worth(*helper, tower);
  }
  if (loss <= 0.0) return Never;
  return (tower.Number.x + 1.0) / loss;
}

}  // namespace siege
