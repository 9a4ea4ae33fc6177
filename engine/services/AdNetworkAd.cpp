#include "engine/services/AdNetworkAd.h"

#include "engine/services/AdNetwork.h"

#include <utility>

namespace engine {

AdNetworkAd::AdNetworkAd(std::string placement, Format kind) : placementId(std::move(placement)), format(kind) {}

void AdNetworkAd::Load(const AdNetworkRequest& /*request*/) {
  if (destroyed) return;
  AdNetwork::Instance().RequestLoad(*this);
}

void AdNetworkAd::Show() {
  if (destroyed) return;
  AdNetwork::Instance().RequestShow(*this);
}

void AdNetworkAd::Destroy() {
  if (destroyed) return;
  destroyed = true;
  loaded = false;
  loading = false;
  if (AdNetwork::Exists()) AdNetwork::Instance().Forget(*this);
}

}  // namespace engine
