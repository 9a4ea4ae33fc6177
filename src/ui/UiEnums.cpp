/*
 * Keeps the window ids and their names in one table, from which both the id list and the name
 * lookup are read, so the two cannot drift apart. Package names come from a switch of their own.
 * Both lookups fall back to the number.
 */
#include "src/ui/UiEnums.h"

#include <utility>

namespace siege {
namespace {
// Built on the first call, so a caller running during static initialisation still finds the rows.
const std::vector<std::pair<UiEnum, const char*>>& Names() {
  // The rows must stay in ascending value order, since AllUiEnums copies them as they stand.
  static const std::vector<std::pair<UiEnum, const char*>> names = {
      {UiEnum::Panel_Battle, "Panel_Battle"},
      {UiEnum::Panel_BestGrade, "Panel_BestGrade"},
      {UiEnum::Panel_Pause, "Panel_Pause"},
      {UiEnum::Panel_Victor, "Panel_Victor"},
      {UiEnum::Panel_GoldReward, "Panel_GoldReward"},
      {UiEnum::Panel_Main, "Panel_Main"},
      {UiEnum::Panel_PowerUp, "Panel_PowerUp"},
      {UiEnum::Panel_Setting, "Panel_Setting"},
      {UiEnum::Panel_SkinAdd, "Panel_SkinAdd"},
      {UiEnum::Panel_SkinMachine, "Panel_SkinMachine"},
      {UiEnum::Panel_SkinShop, "Panel_SkinShop"},
      {UiEnum::Panel_Upgrades, "Panel_Upgrades"},
      {UiEnum::Panel_Evaluate, "Panel_Evaluate"},
      {UiEnum::Panel_FlyItem, "Panel_FlyItem"},
      {UiEnum::Panel_Guide, "Panel_Guide"},
      {UiEnum::Panel_HandBook, "Panel_HandBook"},
      {UiEnum::Panel_LoadingMask, "Panel_LoadingMask"},
      {UiEnum::Panel_WinMeg, "Panel_WinMeg"},
  };
  return names;
}
}  // namespace

const std::vector<UiEnum>& AllUiEnums() {
  static const std::vector<UiEnum> all = [] {
    std::vector<UiEnum> ids;
    for (const auto& [id, name] : Names()) ids.push_back(id);
    return ids;
  }();
  return all;
}

std::string ToString(UiEnum value) {
  for (const auto& [id, name] : Names()) {
    if (id == value) return name;
  }
  // A value without a row, such as 8, is returned as "8".
  return std::to_string(static_cast<int32_t>(value));
}

std::string ToString(UiPackageEnum value) {
  switch (value) {
    case UiPackageEnum::Null: return "Null";
    case UiPackageEnum::Battle: return "Battle";
    case UiPackageEnum::Main: return "Main";
    case UiPackageEnum::Public: return "Public";
  }
  return std::to_string(static_cast<int32_t>(value));
}

}  // namespace siege
