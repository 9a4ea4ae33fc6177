// UiGoldRewardController: the gold reward window (Panel_GoldReward). It offers
// one of four rewards: gold for a rewarded advertisement (state 0), the super
// reward after a level (1), the daily automatic gold (2) and the reward of the
// advertisement task (3). Opened through UiServices::OpenGoldReward by the
// menu, the skin shop, the upgrades, the gold service and the level flow.
#pragma once

#include "engine/ui/UiButton.h"
#include "engine/ui/UiLoader.h"
#include "engine/ui/UiText.h"
#include "src/ui/BaseUi.h"
#include "src/ui/IGoldRewardPorts.h"

#include <memory>
#include <string>

namespace siege {

class UiGoldRewardController : public BaseUi {
public:
  static constexpr int AdGoldState = 0;
  static constexpr int SuperRewardState = 1;
  static constexpr int AutoGoldState = 2;
  static constexpr int AdTaskState = 3;
  static constexpr const char* PauseCode = "UiGoldRewardController";
  static constexpr const char* SuperRewardAd = "VictorTenfoldGold";
  static constexpr const char* AdFailedLog = "播放广告失败";
  static constexpr int NoAdToast = 100055;
  static constexpr int NoMoreTodayToast = 100205;
  static constexpr float GoldDelaySeconds = 0.5f;

  static void SetPorts(std::shared_ptr<IGoldRewardPorts> value);
  static IGoldRewardPorts& Ports();

  UiGoldRewardController();
  ~UiGoldRewardController() override;

  int nowState = AdGoldState;
  bool isVictory = false;
  int adGold = 0;
  bool isSeeAD = false;
  std::string adName = "BuyCoin";

  engine::UiText* Text_Title = nullptr;
  engine::UiText* Text_DesBg = nullptr;
  engine::UiText* Text_RewardNum = nullptr;
  engine::UiButton* Btn_AdGetReward = nullptr;
  engine::UiController* ADMask = nullptr;
  engine::UiLoader* Loader_Reward = nullptr;
  engine::UiComponent* Com_Rate = nullptr;
  engine::UiController* RateState = nullptr;
  engine::UiController* ShowBanner = nullptr;
  engine::UiButton* Btn_Close = nullptr;
  engine::UiButton* Btn_OK = nullptr;
  engine::UiController* OkHint = nullptr;
  engine::UiTransition* Tran_Victor = nullptr;

  void SetValues(const UiValues& values) override;
  void GetAllComponent() override;
  void SetText() override;
  void OpenPanel() override;
  void ClosePanel() override;
  void AddEvent() override;
  void DelEvent() override;

  void CheckHaveAD();
  void OnClickBtn_AdGetReward();
  void OnClickClose();
  // The advertisement scene of the state on show.
  std::string AdScene() const;

private:
  void SetCounterText();
  void OnAdGold(bool success, int gold);
  void OnSuperReward(bool success);
  void SubscribeClicks(bool add);
  void OnAdButton(engine::UiEventContext& /*context*/) { OnClickBtn_AdGetReward(); }
  void OnCloseButton(engine::UiEventContext& /*context*/) { OnClickClose(); }
};

}  // namespace siege
