#include "src/ui/UiWindowCatalog.h"

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiPackage.h"
#include "src/config/LanguageHelper.h"
#include "src/ui/UiCodeHelper.h"
#include "src/ui/UiEvaluateController.h"
#include "src/ui/UiFlyItemController.h"
#include "src/ui/UiGuideController.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiSkinShopController.h"
#include "src/ui/UiViewHelper.h"
#include "src/ui/UiWindowFactory.h"

#include <map>
#include <string>

namespace siege {
namespace {
// A text the game shows in the message window: "no advertisement ready".
constexpr int SampleMessageText = 100055;
// The rating prompt's title, question and button.
constexpr int SampleEvaluateTitle = 110029;
constexpr int SampleEvaluateText = 110030;
constexpr int SampleEvaluateButton = 110028;
constexpr int SampleFlyCount = 7;
// Mid-flight: the icons have left the centre and not yet reached the gold counter.
constexpr int FlySettleFrames = 40;
constexpr const char* SampleMaskTarget = "Panel_Main/Btn_Start";
constexpr const char* SampleFlyTarget = "Panel_Main/Btn_Gold";
// A locked outfit the shop's soldier wears while the player looks at it (the Royal Guard).
constexpr int SamplePreviewSkin = 8;

void FillEvaluate(BaseUi& window) {
  if (auto* prompt = dynamic_cast<UiEvaluateController*>(&window)) {
    prompt->SetEvaluateData(nullptr, LanguageHelper::GetLanguage(SampleEvaluateTitle),
                            LanguageHelper::GetLanguage(SampleEvaluateText),
                            LanguageHelper::GetLanguage(SampleEvaluateButton));
  }
}

// The tap mask on the menu's start button, as the second tutorial shows it.
void FillGuide(BaseUi& /*window*/) {
  if (engine::UiNode* target = UiGuideController::ResolveTarget(SampleMaskTarget)) {
    UiGuideController::ShowTapMask(target, UiGuideController::MaskBox);
  }
}

// The gold the menu flies after a victory, from the centre to the gold counter.
void FillFlyItem(BaseUi& window) {
  auto* fly = dynamic_cast<UiFlyItemController*>(&window);
  if (fly == nullptr) return;
  engine::UiNode* gold = UiGuideController::ResolveTarget(SampleFlyTarget);
  const glm::vec2 to = gold != nullptr ? gold->LocalToGlobal(gold->Size() * 0.5f) : glm::vec2(120.0f, 110.0f);
  fly->Fly(UiViewHelper::CenterPos(), to, UiViewHelper::GetItemIcon(), UiViewHelper::RandomValue(), SampleFlyCount,
           nullptr);
}

// The shop's soldier in a locked outfit, as a tap on its row shows what its advertisements unlock.
void FillSkinPreview(BaseUi& /*window*/) {
  UiSkinShopController::Ports().PreviewSkin(UiSkinShopController::ClothesSlot, SamplePreviewSkin);
}

UiValues None() { return {}; }

// Every page the help book reaches (page 3 is only shown when opened at it, which nothing does).
std::vector<UiWindowVariant> HandBookPages() {
  std::vector<UiWindowVariant> pages;
  for (int page : {0, 1, 2, 4, 5, 6, 7}) {
    pages.push_back({"page" + std::to_string(page), [page] { return UiValues{page, false}; }});
  }
  return pages;
}

const std::map<UiEnum, UiLayer>& Layers() {
  static const std::map<UiEnum, UiLayer> layers = {
      {UiEnum::Panel_Victor, UiLayer::Middle},    {UiEnum::Panel_Guide, UiLayer::Middle},
      {UiEnum::Panel_WinMeg, UiLayer::Middle},    {UiEnum::Panel_FlyItem, UiLayer::High},
      {UiEnum::Panel_LoadingMask, UiLayer::High},
  };
  return layers;
}

// Windows the game opens modal: the root's modal layer dims and holds what lies behind them.
bool OpenedModal(UiEnum id) { return id == UiEnum::Panel_Upgrades; }

const std::map<UiEnum, std::vector<UiWindowVariant>>& Variants() {
  static const std::map<UiEnum, std::vector<UiWindowVariant>> variants = {
      {UiEnum::Panel_Victor, {{"victory", [] { return UiValues{true}; }}, {"defeat", [] { return UiValues{false}; }}}},
      {UiEnum::Panel_GoldReward,
       {{"gold",
         [] {
           return UiValues{0, false};
         }},
        {"superreward",
         [] {
           return UiValues{1, true};
         }},
        {"autogold",
         [] {
           return UiValues{2, false};
         }},
        {"adtask",
         [] {
           return UiValues{3, false};
         }}}},
      {UiEnum::Panel_HandBook, HandBookPages()},
      {UiEnum::Panel_WinMeg, {{"", [] { return UiValues{LanguageHelper::GetLanguage(SampleMessageText)}; }}}},
      {UiEnum::Panel_Evaluate, {{"", None, FillEvaluate}}},
      {UiEnum::Panel_Guide, {{"", None, FillGuide, 0, true}}},
      {UiEnum::Panel_FlyItem, {{"", None, FillFlyItem, FlySettleFrames, true}}},
      {UiEnum::Panel_SkinShop, {{"", None}, {"preview", None, FillSkinPreview}}},
  };
  return variants;
}

}  // namespace

UiLayer UiWindowCatalog::LayerOf(UiEnum id) {
  auto it = Layers().find(id);
  return it == Layers().end() ? UiLayer::Low : it->second;
}

std::vector<UiWindowVariant> UiWindowCatalog::VariantsOf(UiEnum id) {
  auto it = Variants().find(id);
  if (it == Variants().end()) return {{"", None}};
  return it->second;
}

std::vector<UiWindowEntry> UiWindowCatalog::Openable() {
  UiWindowFactory::RegisterGameWindows();
  const UiPackageEnum packages[] = {UiPackageEnum::Public, UiPackageEnum::Main, UiPackageEnum::Battle};
  for (UiPackageEnum package : packages) engine::Service<UiServices>().AddPackage(package);
  std::vector<UiWindowEntry> entries;
  for (UiEnum id : AllUiEnums()) {
    UiWindowEntry entry;
    entry.Id = id;
    entry.ClassName = UiCodeHelper::GetClassName(id);
    if (!UiWindowFactory::IsRegistered(entry.ClassName)) continue;
    for (UiPackageEnum package : packages) {
      const engine::UiPackage* loaded = engine::UiPackage::GetByName(ToString(package));
      if (loaded && loaded->GetItem(ToString(id))) {
        entry.Package = package;
        break;
      }
    }
    if (entry.Package == UiPackageEnum::Null) continue;
    entry.Layer = LayerOf(id);
    entry.Modal = OpenedModal(id);
    entry.Variants = VariantsOf(id);
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace siege
