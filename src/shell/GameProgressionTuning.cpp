/*
 * Answers the player services' tuning questions by passing each one to GameConfigService. It holds
 * no values of its own and looks the service up on every call, so there is no cached copy to
 * refresh.
 */
#include "src/shell/GameProgressionTuning.h"

#include "engine/core/ServiceSet.h"
#include "src/battle/GameConfigService.h"

namespace siege {

int GameProgressionTuning::GetDefaultSkin(SkinType slot) const {
  return engine::Service<GameConfigService>().GetDefaultSkin(slot);
}

int GameProgressionTuning::GetSkinADCount(SkinType slot) const {
  return engine::Service<GameConfigService>().GetSkinADCount(slot);
}

int GameProgressionTuning::GetSkinAD_CD() const { return engine::Service<GameConfigService>().GetSkinAD_CD(); }

int GameProgressionTuning::GetOpenSuperRewardCount() const {
  return engine::Service<GameConfigService>().GetOpenSuperRewardCount();
}

int GameProgressionTuning::GetOpenSuperRewardRate() const {
  return engine::Service<GameConfigService>().GetOpenSuperRewardRate();
}

int GameProgressionTuning::Frame() const { return engine::Service<GameConfigService>().GetFrame(); }

// Hands on the service's own pointer unchecked; nothing is copied here and this class does not own
// the result.
const GuideConfig* GameProgressionTuning::GetGuideMeg(GuideType type, bool isLog) const {
  return engine::Service<GameConfigService>().GetGuideMeg(type, isLog);
}

}  // namespace siege
