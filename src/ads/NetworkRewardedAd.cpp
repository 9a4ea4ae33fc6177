/*
 * Runs a rewarded ad from load to close, with the waiting ad in loadingAd and the playing one in
 * showingAd. ShowAd starts a show, the reward event may follow, and a close or a show failure ends
 * it; rewardEarned carries the outcome between these steps.
 */
#include "src/ads/NetworkRewardedAd.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/ads/NetworkAdController.h"

namespace siege {

NetworkRewardedAd::NetworkRewardedAd(const std::string& placementId, int loadCount) {
  AdType = Type;
  AdPlatform = Platform;
  LogTag = "NetworkRewardedAd";
  PlacementId = placementId;
  LoadCount = loadCount;
}

void NetworkRewardedAd::LoadAd() {
  loadingAd = engine::AdNetworkRewardedAd::Create(PlacementId);
  loadingAd->OnAdLoaded += engine::Delegate<void()>([this] { HandleLoaded(); });
  loadingAd->OnAdFailedToLoad += engine::Delegate<void(std::string)>([this](std::string m) { HandleFailedToLoad(m); });
  loadingAd->OnAdOpening +=
      engine::Delegate<void()>([] { engine::Log::Info("HandleRewardedAdOpening event received"); });
  // Only records the reward. The outcome is reported at the close, so an ad closed before this
  // event arrives ends as unsuccessful.
  loadingAd->OnUserEarnedReward += engine::Delegate<void()>([this] {
    IsShowSuccess = true;
    rewardEarned = true;
  });
  loadingAd->OnAdFailedToShow += engine::Delegate<void(std::string)>([this](std::string m) { HandleFailedToShow(m); });
  loadingAd->OnAdClosed += engine::Delegate<void()>([this] { HandleClosed(); });
  loadingAd->Load(engine::AdNetworkRequest{});
}

void NetworkRewardedAd::HandleLoaded() {
  LoadSuccess();
  engine::Service<NetworkAdController>().OnAdLoadReady(PlacementId);
}

void NetworkRewardedAd::HandleFailedToLoad(const std::string& message) {
  LoadError(message, false);
  // This network never reports its failures as no-fill.
  engine::Service<NetworkAdController>().OnAdLoadError(PlacementId, false, message);
}

void NetworkRewardedAd::HandleFailedToShow(const std::string& message) {
  engine::Log::Info("{0} ad failed to show with error: {1}", Tag(), message);
  rewardEarned = false;
  AdClosed(false);
  currentShowingAd = true;
  showingAd.reset();
}

// Releases just the shown ad, so one that loaded during the show stays in loadingAd, ready for the
// next.
void NetworkRewardedAd::HandleClosed() {
  AdClosed(rewardEarned);
  currentShowingAd = true;
  showingAd.reset();
}

void NetworkRewardedAd::ShowAd() {
  // Clears the previous show's result. Without this, an ad closed early after a fully watched one
  // would still report success.
  rewardEarned = false;
  showingAd = std::move(loadingAd);
  loadingAd.reset();
  if (showingAd) showingAd->Show();
}

// AdBase's own state, an ad in the slot and the network's IsLoaded() must all agree.
bool NetworkRewardedAd::IsAdReady() { return AdBase::IsAdReady() && loadingAd && loadingAd->IsLoaded(); }

void NetworkRewardedAd::DestroyAd() {
  loadingAd.reset();
  showingAd.reset();
}

}  // namespace siege
