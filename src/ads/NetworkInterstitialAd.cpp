/*
 * Moves one ad object through two slots: LoadAd creates it in loadingAd, and ShowAd shifts it to
 * showingAd. The ad's events update the AdBase state, and load results go straight to
 * NetworkAdController. The end of a show, good or bad, is only flagged in currentShowingAd for a
 * later poll.
 */
#include "src/ads/NetworkInterstitialAd.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/ads/NetworkAdController.h"

namespace siege {

NetworkInterstitialAd::NetworkInterstitialAd(const std::string& placementId) {
  AdType = Type;
  AdPlatform = Platform;
  LogTag = "NetworkInterstitialAd";
  PlacementId = placementId;
  LoadCount = 1;
}

// The handlers are attached before Load, so a result that arrives at once still reaches them. They
// capture this, which ties them to the loader's lifetime.
void NetworkInterstitialAd::LoadAd() {
  loadingAd = engine::AdNetworkInterstitialAd::Create(PlacementId);
  loadingAd->OnAdLoaded += engine::Delegate<void()>([this] { HandleLoaded(); });
  loadingAd->OnAdFailedToLoad += engine::Delegate<void(std::string)>([this](std::string m) { HandleFailedToLoad(m); });
  loadingAd->OnAdOpening +=
      engine::Delegate<void()>([] { engine::Log::Info("HandleRewardedAdOpening event received"); });
  loadingAd->OnAdFailedToShow += engine::Delegate<void(std::string)>([this](std::string m) { HandleFailedToShow(m); });
  loadingAd->OnAdClosed += engine::Delegate<void()>([this] { HandleClosed(); });
  loadingAd->OnAdLeavingApplication += engine::Delegate<void()>([] {});
  loadingAd->Load(engine::AdNetworkRequest{});
}

void NetworkInterstitialAd::HandleLoaded() {
  LoadSuccess();
  engine::Service<NetworkAdController>().OnAdLoadReady(PlacementId);
}

// The false passed in both calls says the failure is not a no-fill.
void NetworkInterstitialAd::HandleFailedToLoad(const std::string& message) {
  LoadError(message, false);
  engine::Service<NetworkAdController>().OnAdLoadError(PlacementId, false, message);
}

void NetworkInterstitialAd::HandleClosed() {
  AdClosed(true);
  currentShowingAd = true;
  DestroyAd();
}

void NetworkInterstitialAd::HandleFailedToShow(const std::string& message) {
  engine::Log::Info("{0} ad failed to show with error: {1}", Tag(), message);
  AdClosed(false);
  currentShowingAd = true;
  DestroyAd();
}

// Emptying loadingAd makes IsAdReady false until another ad has loaded.
void NetworkInterstitialAd::ShowAd() {
  showingAd = std::move(loadingAd);
  loadingAd.reset();
  if (showingAd) showingAd->Show();
}

bool NetworkInterstitialAd::IsAdReady() { return AdBase::IsAdReady() && loadingAd && loadingAd->IsLoaded(); }

// Drops the ad waiting in loadingAd as well as the one on show; only the shown one gets an
// explicit Destroy() before its pointer is released.
void NetworkInterstitialAd::DestroyAd() {
  loadingAd.reset();
  if (showingAd) showingAd->Destroy();
  showingAd.reset();
}

}  // namespace siege
