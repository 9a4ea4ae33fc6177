#include "src/shell/BattleHudPorts.h"

#include "engine/ui/UiRoot.h"

#include "src/battle/AssetsBundles.h"
#include "src/battle/BattleServices.h"
#include "src/battle/CameraController.h"
#include "src/battle/LevelServices.h"
#include "src/battle/LineServices.h"
#include "src/battle/PlayerAIServices.h"
#include "src/battle/ReplayPlayer.h"
#include "src/config/LevelInfoConfig.h"
#include "src/player/GuideService.h"
#include "src/resources/ResourcesService.h"

namespace siege {

std::vector<std::pair<int, int>> BattleHudPorts::GetGroupsPoints(int& total) const {
  std::vector<std::pair<int, int>> points;
  for (const auto& [side, count] : PlayerAIServices::Instance().GetGroupsPoints(total)) {
    points.emplace_back(static_cast<int>(side), static_cast<int>(count));
  }
  return points;
}

engine::UiColor BattleHudPorts::GetGroupColor(int side) const {
  return BattleServices::Instance().GetGroupColor(static_cast<GroupType>(side), 0);
}

bool BattleHudPorts::ShowBtn_Pause() const { return BattleServices::Instance().ShowBtn_Pause; }

void BattleHudPorts::SetShowBtn_Pause(bool show) { BattleServices::Instance().SetShowBtn_Pause(show); }

int BattleHudPorts::LevelIndex() const {
  const auto& info = LevelServices::Instance().CurInfoConfig;
  return info ? info->LevelIndex : 1;
}

int BattleHudPorts::LevelNameText() const {
  const LevelServices& levels = LevelServices::Instance();
  return levels.CurLevelConfigPtr ? levels.CurLevelConfigPtr->NameText : 0;
}

int BattleHudPorts::LevelTipText() const {
  const LevelServices& levels = LevelServices::Instance();
  return levels.CurLevelConfigPtr ? levels.CurLevelConfigPtr->TipText : 0;
}

bool BattleHudPorts::CameraOnChange() const { return CameraController::Ensure().onChange; }

int BattleHudPorts::FVCamera() const { return static_cast<int>(CameraController::Ensure().FVCamera); }

void BattleHudPorts::SetCamera(int cameraType) {
  CameraController::Ensure().SetCamera(static_cast<CameraType>(cameraType));
}

bool BattleHudPorts::IsGuideOver(int guideType) const {
  return GuideService::Instance().IsGuideOver(static_cast<GuideType>(guideType));
}

bool BattleHudPorts::IsGuideRunning(int guideType) const {
  return GuideService::Instance().IsInGuide(static_cast<GuideType>(guideType), -1);
}

void BattleHudPorts::TouchAreaBegin(engine::UiEventContext& context) {
  // While a replay plays, the map takes only the recorded touches.
  touching = InputController::Instance != nullptr && ReplayPlayer::Instance == nullptr;
  if (!touching) return;
  context.CaptureTouch();
  touch.TouchAreaBegin(context.screenPosition);
}

void BattleHudPorts::TouchAreaMove(engine::UiEventContext& context) {
  if (touching && InputController::Instance != nullptr) touch.TouchAreaMove(context.screenPosition);
}

void BattleHudPorts::TouchAreaEnd(engine::UiEventContext& context) {
  if (touching && InputController::Instance != nullptr) touch.TouchAreaEnd(context.screenPosition);
  touching = false;
}

engine::Object* BattleHudPorts::LoadTouchEffect() {
  // The window destroys the trail when it closes, so it is a copy of its own rather than a pooled one.
  return ResourcesService::Instance->GetGameObject(ToString(AssetsBundles::UiEffect), "TouchEffect");
}

glm::vec3 BattleHudPorts::RootToGround(glm::vec2 rootPoint) const {
  if (CameraController::Instance == nullptr || !engine::UiRoot::Exists()) return glm::vec3(0.0f);
  const glm::vec2 screen = rootPoint * engine::UiRoot::Instance().ContentScale();
  const CameraRay ray = CameraController::Instance->ScreenPointToRay(screen);
  // The connection lines' height, so the trail lies over the ground tiles and under the soldiers.
  const float height = LineServices::LineHeight;
  if (std::abs(ray.Direction.y) < 1e-5f) return ray.Origin;
  const float along = (height - ray.Origin.y) / ray.Direction.y;
  return ray.Origin + ray.Direction * std::max(along, 0.0f);
}

}  // namespace siege
