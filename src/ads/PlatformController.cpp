/*
 * Keeps no state: a call that carries a network code is compared with ServedPlatform and, on a
 * match, handed to NetworkAdController, whose own isInit check still applies. Init has no code to
 * test and starts that adapter directly.
 */
#include "src/ads/PlatformController.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/ads/AdHooks.h"
#include "src/ads/NetworkAdController.h"
#include "src/config/ConfigTypes.h"

namespace siege {

void PlatformController::Init() { engine::Service<NetworkAdController>().Init(); }

void PlatformController::LoadAd(int adsPlatform, const std::string& unitId, int adsType, const std::string& placementId,
                                int loadCount) {
  // A video load sends VideoAdsRequire labelled with the unit id, then the unlabelled AdRequire; a
  // type that is neither video nor screen sends AdRequire alone. The events go out even if the
  // adapter then drops the load.
  IAdTracking& tracking = engine::Service<AdHooks>().Tracking();
  if (adsType == static_cast<int>(AdType::Video)) tracking.Event("VideoAdsRequire", unitId);
  if (adsType == static_cast<int>(AdType::Screen)) tracking.Event("PageAdsRequire", unitId);
  tracking.Event("AdRequire");
  engine::Log::Info("LoadAd{0}", placementId);
  if (adsPlatform == ServedPlatform)
    engine::Service<NetworkAdController>().LoadAds(adsType, unitId, placementId, loadCount);
}

void PlatformController::ShowAd(int adsPlatform, const std::string& unitId, int adsType,
                                const std::string& placementId) {
  if (adsPlatform == ServedPlatform) engine::Service<NetworkAdController>().ShowAds(adsType, unitId, placementId);
}

bool PlatformController::IsReady(int adsPlatform, int adsType, const std::string& placementId) {
  return adsPlatform == ServedPlatform && engine::Service<NetworkAdController>().IsAdReady(adsType, placementId);
}

// For code 2 before the SDK is up, this is true while IsReady is false; for another code both are
// false.
bool PlatformController::IsInLoad(int adsPlatform, int adsType, const std::string& placementId) {
  return adsPlatform == ServedPlatform && engine::Service<NetworkAdController>().IsInLoad(adsType, placementId);
}

void PlatformController::SetNoFill(int adsPlatform, int adsType, const std::string& placementId, double endTime) {
  if (adsPlatform == ServedPlatform) engine::Service<NetworkAdController>().SetNoFill(adsType, placementId, endTime);
}

}  // namespace siege
