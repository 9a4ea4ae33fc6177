// The soldier-level and daily upgrade-offer operations of PlayerDataServices.
#include "engine/core/ServiceSet.h"
#include "src/player/PlayerBindings.h"
#include "src/player/PlayerDataServices.h"
#include "src/player/SkinServices.h"

#include <chrono>

namespace siege {
namespace {

// Keeps the clock part of an id below ten million, so narrowing it to int cannot overflow. In
// microseconds this remainder repeats every ten seconds.
constexpr int64_t IdTimeModulo = 10000000;

}  // namespace

// The counter restarts at 0 with each run, so the clock remainder is added to set apart ids from
// different runs. On the third call, a clock ending in 2345678 gives 2345681.
int PlayerDataServices::NextRoleId() {
  static int counter = 0;
  int64_t micros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  return ++counter + static_cast<int>(micros % IdTimeModulo);
}

// A kind without a record counts as level 1, as in GetRoleLevel, so adding 2 levels to a new kind
// stores 3. The map is changed before the host is told, because the combined level sent to it is
// read back from that map and includes the skin addition.
void PlayerDataServices::AddRoleLevel(RoleType kind, int level) {
  auto& roles = LocalRoleDatas.Mutable();
  auto it = roles.find(kind);
  if (it != roles.end()) {
    it->second.Level += level;
  } else {
    LocalRoleData record;
    record.ID = NextRoleId();
    record.Level = 1 + level;
    roles.emplace(kind, record);
  }
  PlayerBindings::Host().SetPlayerProperty(kind, GetRoleCombineLevel(kind));
  LocalRoleDatas.Save();
}

int PlayerDataServices::GetRoleLevel(RoleType kind) {
  const auto& roles = LocalRoleDatas.Value();
  auto it = roles.find(kind);
  return it == roles.end() ? 1 : it->second.Level;
}

int PlayerDataServices::GetRoleCombineLevel(RoleType kind) {
  return GetRoleLevel(kind) + engine::Service<SkinServices>().GetSkinAddition(kind);
}

// Fills in missing counts only: emplace leaves an existing count as it is, so offers already used
// today stay used. It also works out upperRoleType, which is not saved, so this must run in each
// session before RefreshCurUpgradesType.
void PlayerDataServices::CheckUpgradesCount() {
  auto& counts = UpgradesCount.Mutable();
  for (RoleType kind : PlayableRoleTypes) {
    counts.emplace(kind, DailyUpgradeOffers);
    upperRoleType = std::max(upperRoleType, static_cast<int>(kind));
  }
  UpgradesCount.Save();
}

// Overwrites every count, unlike CheckUpgradesCount, because a new day restores the full offer.
void PlayerDataServices::RefreshUpgradesCount() {
  auto& counts = UpgradesCount.Mutable();
  for (RoleType kind : PlayableRoleTypes) counts[kind] = DailyUpgradeOffers;
  UpgradesCount.Save();
}

// Does not test the remaining count; CanUpgradesRole is the check to make first. A kind without an
// entry starts from 0 and becomes -1, which also reads as none left.
void PlayerDataServices::UpgradesRole(RoleType kind) {
  UpgradesCount.Mutable()[kind] -= 1;
  UpgradesCount.Save();
}

bool PlayerDataServices::CanUpgradesRole(RoleType kind) {
  const auto& counts = UpgradesCount.Value();
  auto it = counts.find(kind);
  return it != counts.end() && it->second > 0;
}

// Steps through 0 to upperRoleType and wraps round. With upperRoleType at 3 the values run 0, 1,
// 2, 3, 0; while it is still 0 the result stays 0.
void PlayerDataServices::RefreshCurUpgradesType() {
  if (CurUpGradesType.Value() > upperRoleType - 1) {
    CurUpGradesType.SetValue(0);
  } else {
    CurUpGradesType.SetValue(CurUpGradesType.Value() + 1);
  }
}

}  // namespace siege
