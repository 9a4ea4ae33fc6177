// GameProgressionTuning: the player services' tuning, answered by the
// battle's tuning service from bundle "GameConfig": default skins, skin
// advertisement counts and cool-down, super-reward limits, frame rate, guides.
#pragma once

#include "src/player/IProgressionTuning.h"

namespace siege {

class GameProgressionTuning : public IProgressionTuning {
public:
  int GetDefaultSkin(SkinType slot) const override;
  int GetSkinADCount(SkinType slot) const override;
  int GetSkinAD_CD() const override;
  int GetOpenSuperRewardCount() const override;
  int GetOpenSuperRewardRate() const override;
  int Frame() const override;
  const GuideConfig* GetGuideMeg(GuideType type, bool isLog) const override;
};

}  // namespace siege
