// UiUpgradesController: the upgrade offer (Panel_Upgrades), a modal dialog
// that may follow a paid soldier level: watching the "Upgrades" advertisement
// gives the kind named by CurUpGradesType the rest of the advertised levels.
// The button follows the advertisement's readiness every second while open.
#pragma once

#include "engine/ui/UiButton.h"
#include "engine/ui/UiController.h"
#include "engine/ui/UiLoader.h"
#include "engine/ui/UiText.h"
#include "src/ui/BaseUi.h"

namespace siege {

class UiUpgradesController : public BaseUi {
public:
  static constexpr const char* UpgradesAd = "Upgrades";
  static constexpr int DescriptionText = 100092;
  static constexpr int NoAdToast = 100055;

  UiUpgradesController();
  ~UiUpgradesController() override;

  engine::UiController* type = nullptr;
  engine::UiController* ADMask = nullptr;
  engine::UiText* Text_Title = nullptr;
  engine::UiText* Text_Des = nullptr;
  engine::UiText* Text_PowerUpLv = nullptr;
  engine::UiText* Text_UpgradesLv = nullptr;
  engine::UiButton* Btn_AdGetReward = nullptr;
  engine::UiButton* Btn_Close = nullptr;
  engine::UiLoader* Loader_MinRole = nullptr;
  engine::UiLoader* Loader_MaxRole = nullptr;

  void GetAllComponent() override;
  void AddEvent() override;
  void DelEvent() override;
  void OpenPanel() override;
  void ClosePanel() override;

  void RefreshUi();
  void CheckHaveAD();
  void OnClickBtn_AdGetReward();
  void OnClickBtn_Close();

private:
  void OnAdGetReward(engine::UiEventContext& /*context*/) { OnClickBtn_AdGetReward(); }
  void OnClose(engine::UiEventContext& /*context*/) { OnClickBtn_Close(); }
  void SubscribeClicks(bool add);
  // The levels the offer advertises: the level row's Upgrades[1].
  int OfferLevels() const;
};

}  // namespace siege
