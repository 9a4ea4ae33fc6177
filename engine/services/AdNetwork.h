// AdNetwork: the desktop stand-in for the advertising network's SDK (network
// code 2). It starts after a delay, fills or fails loads after a delay at a
// set fill rate, and shows one ad at a time in its full-screen overlay. Its
// answers are queued and delivered when the world pumps it once a frame, so
// listeners see them the way a phone SDK's callbacks arrive: between frames.
#pragma once

#include "engine/core/ServiceSet.h"
#include "engine/services/AdNetworkAd.h"
#include "engine/services/AdNetworkOverlay.h"
#include "engine/services/AdNetworkSettings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AdNetwork {
public:
  static constexpr const char* NoFillError = "No fill";
  static constexpr const char* InternalError = "Internal error";
  static constexpr const char* NotInitializedError = "Not initialized";
  static constexpr const char* NotLoadedError = "Ad not loaded";
  static constexpr const char* BusyError = "Another ad is showing";
  static constexpr const char* ShowError = "Ad failed to show";

  void Configure(const AdNetworkSettings& settings);
  const AdNetworkSettings& Settings() const { return settings; }

  // Starts the SDK; onInitialized runs from the pump once the start-up delay has passed.
  void Initialize(std::function<void()> onInitialized);
  bool IsInitialized() const { return initialized; }

  // Advances the network to `now` (seconds of real time since start) and delivers what is due.
  // A world system calls it after the frame's updates; tests may call it directly.
  void Pump(double now);

  AdNetworkOverlay& Overlay() { return overlay; }
  size_t PendingLoadCount() const { return loads.size(); }

  AdNetwork();

private:
  friend class AdNetworkAd;

  struct PendingLoad {
    std::weak_ptr<AdNetworkAd> Ad;
    double DueAt = 0.0;
    std::optional<std::string> Error;
  };
  struct PendingEvent {
    std::weak_ptr<AdNetworkAd> Ad;
    std::function<void(AdNetworkAd&)> Deliver;
  };

  void RequestLoad(AdNetworkAd& ad);
  void RequestShow(AdNetworkAd& ad);
  void Forget(AdNetworkAd& ad);
  void Post(AdNetworkAd& ad, std::function<void(AdNetworkAd&)> deliver);
  void FailShow(AdNetworkAd& ad, const std::string& error);
  std::optional<std::string> DrawLoadOutcome() const;
  double Delay(double seconds) const;
  static double Now();
  static void EnsurePump();

  AdNetworkSettings settings;
  AdNetworkOverlay overlay;
  std::vector<PendingLoad> loads;
  std::vector<PendingEvent> events;
  std::shared_ptr<AdNetworkAd> showing;
  std::function<void()> onInitialized;
  double initAt = 0.0;
  bool initRequested = false;
  bool initialized = false;
};

}  // namespace engine
