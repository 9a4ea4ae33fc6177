/*
 * Passes Format::Rewarded to the base, which makes the network install the countdown callback that
 * posts the reward.
 */
#include "engine/services/AdNetworkRewardedAd.h"

namespace engine {

std::shared_ptr<AdNetworkRewardedAd> AdNetworkRewardedAd::Create(const std::string& placementId) {
  return std::shared_ptr<AdNetworkRewardedAd>(new AdNetworkRewardedAd(placementId));
}

AdNetworkRewardedAd::AdNetworkRewardedAd(const std::string& placement) : AdNetworkAd(placement, Format::Rewarded) {}

}  // namespace engine
