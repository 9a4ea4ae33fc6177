#include "src/ui/UIWindowFactory.h"

#include "src/ui/BaseUi.h"
#include "src/ui/Com_BuildMegView.h"
#include "src/ui/UIBattleController.h"
#include "src/ui/UIBestGradeController.h"
#include "src/ui/UIFlyItemController.h"
#include "src/ui/UIGoldRewardController.h"
#include "src/ui/UILoadingMaskController.h"
#include "src/ui/UIMainController.h"
#include "src/ui/UIPauseController.h"
#include "src/ui/UIPowerUpController.h"
#include "src/ui/UISkinAddController.h"
#include "src/ui/UISkinShopController.h"
#include "src/ui/UIUpgradesController.h"
#include "src/ui/UIVictorController.h"
#include "src/ui/UIWinMegController.h"

#include "src/ui/UIEvaluateController.h"
#include "src/ui/UIGuideController.h"
#include "src/ui/UIHandBookController.h"
#include "src/ui/UISettingController.h"

namespace siege {

std::map<std::string, UIWindowFactory::Creator>& UIWindowFactory::Creators() {
  static std::map<std::string, Creator> creators;
  return creators;
}

void UIWindowFactory::Register(const std::string& className, Creator creator) {
  Creators()[className] = std::move(creator);
}

std::shared_ptr<BaseUi> UIWindowFactory::Create(const std::string& className) {
  auto it = Creators().find(className);
  return it == Creators().end() ? nullptr : it->second();
}

bool UIWindowFactory::IsRegistered(const std::string& className) { return Creators().count(className) > 0; }

std::vector<std::string> UIWindowFactory::RegisteredNames() {
  std::vector<std::string> names;
  for (const auto& [name, creator] : Creators()) names.push_back(name);
  return names;
}

void UIWindowFactory::RegisterGameWindows() {
  Register("UISkinShopController", [] { return std::make_shared<UISkinShopController>(); });
  Register("UISkinAddController", [] { return std::make_shared<UISkinAddController>(); });
  Register("UIGoldRewardController", [] { return std::make_shared<UIGoldRewardController>(); });
  Register("UIFlyItemController", [] { return std::make_shared<UIFlyItemController>(); });
  Register("UIMainController", [] { return std::make_shared<UIMainController>(); });
  Register("UIBattleController", [] { return std::make_shared<UIBattleController>(); });
  Register("UIPowerUpController", [] { return std::make_shared<UIPowerUpController>(); });
  Register("UIUpgradesController", [] { return std::make_shared<UIUpgradesController>(); });
  Register("UILoadingMaskController", [] { return std::make_shared<UILoadingMaskController>(); });
  Register("UIWinMegController", [] { return std::make_shared<UIWinMegController>(); });
  Register("UIVictorController", [] { return std::make_shared<UIVictorController>(); });
  Register("UIPauseController", [] { return std::make_shared<UIPauseController>(); });
  Register("UIBestGradeController", [] { return std::make_shared<UIBestGradeController>(); });
  Register("UIGuideController", [] { return std::make_shared<UIGuideController>(); });
  Register("UIHandBookController", [] { return std::make_shared<UIHandBookController>(); });
  Register("UISettingController", [] { return std::make_shared<UISettingController>(); });
  Register("UIEvaluateController", [] { return std::make_shared<UIEvaluateController>(); });
}

}  // namespace siege
