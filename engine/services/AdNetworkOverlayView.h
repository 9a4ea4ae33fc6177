// AdNetworkOverlayView: what the UI toolkit implements to draw the simulated
// network's full-screen "Advertisement" overlay above every window. The
// overlay calls it when it opens, each time its countdown changes, and when it closes.
#pragma once

namespace engine {

class AdNetworkOverlay;

class AdNetworkOverlayView {
public:
  virtual ~AdNetworkOverlayView() = default;
  virtual void OverlayOpened(AdNetworkOverlay& overlay) = 0;
  virtual void OverlayChanged(AdNetworkOverlay& overlay) = 0;
  virtual void OverlayClosed(AdNetworkOverlay& overlay) = 0;
};

}  // namespace engine
