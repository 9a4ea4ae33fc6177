// UiAdOverlay: draws the simulated ad network's full-screen advertisement
// above every window and the toast: a card with its picture and title, a ring
// of dots that empties as the countdown runs, the seconds left inside it, and a
// round close button on the card's corner. Installed on the overlay at start-up.
#pragma once

#include "engine/services/AdNetworkOverlayView.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiText.h"

#include <memory>
#include <vector>

namespace siege {

class UiAdOverlay : public engine::AdNetworkOverlayView {
public:
  static constexpr int SortingOrder = 100;
  static constexpr int RingDots = 30;
  static constexpr const char* PanelName = "Panel_Advertisement";
  static constexpr const char* CardName = "Com_Card";
  static constexpr const char* CloseButtonName = "Btn_CloseAd";
  static constexpr const char* SecondsTextName = "Text_Seconds";

  ~UiAdOverlay() override;

  void OverlayOpened(engine::AdNetworkOverlay& overlay) override;
  void OverlayChanged(engine::AdNetworkOverlay& overlay) override;
  void OverlayClosed(engine::AdNetworkOverlay& overlay) override;

  engine::UiComponent* Panel() const { return panel.get(); }
  // How many dots of the countdown ring are still lit (all at the start, none at the end).
  int LitRingDots() const { return litDots; }

private:
  void Build();
  void BuildCard(engine::UiComponent& card);
  void BuildRing(engine::UiComponent& card);
  void BuildCloseButton(engine::UiComponent& card);
  void Remove();

  std::shared_ptr<engine::UiComponent> panel;
  engine::UiText* seconds = nullptr;
  engine::UiButton* close = nullptr;
  engine::AdNetworkOverlay* shown = nullptr;
  std::vector<engine::UiGraph*> ringDots;
  int litDots = 0;
  double length = 1.0;
};

}  // namespace siege
