// StaticProgressionTuning: progression tuning held as plain values. Made from
// the shipped data (FromShippedData: default skins from the skin table, the
// guides from the "GamegGuideConfigs" asset) or filled by hand in tests.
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
  int AutoGoldValueFactor = 3;
  int OpenSuperRewardCount = 3;
  int OpenSuperRewardRate = 30;
  int FrameRate = 60;
  std::shared_ptr<const GuideConfigs> Guides;

  int GetDefaultSkin(SkinType slot) const override;
  int GetSkinADCount(SkinType slot) const override;
  int GetSkinAD_CD() const override { return SkinAD_CD; }
  int AutoGoldValue() const override { return AutoGoldValueFactor; }
  int GetOpenSuperRewardCount() const override { return OpenSuperRewardCount; }
  int GetOpenSuperRewardRate() const override { return OpenSuperRewardRate; }
  int Frame() const override { return FrameRate; }
  const GuideConfig* GetGuideMeg(GuideType type, bool isLog) const override;

  // Default skins: the lowest id of each slot in the skin table; the guides from the
  // "GameConfig" bundle (none when the bundle or asset is absent).
  static std::shared_ptr<StaticProgressionTuning> FromShippedData();
  // The "GamegGuideConfigs" entry of the "GameConfig" bundle; null when it is absent.
  static std::shared_ptr<const GuideConfigs> LoadShippedGuides();

  static constexpr const char* GuideBundle = "GameConfig";
  static constexpr const char* GuideAsset = "GamegGuideConfigs";
};

}  // namespace siege
