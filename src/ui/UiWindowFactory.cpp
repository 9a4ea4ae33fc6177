/*
 * Maps class names to functions that build windows, so a caller can create one from a string
 * without knowing its type. RegisterGameWindows fills the one shared table that creation and
 * lookup read, so a lookup made before any registration finds nothing. The table holds creators,
 * not windows: the ones registered here allocate a new object per call and leave its ownership to
 * the caller.
 */
#include "src/ui/UiWindowFactory.h"

#include "src/ui/BaseUi.h"
#include "src/ui/Com_BuildMegView.h"
#include "src/ui/UiBattleController.h"
#include "src/ui/UiBestGradeController.h"
#include "src/ui/UiFlyItemController.h"
#include "src/ui/UiGoldRewardController.h"
#include "src/ui/UiLoadingMaskController.h"
#include "src/ui/UiMainController.h"
#include "src/ui/UiPauseController.h"
#include "src/ui/UiPowerUpController.h"
#include "src/ui/UiSkinAddController.h"
#include "src/ui/UiSkinShopController.h"
#include "src/ui/UiUpgradesController.h"
#include "src/ui/UiVictorController.h"
#include "src/ui/UiWinMegController.h"

#include "src/ui/UiEvaluateController.h"
#include "src/ui/UiGuideController.h"
#include "src/ui/UiHandBookController.h"
#include "src/ui/UiSettingController.h"

namespace siege {

std::map<std::string, UiWindowFactory::Creator>& UiWindowFactory::Creators() {
  // Built on the first call, so a registration made during static initialisation still finds a
  // live map.
  static std::map<std::string, Creator> creators;
  return creators;
}

void UiWindowFactory::Register(const std::string& className, Creator creator) {
  // A second registration under the same name replaces the first creator.
  Creators()[className] = std::move(creator);
}

std::shared_ptr<BaseUi> UiWindowFactory::Create(const std::string& className) {
  auto it = Creators().find(className);
  // Using find leaves the table unchanged for an unknown name; operator[] would insert an empty
  // creator that IsRegistered then reports as present.
  return it == Creators().end() ? nullptr : it->second();
}

bool UiWindowFactory::IsRegistered(const std::string& className) { return Creators().count(className) > 0; }

std::vector<std::string> UiWindowFactory::RegisteredNames() {
  std::vector<std::string> names;
  // The map is ordered, so names come out sorted, not in registration order.
  for (const auto& [name, creator] : Creators()) names.push_back(name);
  return names;
}

void UiWindowFactory::RegisterGameWindows() {
  // The key has to match the requested class name exactly, including case, or Create returns null.
  // Repeating these calls overwrites the same keys, so the table does not grow.
  Register("UiSkinShopController", [] { return std::make_shared<UiSkinShopController>(); });
  Register("UiSkinAddController", [] { return std::make_shared<UiSkinAddController>(); });
  Register("UiGoldRewardController", [] { return std::make_shared<UiGoldRewardController>(); });
  Register("UiFlyItemController", [] { return std::make_shared<UiFlyItemController>(); });
  Register("UiMainController", [] { return std::make_shared<UiMainController>(); });
  Register("UiBattleController", [] { return std::make_shared<UiBattleController>(); });
  Register("UiPowerUpController", [] { return std::make_shared<UiPowerUpController>(); });
  Register("UiUpgradesController", [] { return std::make_shared<UiUpgradesController>(); });
  Register("UiLoadingMaskController", [] { return std::make_shared<UiLoadingMaskController>(); });
  Register("UiWinMegController", [] { return std::make_shared<UiWinMegController>(); });
  Register("UiVictorController", [] { return std::make_shared<UiVictorController>(); });
  Register("UiPauseController", [] { return std::make_shared<UiPauseController>(); });
  Register("UiBestGradeController", [] { return std::make_shared<UiBestGradeController>(); });
  Register("UiGuideController", [] { return std::make_shared<UiGuideController>(); });
  Register("UiHandBookController", [] { return std::make_shared<UiHandBookController>(); });
  Register("UiSettingController", [] { return std::make_shared<UiSettingController>(); });
  Register("UiEvaluateController", [] { return std::make_shared<UiEvaluateController>(); });
}

}  // namespace siege
