#include "src/ads/PlatformController.h"

#include "engine/core/Log.h"
#include "src/ads/AdHooks.h"
#include "src/ads/NetworkAdController.h"
#include "src/config/ConfigTypes.h"

namespace siege {

void PlatformController::Init() { NetworkAdController::Instance().Init(); }

void PlatformController::LoadAd(int adsPlatform, const std::string& unitId, int adsType, const std::string& placementId,
                                int loadCount) {
  IAdTracking& tracking = AdHooks::Instance().Tracking();
  if (adsType == static_cast<int>(AdType::Video)) tracking.Event("VideoAdsRequire", unitId);
  if (adsType == static_cast<int>(AdType::Screen)) tracking.Event("PageAdsRequire", unitId);
  tracking.Event("AdRequire");
  engine::Log::Info("LoadAd{0}", placementId);
  if (adsPlatform == ServedPlatform) NetworkAdController::Instance().LoadAds(adsType, unitId, placementId, loadCount);
}

void PlatformController::ShowAd(int adsPlatform, const std::string& unitId, int adsType,
                                const std::string& placementId) {
  if (adsPlatform == ServedPlatform) NetworkAdController::Instance().ShowAds(adsType, unitId, placementId);
}

bool PlatformController::IsReady(int adsPlatform, int adsType, const std::string& placementId) {
  return adsPlatform == ServedPlatform && NetworkAdController::Instance().IsAdReady(adsType, placementId);
}

bool PlatformController::IsInLoad(int adsPlatform, int adsType, const std::string& placementId) {
  return adsPlatform == ServedPlatform && NetworkAdController::Instance().IsInLoad(adsType, placementId);
}

void PlatformController::SetNoFill(int adsPlatform, int adsType, const std::string& placementId, double endTime) {
  if (adsPlatform == ServedPlatform) NetworkAdController::Instance().SetNoFill(adsType, placementId, endTime);
}

}  // namespace siege
