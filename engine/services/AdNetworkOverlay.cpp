/*
 * Runs the countdown on times supplied by the caller, reporting its end and the close at most once
 * per opening.
 */
#include "engine/services/AdNetworkOverlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

// Rounds up, so 4.2 seconds left shows 5 and 0 appears only when time is up.
int AdNetworkOverlay::SecondsLeft() const { return static_cast<int>(std::ceil(std::max(0.0, remaining))); }

void AdNetworkOverlay::Open(const std::string& placement, bool isRewarded, double lengthSeconds, double now,
                            Callbacks value) {
  placementId = placement;
  rewarded = isRewarded;
  callbacks = std::move(value);
  endAt = now + std::max(0.0, lengthSeconds);
  remaining = endAt - now;
  lastShownSeconds = SecondsLeft();
  countdownReported = false;
  visible = true;
  if (view) view->OverlayOpened(*this);
}

void AdNetworkOverlay::Advance(double now, bool autoClose) {
  if (!visible) return;
  remaining = std::max(0.0, endAt - now);
  if (SecondsLeft() != lastShownSeconds) {
    lastShownSeconds = SecondsLeft();
    if (view) view->OverlayChanged(*this);
  }
  if (remaining <= 0.0) EndCountdown();
  // Comes after EndCountdown, so a rewarded ad reports its reward before its close.
  if (autoClose && countdownReported) Close();
}

void AdNetworkOverlay::FinishCountdown() {
  if (!visible) return;
  remaining = 0.0;
  // Keeps a later Advance from bringing back the time that was skipped.
  endAt = 0.0;
  lastShownSeconds = 0;
  if (view) view->OverlayChanged(*this);
  EndCountdown();
}

void AdNetworkOverlay::EndCountdown() {
  if (countdownReported) return;
  countdownReported = true;
  if (callbacks.CountdownEnded) callbacks.CountdownEnded();
}

void AdNetworkOverlay::Close() {
  if (!visible) return;
  visible = false;
  // Moved out first, so a view or callback that reopens the overlay does not lose its new
  // callbacks.
  Callbacks ended = std::move(callbacks);
  callbacks = {};
  if (view) view->OverlayClosed(*this);
  if (ended.Closed) ended.Closed();
}

}  // namespace engine
