// UiPowerUpController: the soldier power-up window (Panel_PowerUp). Its list
// holds one SoldierCom per soldier kind in RoleType order; each buys levels
// with gold and re-checks its price whenever the gold changes. Opened from
// the main menu and, after a defeat, from the result window; the upgrade
// offer refreshes it after granting levels.
#pragma once

#include "engine/ui/UiButton.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiList.h"
#include "src/ui/BaseUi.h"
#include "src/ui/IPowerUpPorts.h"
#include "src/ui/SoldierCom.h"

#include <memory>
#include <vector>

namespace siege {

class UiPowerUpController : public BaseUi {
public:
  static constexpr int SoldierKinds = 3;
  static constexpr int GuideIntensify = 3;
  static constexpr int MaskBox = 1;
  static constexpr const char* SoldierItem = "ui://Main/Com_Soldier";

  // The services the window and its panels read and call; the defaults do nothing.
  static void SetPorts(std::shared_ptr<IPowerUpPorts> value);
  static IPowerUpPorts& Ports();

  UiPowerUpController();
  ~UiPowerUpController() override;

  engine::UiButton* Btn_Close = nullptr;
  engine::UiList* List_Soldiers = nullptr;
  engine::UiGraph* Bg = nullptr;
  // The gold counter; a press opens the gold reward window.
  engine::UiButton* Btn_Gold = nullptr;
  std::vector<std::unique_ptr<SoldierCom>> Soldiers;

  void GetAllComponent() override;
  void AddEvent() override;
  void DelEvent() override;
  void OpenPanel() override;
  void AddGuide() override;
  void DoGuide(int guideType, int step) override;

  // Every panel's texts, level data and price.
  void RefreshData();
  void SetGoldNub();
  SoldierCom* Soldier(int kind) const;

private:
  void OnClose(engine::UiEventContext& context);
  void OnGold(engine::UiEventContext& context);
  void ReportShown();
  void ReportClosed();
  void SubscribeClicks(bool add);

  bool eventsAdded = false;
  bool guideShownHooked = false;
  bool guideClosedHooked = false;
};

}  // namespace siege
