// AdNetworkRewardedAd: a rewarded video of the simulated network. Besides the
// common events it reports OnUserEarnedReward when the overlay's countdown
// runs out before the viewer closes it.
#pragma once

#include "engine/services/AdNetworkAd.h"

#include <memory>
#include <string>

namespace engine {

class AdNetworkRewardedAd : public AdNetworkAd {
public:
  static std::shared_ptr<AdNetworkRewardedAd> Create(const std::string& placementId);

  Event<> OnUserEarnedReward;

private:
  explicit AdNetworkRewardedAd(const std::string& placementId);
};

}  // namespace engine
