// StaticProgressionTuning: progression tuning held as plain values, filled by
// hand in the player tests; the guides can be read from the shipped
// "GamegGuideConfigs" asset without starting the tuning service.
#pragma once

#include "src/player/IProgressionTuning.h"

#include <map>
#include <memory>

namespace siege {

class StaticProgressionTuning : public IProgressionTuning {
public:
  static constexpr int MissingSkinADCount = 3;

  std::map<SkinType, int> DefaultSkin;
  std::map<SkinType, int> SkinADCount;
  int SkinAD_CD = 300;
  int OpenSuperRewardCount = 3;
  int OpenSuperRewardRate = 30;
  int FrameRate = 60;
  std::shared_ptr<const GuideConfigs> Guides;

  int GetDefaultSkin(SkinType slot) const override;
  int GetSkinADCount(SkinType slot) const override;
  int GetSkinAD_CD() const override { return SkinAD_CD; }
  int GetOpenSuperRewardCount() const override { return OpenSuperRewardCount; }
  int GetOpenSuperRewardRate() const override { return OpenSuperRewardRate; }
  int Frame() const override { return FrameRate; }
  const GuideConfig* GetGuideMeg(GuideType type, bool isLog) const override;

  // The "GamegGuideConfigs" entry of the "GameConfig" bundle; null when it is absent.
  static std::shared_ptr<const GuideConfigs> LoadShippedGuides();

  static constexpr const char* GuideBundle = "GameConfig";
  static constexpr const char* GuideAsset = "GamegGuideConfigs";
};

}  // namespace siege
