#include "src/battle/BattleHooks.h"

#include "engine/core/Random.h"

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

std::string ISkinView::GetDefaultSkinModelID(SkinType slot) const { return ToString(slot) + "_0"; }

int ISkinView::GetRanmSkin(SkinType /*slot*/) const { return engine::Random::Range(0, DefaultClothesChoices); }

std::string ISkinView::GetSkinConfigModel(SkinType /*slot*/, int id) const { return SkinModelOfRow(id); }

bool IAdView::TryOpenSuperReward(int rate) const { return engine::Random::Range(PercentMin, PercentMax) < rate; }

}  // namespace siege
