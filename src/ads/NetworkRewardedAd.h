// NetworkRewardedAd: the loader of one rewarded-video placement on the ad
// network (code 2). It relays the network's events into the placement state;
// the end of a show is left in currentShowingAd for the waterfall's tick.
#pragma once

#include "engine/services/AdNetworkRewardedAd.h"
#include "src/ads/AdBase.h"

#include <memory>
#include <string>

namespace siege {

class NetworkRewardedAd : public AdBase {
public:
  static constexpr int Type = 1;
  static constexpr int Platform = 2;

  NetworkRewardedAd(const std::string& placementId, int loadCount);

  void LoadAd() override;
  void ShowAd() override;
  bool IsAdReady() override;
  void DestroyAd() override;

  const std::shared_ptr<engine::AdNetworkRewardedAd>& LoadingAd() const { return loadingAd; }
  const std::shared_ptr<engine::AdNetworkRewardedAd>& ShowingAd() const { return showingAd; }

private:
  void HandleLoaded();
  void HandleFailedToLoad(const std::string& message);
  void HandleClosed();
  void HandleFailedToShow(const std::string& message);

  std::shared_ptr<engine::AdNetworkRewardedAd> loadingAd;
  std::shared_ptr<engine::AdNetworkRewardedAd> showingAd;
  // The reward of the show in progress, apart from IsShowSuccess, which a reload started
  // during the show clears.
  bool rewardEarned = false;
};

}  // namespace siege
