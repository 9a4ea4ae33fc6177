// AdNetworkAd: one ad object of the simulated advertising network, made for
// one placement. The adapter loads it, asks whether it is loaded and shows it;
// the network answers later through its events, as a phone SDK does.
#pragma once

#include "engine/core/Delegate.h"

#include <memory>
#include <string>

namespace engine {

// The options of an ad request; the simulation takes none.
struct AdNetworkRequest {};

class AdNetworkAd : public std::enable_shared_from_this<AdNetworkAd> {
public:
  enum class Format { Rewarded, Interstitial };

  virtual ~AdNetworkAd() = default;
  AdNetworkAd(const AdNetworkAd&) = delete;
  AdNetworkAd& operator=(const AdNetworkAd&) = delete;

  const std::string& PlacementId() const { return placementId; }

  // Starts a load; the outcome arrives as OnAdLoaded or OnAdFailedToLoad.
  void Load(const AdNetworkRequest& request);
  bool IsLoaded() const { return loaded; }
  bool IsLoading() const { return loading; }
  // Shows the loaded ad full screen: OnAdOpening, then OnAdClosed when the viewer closes it,
  // or OnAdFailedToShow when it cannot be shown.
  void Show();
  // No event of this ad is delivered any more; a showing overlay is taken down.
  void Destroy();
  bool IsDestroyed() const { return destroyed; }

  Event<> OnAdLoaded;
  Event<std::string> OnAdFailedToLoad;
  Event<> OnAdOpening;
  Event<std::string> OnAdFailedToShow;
  Event<> OnAdClosed;

protected:
  AdNetworkAd(std::string placementId, Format format);

private:
  friend class AdNetwork;
  std::string placementId;
  Format format;
  bool loaded = false;
  bool loading = false;
  bool destroyed = false;
};

}  // namespace engine
