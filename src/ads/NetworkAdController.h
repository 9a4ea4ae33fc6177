// NetworkAdController: the adapter of the ad network with code 2. It starts
// the network's SDK, keeps one loader per placement and type, and relays load
// results to the waterfall. PlatformController forwards every code-2 call here.
#pragma once

#include "engine/core/ServiceSet.h"
#include "src/ads/NetworkInterstitialAd.h"
#include "src/ads/NetworkRewardedAd.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace siege {

class NetworkAdController {
public:
  static constexpr int RewardedType = 1;
  static constexpr int InterstitialType = 2;

  // The network SDK has reported that it is initialised.
  bool isInit = false;

  // Starts the network SDK with the settings it was configured with; isInit turns true when it
  // reports completion.
  void Init();
  void LoadAds(int adsType, const std::string& unitId, const std::string& placementId, int loadCount);
  void ShowAds(int adsType, const std::string& unitId, const std::string& placementId);
  bool IsAdReady(int adsType, const std::string& placementId);
  bool IsInLoad(int adsType, const std::string& placementId);
  void SetNoFill(int adsType, const std::string& placementId, double endTime);
  // The first rewarded, then interstitial, loader whose show has ended; its flag is cleared.
  // True only when one was found and the SDK is initialised.
  bool GetCurrentShowingAd(AdBase*& ad);

  void OnAdLoadReady(const std::string& placementId);
  void OnAdLoadError(const std::string& placementId, bool isNoFill, const std::string& error);

  // The loader of a placement, or null (no loader is made).
  AdBase* FindLoader(int adsType, const std::string& placementId) const;
  size_t LoaderCount() const { return rewardedAds.size() + interstitialAds.size(); }

private:
  friend class engine::ServiceSet;
  NetworkAdController() = default;

  AdBase* GetOrCreateLoader(int adsType, const std::string& placementId, int loadCount);

  // Kept in creation order, which decides which ended show is reported first.
  std::vector<std::pair<std::string, std::unique_ptr<NetworkRewardedAd>>> rewardedAds;
  std::vector<std::pair<std::string, std::unique_ptr<NetworkInterstitialAd>>> interstitialAds;
  bool initStarted = false;
};

}  // namespace siege
