/*
 * Splits an advertising moment into several TrackEvent::Event calls, a detailed name beside a
 * general total, which all stay silent until TrackEvent::Init has run.
 */
#include "src/analytics/TrackCustom.h"

#include "src/analytics/TrackEvent.h"

namespace siege {

void TrackCustom::AdButtonClickTrack(const std::string& sceneId) {
  TrackEvent::Event("AD_Click");
  // For scene "shop" the pair sent is "AD_Click" and "AD_Click_shop".
  TrackEvent::Event("AD_Click_" + sceneId);
}

void TrackCustom::AdShowTrack(TrackAdsType adsType, const std::string& sceneId, int /*adPlatformType*/) {
  TrackEvent::Event("AD_" + sceneId);
  TrackEvent::Event(adsType == TrackAdsType::Video ? "AD_Video_Show" : "AD_Page_Show");
  TrackEvent::Event("AD_Show");
}

void TrackCustom::AdRequireTrack(TrackAdsType adsType, const std::string& unitId) {
  TrackEvent::Event(adsType == TrackAdsType::Video ? "VideoAdsRequire" : "PageAdsRequire", unitId);
  TrackEvent::Event("AdRequire");
}

void TrackCustom::TrackAppDuration(int /*time*/) {}

}  // namespace siege
