// UiAdOverlay: draws the simulated ad network's full-screen "Advertisement"
// panel above every window and the toast: the title, the seconds left and a
// close button that closes the advertisement. Installed on the overlay at start-up.
#pragma once

#include "engine/services/AdNetworkOverlayView.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiText.h"

#include <memory>

namespace siege {

class UiAdOverlay : public engine::AdNetworkOverlayView {
public:
  static constexpr int SortingOrder = 100;
  static constexpr const char* PanelName = "Panel_Advertisement";
  static constexpr const char* CloseButtonName = "Btn_CloseAd";
  static constexpr const char* SecondsTextName = "Text_Seconds";

  ~UiAdOverlay() override;

  void OverlayOpened(engine::AdNetworkOverlay& overlay) override;
  void OverlayChanged(engine::AdNetworkOverlay& overlay) override;
  void OverlayClosed(engine::AdNetworkOverlay& overlay) override;

  engine::UiComponent* Panel() const { return panel.get(); }

private:
  void Build();
  void Remove();

  std::shared_ptr<engine::UiComponent> panel;
  engine::UiText* seconds = nullptr;
  engine::UiButton* close = nullptr;
  engine::AdNetworkOverlay* shown = nullptr;
};

}  // namespace siege
