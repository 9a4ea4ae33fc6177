// SoldierCom: one soldier kind's panel in the power-up window: icon, name,
// combined level with the skin bonus, fight value, what the next level adds,
// and the buy button with its price and affordability hint. The window
// builds one per kind and drives its refreshes; the panel owns its clicks.
#pragma once

#include "engine/ui/UiButton.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiController.h"
#include "engine/ui/UiLoader.h"
#include "engine/ui/UiText.h"

#include <string>

namespace siege {

class BaseUi;

class SoldierCom {
public:
  static constexpr int LevelText = 100017;
  static constexpr int FightPowerText = 100018;
  static constexpr int PowerUpText = 100001;
  static constexpr int InfantryDescription = 100037;
  static constexpr int CavalryDescription = 100039;
  static constexpr int PikemanDescription = 100038;
  // "CtrlState": 0 while levels can be bought, 1 at the top. "HintType": 1 when the gold covers the price.
  static constexpr int StateBuyable = 0;
  static constexpr int StateMax = 1;

  SoldierCom(engine::UiComponent& view, BaseUi& window, int kind);

  int Kind() const { return kind; }
  engine::UiComponent& View() const { return *view; }
  engine::UiButton* PowerUpButton() const { return Btn_PowerUp; }

  // Binds the children by name; run once when the panel is made.
  void InitData();
  // The power-up and jump buttons and the gold listener; attached while the window is open.
  void RegisterEvent();
  void DelEvent();
  // Name, captions and description.
  void RefreshData();
  // Level, skin bonus, fight value and what the next level adds.
  void RefreshSoldierData();
  // The price of the next level and whether the gold covers it.
  void RefreshConsume();
  // An offer may follow a paid level of the kind named by CurUpGradesType only.
  bool CanShowUpgrades(int roleType) const;
  void SetIcon(const std::string& url);
  // The power-up button's action.
  void PowerUp();

  engine::UiController* CtrlState = nullptr;
  engine::UiController* HintType = nullptr;
  engine::UiText* Text_Name = nullptr;
  engine::UiText* Text_Level = nullptr;
  engine::UiText* Text_FightPower = nullptr;
  engine::UiText* Text_LevelValue = nullptr;
  engine::UiText* Text_FightValue = nullptr;
  engine::UiText* Text_Des = nullptr;
  engine::UiText* Text_SkinAddition = nullptr;
  engine::UiText* Text_LevelUp = nullptr;
  engine::UiText* Text_FightUp = nullptr;
  engine::UiLoader* Loader_Icon = nullptr;
  engine::UiButton* Btn_PowerUp = nullptr;
  engine::UiButton* Btn_PowerJump = nullptr;

private:
  void OnPowerUp(engine::UiEventContext& /*context*/) { PowerUp(); }
  void OnPowerJump(engine::UiEventContext& context);

  engine::UiComponent* view;
  BaseUi* window;
  int kind;
  bool registered = false;
};

}  // namespace siege
