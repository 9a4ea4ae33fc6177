#include "src/shell/GameProgressionTuning.h"

#include "src/battle/GameConfigService.h"

namespace siege {

int GameProgressionTuning::GetDefaultSkin(SkinType slot) const {
  return GameConfigService::Instance().GetDefaultSkin(slot);
}

int GameProgressionTuning::GetSkinADCount(SkinType slot) const {
  return GameConfigService::Instance().GetSkinADCount(slot);
}

int GameProgressionTuning::GetSkinAD_CD() const { return GameConfigService::Instance().GetSkinAD_CD(); }

int GameProgressionTuning::GetOpenSuperRewardCount() const {
  return GameConfigService::Instance().GetOpenSuperRewardCount();
}

int GameProgressionTuning::GetOpenSuperRewardRate() const {
  return GameConfigService::Instance().GetOpenSuperRewardRate();
}

int GameProgressionTuning::Frame() const { return GameConfigService::Instance().GetFrame(); }

const GuideConfig* GameProgressionTuning::GetGuideMeg(GuideType type, bool isLog) const {
  return GameConfigService::Instance().GetGuideMeg(type, isLog);
}

}  // namespace siege
