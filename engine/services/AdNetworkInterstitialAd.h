// AdNetworkInterstitialAd: a full-screen interstitial of the simulated
// network. It earns no reward; OnAdLeavingApplication exists for parity with
// the events a phone SDK offers and is never raised on the desktop.
#pragma once

#include "engine/services/AdNetworkAd.h"

#include <memory>
#include <string>

namespace engine {

class AdNetworkInterstitialAd : public AdNetworkAd {
public:
  static std::shared_ptr<AdNetworkInterstitialAd> Create(const std::string& placementId);

  Event<> OnAdLeavingApplication;

private:
  explicit AdNetworkInterstitialAd(const std::string& placementId);
};

}  // namespace engine
