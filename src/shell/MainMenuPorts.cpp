/*
 * Answers the main menu's questions and carries out its commands by handing each call to the
 * service or controller that owns the matter. The class has no fields, so an answer is looked up
 * anew at each call and nothing here can go stale. Guide and camera types arrive as plain ints and
 * are cast to their enums on the way, without a range check, so callers have to pass values of the
 * enum meant. Level ids and the level index are the two answers with a fallback of their own, for
 * a level table or row that is not there.
 */
#include "src/shell/MainMenuPorts.h"

#include "engine/core/ServiceSet.h"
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
#include "src/ui/UiGuideController.h"

#include <utility>

namespace siege {

int64_t MainMenuPorts::Gold() const { return engine::Service<PlayerDataServices>().Gold.Value(); }

bool MainMenuPorts::IsFlyGold() const { return engine::Service<GoldServices>().IsFlyGold; }

void MainMenuPorts::SetFlyGold(bool value) { engine::Service<GoldServices>().IsFlyGold = value; }

bool MainMenuPorts::CheckNewPlayer() const { return engine::Service<PlayerDataServices>().CheckNewPlayer(); }

// The task chain follows the day, so it shows once the daily rules' clock knows the day.
bool MainMenuPorts::IsWebTimeKnown() const { return PlayerBindings::Clock().IsGetWebTime(); }

bool MainMenuPorts::CheckHaveADTask() const { return engine::Service<PlayerDataServices>().CheckHaveADTask(); }

bool MainMenuPorts::CanGetReward() const { return engine::Service<PlayerDataServices>().CanGetReward(); }

int MainMenuPorts::GetCurAdTaskMaxRate() const { return engine::Service<PlayerDataServices>().GetCurAdTaskMaxRate(); }

// The progress is read out of the saved task record, while the maximum it is measured against
// comes from GetCurAdTaskMaxRate.
int MainMenuPorts::CurRate() const { return engine::Service<PlayerDataServices>().ADTaskSaveData.Value().CurRate; }

int MainMenuPorts::GetCurTaskGoldRewardNumber() const {
  return engine::Service<PlayerDataServices>().GetCurTaskGoldRewardNumber();
}

bool MainMenuPorts::IsHaveAd(const std::string& place) const { return engine::Service<SDKHelper>().IsHaveAd(place); }

// The callback is moved on to the SDK helper, which from then on decides when it runs; this class
// keeps no copy.
void MainMenuPorts::ShowAd(const std::string& place, std::function<void(bool)> done) {
  engine::Service<SDKHelper>().ShowAd(place, std::move(done));
}

void MainMenuPorts::SetIsADStart(bool value) { engine::Service<BattleServices>().SetIsADStart(value); }

void MainMenuPorts::ClearPauseCode() { engine::Service<BattleServices>().ClearPauseCode(); }

void MainMenuPorts::LoadBattle() { engine::RequireService<GameController>().LoadBattle(); }

// Ensure supplies the controller instead of a service lookup, and its answer on the switch is
// returned unchanged.
bool MainMenuPorts::SetCamera(int cameraType) {
  return CameraController::Ensure().SetCamera(static_cast<CameraType>(cameraType));
}

engine::Object* MainMenuPorts::ShowcaseModel() { return engine::Service<SkinServices>().RoleOBJ(); }

// Lists the ids in the order of the level designs, not sorted by number. While no level category
// is set the list is empty, so a caller must not assume a first element.
std::vector<int> MainMenuPorts::LevelIds() const {
  std::vector<int> ids;
  if (const auto& levels = engine::Service<LevelServices>().LevelConfigCategory) {
    for (const LevelConfig& level : levels->LevelConfigs) ids.push_back(level.LevelId);
  }
  return ids;
}

// The save holds a level id, while the index is a column of that level's row, so the id is looked
// up in the table first. An id without a row gives index 1 instead of an error.
int MainMenuPorts::LevelIndex() const {
  auto row =
      engine::Service<ConfigService>().Get<LevelInfoConfig>(engine::Service<PlayerDataServices>().NowLevelId.Value());
  return row ? row->LevelIndex : 1;
}

int MainMenuPorts::Area() const { return SDKConfig::Ensure().SdkConfigData.AreaInfo; }

bool MainMenuPorts::HaveGuide() const { return engine::Service<GuideService>().HaveGuide; }

bool MainMenuPorts::IsGuideOver(int guideType) const {
  return engine::Service<GuideService>().IsGuideOver(static_cast<GuideType>(guideType));
}

bool MainMenuPorts::StartGuide(int guideType, bool skipInGuide) {
  return engine::Service<GuideService>().StartGuide(static_cast<GuideType>(guideType), skipInGuide);
}

// The guide service takes unsigned step codes, so the list is copied element by element into that
// type. Codes must not be negative: -1 would turn into 4294967295 and stand for another step.
bool MainMenuPorts::DoStepGuide(int guideType, const std::vector<int>& stepCodes) {
  return engine::Service<GuideService>().DoStepGuide(static_cast<GuideType>(guideType),
                                                     std::vector<uint32_t>(stepCodes.begin(), stepCodes.end()));
}

bool MainMenuPorts::MarkGuideLearnt(int guideType) {
  return engine::Service<GuideService>().MarkGuideLearnt(static_cast<GuideType>(guideType));
}

// The mask type stays an int, unlike the guide types above, because the overlay's static call
// takes it as it is.
void MainMenuPorts::ShowMask(engine::UiNode* target, int maskType) { UiGuideController::ShowTapMask(target, maskType); }

}  // namespace siege
