/*
 * Creates interstitials already owned by a shared_ptr, which the network's shared_from_this call
 * relies on.
 */
#include "engine/services/AdNetworkInterstitialAd.h"

namespace engine {

std::shared_ptr<AdNetworkInterstitialAd> AdNetworkInterstitialAd::Create(const std::string& placementId) {
  // std::make_shared could not reach the private constructor.
  return std::shared_ptr<AdNetworkInterstitialAd>(new AdNetworkInterstitialAd(placementId));
}

AdNetworkInterstitialAd::AdNetworkInterstitialAd(const std::string& placement)
    : AdNetworkAd(placement, Format::Interstitial) {}

}  // namespace engine
