/*
 * Routes loads, shows and state queries to the loader that matches an ad type and placement id,
 * and passes load results on to AdGroupController. Init has to complete first: until the SDK's
 * callback sets isInit, loads and shows are dropped and results are not relayed. A finished show
 * is picked up by polling, when GetCurrentShowingAd finds the flag its loader raised.
 */
#include "src/ads/NetworkAdController.h"

#include "engine/core/ServiceSet.h"
#include "engine/services/AdNetwork.h"
#include "src/ads/AdGroupController.h"

#include <algorithm>

namespace siege {
namespace {

// Serves both lists, as either loader type converts to AdBase*. The pointer stays good when the
// vector grows, because the loader itself lives on the heap.
template <typename Loaders>
AdBase* Find(const Loaders& loaders, const std::string& placementId) {
  auto it = std::find_if(loaders.begin(), loaders.end(), [&](const auto& entry) { return entry.first == placementId; });
  return it == loaders.end() ? nullptr : it->second.get();
}

}  // namespace

void NetworkAdController::Init() {
  if (initStarted) return;
  // Set before the call rather than in its callback, so a second Init does nothing while the SDK
  // is still starting.
  initStarted = true;
  engine::Service<engine::AdNetwork>().Initialize([] { engine::Service<NetworkAdController>().isInit = true; });
}

AdBase* NetworkAdController::FindLoader(int adsType, const std::string& placementId) const {
  if (adsType == RewardedType) return Find(rewardedAds, placementId);
  if (adsType == InterstitialType) return Find(interstitialAds, placementId);
  return nullptr;
}

// loadCount matters only when a rewarded loader is made here: an existing loader is returned
// unchanged, and an interstitial takes no count.
AdBase* NetworkAdController::GetOrCreateLoader(int adsType, const std::string& placementId, int loadCount) {
  if (AdBase* loader = FindLoader(adsType, placementId)) return loader;
  if (adsType == RewardedType) {
    rewardedAds.emplace_back(placementId, std::make_unique<NetworkRewardedAd>(placementId, loadCount));
    return rewardedAds.back().second.get();
  }
  if (adsType == InterstitialType) {
    interstitialAds.emplace_back(placementId, std::make_unique<NetworkInterstitialAd>(placementId));
    return interstitialAds.back().second.get();
  }
  return nullptr;
}

void NetworkAdController::LoadAds(int adsType, const std::string& unitId, const std::string& placementId,
                                  int loadCount) {
  if (!isInit) return;
  if (AdBase* loader = GetOrCreateLoader(adsType, placementId, loadCount)) loader->StartLoad(unitId);
}

void NetworkAdController::ShowAds(int adsType, const std::string& unitId, const std::string& placementId) {
  if (!isInit) return;
  if (AdBase* loader = FindLoader(adsType, placementId)) loader->StartShow(unitId);
}

bool NetworkAdController::IsAdReady(int adsType, const std::string& placementId) {
  if (!isInit) return false;
  AdBase* loader = FindLoader(adsType, placementId);
  return loader != nullptr && loader->IsAdReady();
}

bool NetworkAdController::IsInLoad(int adsType, const std::string& placementId) {
  // Reads as busy before the SDK is up, as it does below for an ad type that has no loader.
  if (!isInit) return true;
  AdBase* loader = GetOrCreateLoader(adsType, placementId, 1);
  return loader == nullptr || loader->IsInLoad;
}

void NetworkAdController::SetNoFill(int adsType, const std::string& placementId, double endTime) {
  if (AdBase* loader = FindLoader(adsType, placementId)) loader->SetNoFillEndTime(endTime);
}

// Hands out one ended show per call and leaves the flags of the others set. If a rewarded and an
// interstitial show have both ended, the first call gives the rewarded loader and the next call
// the interstitial.
bool NetworkAdController::GetCurrentShowingAd(AdBase*& ad) {
  ad = nullptr;
  for (auto& entry : rewardedAds) {
    if (entry.second->currentShowingAd) {
      ad = entry.second.get();
      break;
    }
  }
  if (ad == nullptr) {
    for (auto& entry : interstitialAds) {
      if (entry.second->currentShowingAd) {
        ad = entry.second.get();
        break;
      }
    }
  }
  if (ad == nullptr) return false;
  ad->currentShowingAd = false;
  return isInit;
}

void NetworkAdController::OnAdLoadReady(const std::string& placementId) {
  if (isInit) engine::Service<AdGroupController>().OnPlacementReady(placementId);
}

void NetworkAdController::OnAdLoadError(const std::string& placementId, bool isNoFill, const std::string& error) {
  if (isInit) engine::Service<AdGroupController>().OnPlacementLoadError(placementId, isNoFill, error);
}

}  // namespace siege
