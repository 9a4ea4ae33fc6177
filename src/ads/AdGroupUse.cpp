/*
 * Applies the rules of one waterfall group to its units, in row order, and passes each question or
 * request to PlatformController. No loading or ready state is kept here, so each call asks again
 * and sees the current state. AdGroupController decides which group is asked and when.
 */
#include "src/ads/AdGroupUse.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/ads/PlatformController.h"

#include <string>
#include <utility>

namespace siege {

AdGroupUse::AdGroupUse(std::shared_ptr<siege::AdGroup> group, std::vector<std::shared_ptr<AdUnit>> units)
    : AdGroup(std::move(group)), _adUnitDatas(std::move(units)) {}

bool AdGroupUse::IsReady(const AdUnit& unit) {
  return engine::Service<PlatformController>().IsReady(static_cast<int>(unit.Platform), static_cast<int>(unit.Type),
                                                       unit.PlacementId);
}

bool AdGroupUse::IsInLoad(const AdUnit& unit) {
  return engine::Service<PlatformController>().IsInLoad(static_cast<int>(unit.Platform), static_cast<int>(unit.Type),
                                                        unit.PlacementId);
}

bool AdGroupUse::IsAnyOneReady(std::optional<int> priceLimit) const {
  for (const auto& unit : _adUnitDatas) {
    // The limit is inclusive: at 20 a unit priced 20 counts and one priced 21 is skipped.
    if (priceLimit && static_cast<int>(unit->Price) > *priceLimit) continue;
    if (IsReady(*unit)) return true;
  }
  return false;
}

bool AdGroupUse::IsAnyOneInLoad() const {
  for (const auto& unit : _adUnitDatas) {
    if (IsInLoad(*unit)) return true;
  }
  return false;
}

void AdGroupUse::StartLoad() const {
  bool requested = false;
  // Unless the group wastes loads, one ready unit is enough to hold back loading for the whole
  // group.
  if (AdGroup->LoadType == GroupLoadType::Waste || !IsAnyOneReady()) {
    for (const auto& unit : _adUnitDatas) {
      if (IsInLoad(*unit)) continue;
      engine::Service<PlatformController>().LoadAd(static_cast<int>(unit->Platform), std::to_string(unit->Id),
                                                   static_cast<int>(unit->Type), unit->PlacementId, unit->LoadCount);
      // Records that a load was asked for, not that it succeeded.
      requested = true;
    }
  }
  engine::Log::Info("AdGroup{0} startLoad {1}", AdGroup->Id, requested ? "True" : "False");
}

// With the first unit not ready and the next two ready, the second is shown and the third stays
// untouched. True means the request was passed on; how the show ended arrives later through
// OnUnitClosed.
bool AdGroupUse::StartShow() const {
  for (const auto& unit : _adUnitDatas) {
    if (!IsReady(*unit)) continue;
    engine::Service<PlatformController>().ShowAd(static_cast<int>(unit->Platform), std::to_string(unit->Id),
                                                 static_cast<int>(unit->Type), unit->PlacementId);
    engine::Log::Info("AdGroup{0} StartShow ", AdGroup->Id);
    return true;
  }
  return false;
}

}  // namespace siege
