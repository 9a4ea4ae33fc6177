// AdGroupUse: one waterfall group at run time: its table row and its unit
// rows in the row's order. It answers whether any unit is ready or loading,
// loads its units and shows its first ready unit, all through PlatformController.
#pragma once

#include "src/config/AdGroup.h"
#include "src/config/AdUnit.h"

#include <memory>
#include <optional>
#include <vector>

namespace siege {

class AdGroupUse {
public:
  AdGroupUse(std::shared_ptr<siege::AdGroup> group, std::vector<std::shared_ptr<AdUnit>> units);

  std::shared_ptr<siege::AdGroup> AdGroup;
  std::vector<std::shared_ptr<AdUnit>> _adUnitDatas;

  int Id() const { return AdGroup->Id; }
  int Price() const { return AdGroup->Price; }

  // With a price limit only units whose Price is at most the limit count.
  bool IsAnyOneReady(std::optional<int> priceLimit = std::nullopt) const;
  bool IsAnyOneInLoad() const;
  // Loads every unit that is not loading, when the group wastes loads or has nothing ready.
  void StartLoad() const;
  // Shows the first ready unit; false when none is ready.
  bool StartShow() const;

private:
  static bool IsReady(const AdUnit& unit);
  static bool IsInLoad(const AdUnit& unit);
};

}  // namespace siege
