// IProgressionTuning: the tuning values the player services read (default
// skins, advertisement counts and cool-down, super-reward limits, the
// frame-rate default, the guides). The shell binds the battle's tuning
// service; tests bind fixed values.
#pragma once

#include "src/player/GuideTypes.h"
#include "src/player/PlayerEnums.h"

namespace siege {

class IProgressionTuning {
public:
  virtual ~IProgressionTuning() = default;

  // The slot's default skin id; a slot without one logs "GetDefaultSkin\n未配置数据:::{0}" and gives 0.
  virtual int GetDefaultSkin(SkinType slot) const = 0;
  // Advertisements that unlock a skin of the slot; 3 for a slot without a value.
  virtual int GetSkinADCount(SkinType slot) const = 0;
  virtual int GetSkinAD_CD() const = 0;
  virtual int GetOpenSuperRewardCount() const = 0;
  virtual int GetOpenSuperRewardRate() const = 0;
  virtual int Frame() const = 0;
  // The guide's record, or null (logging "没有配置:\n" and the guide's name when isLog).
  virtual const GuideConfig* GetGuideMeg(GuideType type, bool isLog) const = 0;
};

}  // namespace siege
