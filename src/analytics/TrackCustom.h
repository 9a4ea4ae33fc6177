// TrackCustom: the game's composite advertising events, built from several
// TrackEvent calls. The ad waterfall and the windows with ad buttons call it.
#pragma once

#include <string>

namespace siege {

enum class TrackAdsType : int { Video = 0, Interstitial = 1 };

class TrackCustom {
public:
  static void AdButtonClickTrack(const std::string& sceneId);
  static void AdShowTrack(TrackAdsType adsType, const std::string& sceneId, int adPlatformType);
  static void AdRequireTrack(TrackAdsType adsType, const std::string& unitId);
  // Play time is carried by the analytics client's own records; nothing more is sent.
  static void TrackAppDuration(int time);
};

}  // namespace siege
