#include "engine/services/AdNetworkRewardedAd.h"

namespace engine {

std::shared_ptr<AdNetworkRewardedAd> AdNetworkRewardedAd::Create(const std::string& placementId) {
  return std::shared_ptr<AdNetworkRewardedAd>(new AdNetworkRewardedAd(placementId));
}

AdNetworkRewardedAd::AdNetworkRewardedAd(const std::string& placementId) : AdNetworkAd(placementId, Format::Rewarded) {}

}  // namespace engine
