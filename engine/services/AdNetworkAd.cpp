/*
 * Forwards load and show calls to the AdNetwork service and ignores them once the ad is destroyed.
 */
#include "engine/services/AdNetworkAd.h"

#include "engine/core/ServiceSet.h"
#include "engine/services/AdNetwork.h"

#include <utility>

namespace engine {

AdNetworkAd::AdNetworkAd(std::string placement, Format kind) : placementId(std::move(placement)), format(kind) {}

void AdNetworkAd::Load(const AdNetworkRequest& /*request*/) {
  if (destroyed) return;
  engine::Service<AdNetwork>().RequestLoad(*this);
}

void AdNetworkAd::Show() {
  if (destroyed) return;
  engine::Service<AdNetwork>().RequestShow(*this);
}

void AdNetworkAd::Destroy() {
  if (destroyed) return;
  // Set before Forget, whose overlay close may post an event that Pump must drop.
  destroyed = true;
  loaded = false;
  loading = false;
  if (engine::HasService<AdNetwork>()) engine::Service<AdNetwork>().Forget(*this);
}

}  // namespace engine
