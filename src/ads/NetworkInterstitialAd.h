// NetworkInterstitialAd: the loader of one interstitial placement on the ad
// network (code 2). A closed interstitial counts as shown; one that cannot be
// shown is reported as an unsuccessful close so the caller is never left waiting.
#pragma once

#include "engine/services/AdNetworkInterstitialAd.h"
#include "src/ads/AdBase.h"

#include <memory>
#include <string>

namespace siege {

class NetworkInterstitialAd : public AdBase {
public:
  static constexpr int Type = 2;
  static constexpr int Platform = 2;

  explicit NetworkInterstitialAd(const std::string& placementId);

  void LoadAd() override;
  void ShowAd() override;
  bool IsAdReady() override;
  void DestroyAd() override;

  const std::shared_ptr<engine::AdNetworkInterstitialAd>& LoadingAd() const { return loadingAd; }
  const std::shared_ptr<engine::AdNetworkInterstitialAd>& ShowingAd() const { return showingAd; }

private:
  void HandleLoaded();
  void HandleFailedToLoad(const std::string& message);
  void HandleClosed();
  void HandleFailedToShow(const std::string& message);

  std::shared_ptr<engine::AdNetworkInterstitialAd> loadingAd;
  std::shared_ptr<engine::AdNetworkInterstitialAd> showingAd;
};

}  // namespace siege
