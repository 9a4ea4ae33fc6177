// SkinView: the battle's view of the skins, answered by the skin service:
// the player's skins in use, the defaults, the opponents' random clothes,
// the map models, the showcase soldier and the pool of skin models.
#pragma once

#include "src/battle/BattleHooks.h"

namespace siege {

class SkinView : public ISkinView {
public:
  std::map<SkinType, std::string> UseRoleSkin() const override;
  bool IsClothesDefaultSkin() const override;
  std::string GetDefaultSkinModelID(SkinType slot) const override;
  std::string SkinModelOfRow(int id) const override;
  // An index into the slot's skin list.
  int GetRandomSkin(SkinType slot) const override;
  std::string GetSkinConfigModel(SkinType slot, int pick) const override;
  std::string MapModel(int skinId) const override;
  void Recycle() override;
  void ShowRole(bool show) override;
};

}  // namespace siege
