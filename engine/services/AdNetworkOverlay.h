// AdNetworkOverlay: the state of the simulated network's full-screen ad: the
// "Advertisement" title, a countdown and a close button. The network opens it
// on a show and advances it on every pump; the UI draws it through a view and
// calls Close() when the close button is pressed. Headless runs drive it directly.
#pragma once

#include "engine/services/AdNetworkOverlayView.h"

#include <functional>
#include <string>

namespace engine {

class AdNetworkOverlay {
public:
  static constexpr const char* Title = "Advertisement";

  bool Visible() const { return visible; }
  bool Rewarded() const { return rewarded; }
  const std::string& PlacementId() const { return placementId; }
  // Whole seconds shown on the countdown (0 once it has ended).
  int SecondsLeft() const;
  double RemainingSeconds() const { return remaining; }

  // The close button. Closing before the countdown ends forfeits the reward.
  void Close();
  // Lets the countdown run out at once (tests, and viewers who skip ahead).
  void FinishCountdown();

  void SetView(AdNetworkOverlayView* value) { view = value; }
  AdNetworkOverlayView* View() const { return view; }

  // Used by the network.
  struct Callbacks {
    std::function<void()> CountdownEnded;
    std::function<void()> Closed;
  };
  void Open(const std::string& placement, bool isRewarded, double lengthSeconds, double now, Callbacks callbacks);
  void Advance(double now, bool autoClose);

private:
  void EndCountdown();

  AdNetworkOverlayView* view = nullptr;
  Callbacks callbacks;
  std::string placementId;
  double endAt = 0.0;
  double remaining = 0.0;
  int lastShownSeconds = -1;
  bool visible = false;
  bool rewarded = false;
  bool countdownReported = false;
};

}  // namespace engine
