#include "src/shell/MainMenuPorts.h"

#include "src/ads/SDKConfig.h"
#include "src/ads/SDKHelper.h"
#include "src/battle/BattleServices.h"
#include "src/battle/CameraController.h"
#include "src/battle/LevelServices.h"
#include "src/config/ConfigService.h"
#include "src/config/LevelInfoConfig.h"
#include "src/player/GoldServices.h"
#include "src/player/GuideService.h"
#include "src/player/PlayerBindings.h"
#include "src/player/PlayerDataServices.h"
#include "src/player/SkinServices.h"
#include "src/shell/GameController.h"
#include "src/ui/UIGuideController.h"

#include <utility>

namespace siege {

int64_t MainMenuPorts::Gold() const { return PlayerDataServices::Instance().Gold.Value(); }

bool MainMenuPorts::IsFlyGold() const { return GoldServices::Instance().IsFlyGold; }

void MainMenuPorts::SetFlyGold(bool value) { GoldServices::Instance().IsFlyGold = value; }

bool MainMenuPorts::CheckNewPlayer() const { return PlayerDataServices::Instance().CheckNewPlayer(); }

// The task chain follows the day, so it shows once the daily rules' clock knows the day.
bool MainMenuPorts::IsWebTimeKnown() const { return PlayerBindings::Clock().IsGetWebTime(); }

bool MainMenuPorts::CheckHaveADTask() const { return PlayerDataServices::Instance().CheckHaveADTask(); }

bool MainMenuPorts::CanGetReward() const { return PlayerDataServices::Instance().CanGetReward(); }

int MainMenuPorts::GetCurAdTaskMaxRate() const { return PlayerDataServices::Instance().GetCurAdTaskMaxRate(); }

int MainMenuPorts::CurRate() const { return PlayerDataServices::Instance().ADTaskSaveData.Value().CurRate; }

int MainMenuPorts::GetCurTaskGoldRewardNumber() const {
  return PlayerDataServices::Instance().GetCurTaskGoldRewardNumber();
}

bool MainMenuPorts::IsHaveAd(const std::string& place) const { return SDKHelper::Instance().IsHaveAd(place); }

void MainMenuPorts::ShowAd(const std::string& place, std::function<void(bool)> done) {
  SDKHelper::Instance().ShowAd(place, std::move(done));
}

void MainMenuPorts::SetIsADStart(bool value) { BattleServices::Instance().SetIsADStart(value); }

void MainMenuPorts::ClearPauseCode() { BattleServices::Instance().ClearPauseCode(); }

void MainMenuPorts::LoadBattle() { GameController::Root().LoadBattle(); }

bool MainMenuPorts::SetCamera(int cameraType) {
  return CameraController::Ensure().SetCamera(static_cast<CameraType>(cameraType));
}

engine::Object* MainMenuPorts::ShowcaseModel() { return SkinServices::Instance().RoleOBJ(); }

std::vector<int> MainMenuPorts::LevelIds() const {
  std::vector<int> ids;
  if (const auto& levels = LevelServices::Instance().LevelConfigCategory) {
    for (const LevelConfig& level : levels->LevelConfigs) ids.push_back(level.LevelId);
  }
  return ids;
}

int MainMenuPorts::LevelIndex() const {
  auto row = ConfigService::sharedInstance().Get<LevelInfoConfig>(PlayerDataServices::Instance().NowLevelId.Value());
  return row ? row->LevelIndex : 1;
}

int MainMenuPorts::Area() const { return SDKConfig::Ensure().SdkConfigData.AreaInfo; }

bool MainMenuPorts::HaveGuide() const { return GuideService::Instance().HaveGuide; }

bool MainMenuPorts::IsGuideOver(int guideType) const {
  return GuideService::Instance().IsGuideOver(static_cast<GuideType>(guideType));
}

bool MainMenuPorts::StartGuide(int guideType, bool skipInGuide) {
  return GuideService::Instance().StartGuide(static_cast<GuideType>(guideType), skipInGuide);
}

bool MainMenuPorts::DoStepGuide(int guideType, const std::vector<int>& stepCodes) {
  return GuideService::Instance().DoStepGuide(static_cast<GuideType>(guideType),
                                              std::vector<uint32_t>(stepCodes.begin(), stepCodes.end()));
}

bool MainMenuPorts::MarkGuideLearnt(int guideType) {
  return GuideService::Instance().MarkGuideLearnt(static_cast<GuideType>(guideType));
}

void MainMenuPorts::ShowMask(engine::UiNode* target, int maskType) { UIGuideController::ShowTapMask(target, maskType); }

}  // namespace siege
