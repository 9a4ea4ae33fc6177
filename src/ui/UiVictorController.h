// UiVictorController: the result window (Panel_Victor) the level flow opens
// when a battle ends. Page 0 shows a victory with the level's coins and a
// sliding arrow over multipliers for the double-reward advertisement; page 1
// a defeat with the soldier tip, revival, the power-up screen and a restart.
#pragma once

#include "engine/ui/UiButton.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiLoader.h"
#include "engine/ui/UiObjectWrapper.h"
#include "engine/ui/UiText.h"
#include "src/base/Clock.h"
#include "src/ui/BaseUi.h"
#include "src/ui/IBattleDialogPorts.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace siege {

// The raw widget pointers are looked up by GetAllComponent and are not owned here; they may stay
// null, and the methods test for it. The clock and the effect wrapper are held by shared pointers.
class UiVictorController : public BaseUi {
public:
  static constexpr const char* PauseCode = "UiVictorController";
  static constexpr const char* DoubleVictoryAd = "DoubleVictory";
  static constexpr const char* ResurgenceAd = "Resurgence";
  static constexpr int VictorySound = 10004;
  static constexpr int DefeatSound = 10014;
  static constexpr int NoAdToast = 100055;
  // The arrow timer is given an hour, long enough that in practice the arrow is stopped by a click
  // or by closing.
  static constexpr float ArrowTimerSeconds = 3600.0f;
  // With moveSpeed 8, a tick of 0.02 seconds moves the arrow about 400 units per second, crossing
  // the 464 between the turns in a little over a second.
  static constexpr float ArrowTickSeconds = 0.02f;
  static constexpr float ArrowLeftTurn = 10.0f;
  static constexpr float ArrowRightTurn = 474.0f;
  static constexpr int DefaultMultiple = 2;
  static constexpr float AdCloseDelaySeconds = 0.5f;
  static constexpr float ResurgenceLockSeconds = 1.0f;

  // The services the window reads and calls; the defaults do nothing.
  static void SetPorts(std::shared_ptr<IBattleDialogPorts> value);
  static IBattleDialogPorts& Ports();

  UiVictorController();
  ~UiVictorController() override;

  // Read by opening, showing and closing alike, so it must not change while the window is open:
  // closing as a victory returns the firework and completes the level.
  bool IsVictory = false;
  engine::UiController* victor = nullptr;
  engine::UiButton* targetBtn = nullptr;
  engine::UiController* ADMask = nullptr;
  bool startRaffle = false;
  float moveSpeed = 8.0f;
  glm::vec3 direction{0.0f};
  glm::vec3 defaultPos{0.0f};
  // Parallel lists filled in child order: entry i of one is a label's x, entry i of the other its
  // multiplier. They must keep equal length.
  std::vector<int> raffleDataX;
  std::vector<int> raffleDataValue;
  // Has to survive the closing of the window, since OpenPowerUp reads it afterwards.
  bool needOpenPowerUp = false;
  // Borrowed from the port while a firework is shown; null means there is nothing to give back.
  engine::Object* VictorEffectOBJ = nullptr;

  engine::UiGraph* VictorEffect = nullptr;
  engine::UiComponent* Com_Transition = nullptr;
  engine::UiTransition* t = nullptr;
  engine::UiComponent* Com_Raffle = nullptr;
  engine::UiNode* Image_Arrows = nullptr;
  engine::UiText* Text_Title = nullptr;
  engine::UiText* Text_Number = nullptr;
  engine::UiLoader* Loader_Icon = nullptr;
  engine::UiButton* Btn_Back = nullptr;
  engine::UiButton* Btn_GetAdReward = nullptr;
  engine::UiText* Btn_GetAdRewardTitle = nullptr;
  engine::UiButton* Btn_Resurgence = nullptr;
  engine::UiText* Btn_ResurgenceBonus = nullptr;
  engine::UiButton* Btn_PowerUp = nullptr;
  engine::UiButton* Btn_ReStart = nullptr;
  // Watch the battle again (both pages); shown once its replay was kept.
  engine::UiButton* Btn_Replay = nullptr;
  engine::UiText* Text_Tips = nullptr;
  engine::UiText* Text_Tip = nullptr;
  engine::UiText* Text_Fight = nullptr;
  engine::UiText* Text_Failed = nullptr;
  engine::UiLoader* Loader_Role = nullptr;
  engine::UiTransition* Show = nullptr;
  engine::UiTransition* ShowNow = nullptr;
  engine::UiTransition* Fild = nullptr;

  void SetValues(const UiValues& values) override;
  void GetAllComponent() override;
  void OpenPanel() override;
  void ClosePanel() override;
  void SetText() override;
  void AddEvent() override;
  void DelEvent() override;

  void CheckHaveAD();
  // Follows the arrow live; after RaffleConfirm the arrow stands still, so repeated calls agree.
  int GetRewardMultiple() const;
  int RaffleConfirm();
  void OnClickBtn_GetAdReward();
  void Resurgence();
  void BackToPowerUp();
  void ResetGame();
  // True means the power-up screen was opened, false that no request was waiting.
  bool OpenPowerUp();

protected:
  void OnInit() override;
  void OnShown() override;

private:
  void PrepareReward();
  void StartArrowTimer();
  bool ArrowTick();
  void ShowMultiple(int multiple);
  void SetDefeatTexts();
  void ShowFirework();
  void HideFirework();
  void SubscribeClicks(bool add);
  void OnBack(engine::UiEventContext& context);
  void OnGetAdReward(engine::UiEventContext& /*context*/) { OnClickBtn_GetAdReward(); }
  void OnResurgence(engine::UiEventContext& /*context*/) { Resurgence(); }
  void OnPowerUp(engine::UiEventContext& /*context*/) { BackToPowerUp(); }
  void OnReStart(engine::UiEventContext& /*context*/) { ResetGame(); }
  void OnReplay(engine::UiEventContext& /*context*/) { Ports().WatchReplay(); }

  // Kept so that ClosePanel, the destructor and a new start can end the clock.
  std::shared_ptr<Clock> arrowTimer;
  std::shared_ptr<engine::UiObjectWrapper> effectWrapper;
};

}  // namespace siege
