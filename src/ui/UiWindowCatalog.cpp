#include "src/ui/UiWindowCatalog.h"

#include "engine/ui/UiPackage.h"
#include "src/config/LanguageHelper.h"
#include "src/ui/UICodeHelper.h"
#include "src/ui/UIServices.h"
#include "src/ui/UIWindowFactory.h"

#include <map>

namespace siege {
namespace {
// A text the game shows in the message window: "no advertisement ready".
constexpr int SampleMessageText = 100055;

UiValues None() { return {}; }

const std::map<UiEnum, UiLayer>& Layers() {
  static const std::map<UiEnum, UiLayer> layers = {
      {UiEnum::Panel_Victor, UiLayer::Middle},    {UiEnum::Panel_Guide, UiLayer::Middle},
      {UiEnum::Panel_WinMeg, UiLayer::Middle},    {UiEnum::Panel_FlyItem, UiLayer::High},
      {UiEnum::Panel_LoadingMask, UiLayer::High},
  };
  return layers;
}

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
      {UiEnum::Panel_HandBook,
       {{"",
         [] {
           return UiValues{0, false};
         }}}},
      {UiEnum::Panel_WinMeg, {{"", [] { return UiValues{LanguageHelper::GetLanguage(SampleMessageText)}; }}}},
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
  UIWindowFactory::RegisterGameWindows();
  const UiPackageEnum packages[] = {UiPackageEnum::Public, UiPackageEnum::Main, UiPackageEnum::Battle};
  for (UiPackageEnum package : packages) UIServices::Instance().AddPackage(package);
  std::vector<UiWindowEntry> entries;
  for (UiEnum id : AllUiEnums()) {
    UiWindowEntry entry;
    entry.Id = id;
    entry.ClassName = UICodeHelper::GetClassName(id);
    if (!UIWindowFactory::IsRegistered(entry.ClassName)) continue;
    for (UiPackageEnum package : packages) {
      const engine::UiPackage* loaded = engine::UiPackage::GetByName(ToString(package));
      if (loaded && loaded->GetItem(ToString(id))) {
        entry.Package = package;
        break;
      }
    }
    if (entry.Package == UiPackageEnum::Null) continue;
    entry.Layer = LayerOf(id);
    entry.Variants = VariantsOf(id);
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace siege
