#include "src/battle/BattleHooks.h"

#include "engine/core/Random.h"
#include "src/battle/GameConfigService.h"
#include "src/config/ConfigService.h"
#include "src/config/SkinConfig.h"

namespace siege {
namespace {
// The default clothes skins an opponent may draw from.
constexpr int DefaultClothesChoices = 6;
// A percentage draw runs from 1 to 100.
constexpr int PercentMin = 1;
constexpr int PercentMax = 101;
}  // namespace

std::map<SkinType, std::string> ISkinView::UseRoleSkin() const {
  return {{SkinType::Shield, GetDefaultSkinModelID(SkinType::Shield)},
          {SkinType::Clothes, SkinModelOfRow(0)},
          {SkinType::Weapon, GetDefaultSkinModelID(SkinType::Weapon)},
          {SkinType::Lance, GetDefaultSkinModelID(SkinType::Lance)},
          {SkinType::Horse, GetDefaultSkinModelID(SkinType::Horse)},
          {SkinType::OnHorseWeapon, GetDefaultSkinModelID(SkinType::OnHorseWeapon)}};
}

std::string ISkinView::GetDefaultSkinModelID(SkinType slot) const {
  return SkinModelOfRow(GameConfigService::Instance().GetDefaultSkin(slot));
}

std::string ISkinView::SkinModelOfRow(int id) const {
  auto row = ConfigService::sharedInstance().TryGet<SkinConfig>(id);
  return row ? row->ModelID : "Skin_" + std::to_string(id);
}

int ISkinView::GetRanmSkin(SkinType slot) const {
  std::vector<int> ids;
  if (ConfigService::sharedInstance().GetCategory(typeid(SkinConfig))) {
    for (const auto& row : ConfigService::sharedInstance().GetAll<SkinConfig>()) {
      if (row->SkinType == static_cast<int>(slot)) ids.push_back(row->Id);
    }
  }
  if (ids.empty()) return engine::Random::Range(0, DefaultClothesChoices);
  return ids[engine::Random::Range(0, static_cast<int>(ids.size()))];
}

std::string ISkinView::GetSkinConfigModel(SkinType /*slot*/, int id) const { return SkinModelOfRow(id); }

bool IAdView::TryOpenSuperReward(int rate) const { return engine::Random::Range(PercentMin, PercentMax) < rate; }

}  // namespace siege
