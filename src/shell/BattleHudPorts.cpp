/*
 * Answers the battle HUD by looking up the battle, level, camera and guide services afresh on each
 * call, so it holds no copy of their state that could go stale. Enums cross this border as plain
 * ints and are cast back on the way in. The one state kept here belongs to the touch in progress:
 * its begin decides whether the touch counts, and its move and end follow that decision. Touch
 * trails are placed by casting the touch point from the camera onto a horizontal plane.
 */
#include "src/shell/BattleHudPorts.h"

#include "engine/ui/UiRoot.h"

#include "engine/core/ServiceSet.h"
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

// The service is called once, before the first pass of the loop, and gets the caller's `total` by
// reference; the pairs keep the order it returned them in.
std::vector<std::pair<int, int>> BattleHudPorts::GetGroupsPoints(int& total) const {
  std::vector<std::pair<int, int>> points;
  for (const auto& [side, count] : engine::Service<PlayerAIServices>().GetGroupsPoints(total)) {
    points.emplace_back(static_cast<int>(side), static_cast<int>(count));
  }
  return points;
}

engine::UiColor BattleHudPorts::GetGroupColor(int side) const {
  return engine::Service<BattleServices>().GetGroupColor(static_cast<GroupType>(side), 0);
}

bool BattleHudPorts::ShowBtn_Pause() const { return engine::Service<BattleServices>().ShowBtn_Pause; }

void BattleHudPorts::SetShowBtn_Pause(bool show) { engine::Service<BattleServices>().SetShowBtn_Pause(show); }

int BattleHudPorts::LevelIndex() const {
  const auto& info = engine::Service<LevelServices>().CurInfoConfig;
  // Before a level row is chosen the HUD gets level 1 rather than a null dereference.
  return info ? info->LevelIndex : 1;
}

int BattleHudPorts::LevelNameText() const {
  const LevelServices& levels = engine::Service<LevelServices>();
  return levels.CurLevelConfigPtr ? levels.CurLevelConfigPtr->NameText : 0;
}

int BattleHudPorts::LevelTipText() const {
  const LevelServices& levels = engine::Service<LevelServices>();
  return levels.CurLevelConfigPtr ? levels.CurLevelConfigPtr->TipText : 0;
}

bool BattleHudPorts::CameraOnChange() const { return CameraController::Ensure().onChange; }

int BattleHudPorts::FVCamera() const { return static_cast<int>(CameraController::Ensure().FVCamera); }

void BattleHudPorts::SetCamera(int cameraType) {
  CameraController::Ensure().SetCamera(static_cast<CameraType>(cameraType));
}

bool BattleHudPorts::IsGuideOver(int guideType) const {
  return engine::Service<GuideService>().IsGuideOver(static_cast<GuideType>(guideType));
}

bool BattleHudPorts::IsGuideRunning(int guideType) const {
  return engine::Service<GuideService>().IsInGuide(static_cast<GuideType>(guideType), -1);
}

void BattleHudPorts::TouchAreaBegin(engine::UiEventContext& context) {
  // While a replay plays, the map takes only the recorded touches.
  touching = engine::FindService<InputController>() != nullptr && engine::FindService<ReplayPlayer>() == nullptr;
  // A refused touch is not captured either, and its later moves and end do nothing because
  // `touching` stays false.
  if (!touching) return;
  context.CaptureTouch();
  touch.TouchAreaBegin(context.screenPosition);
}

void BattleHudPorts::TouchAreaMove(engine::UiEventContext& context) {
  // The input service is looked up again because it may have gone since the touch began.
  if (touching && engine::FindService<InputController>() != nullptr) touch.TouchAreaMove(context.screenPosition);
}

void BattleHudPorts::TouchAreaEnd(engine::UiEventContext& context) {
  if (touching && engine::FindService<InputController>() != nullptr) touch.TouchAreaEnd(context.screenPosition);
  // Cleared even when the input has gone, so a later move without a new begin is ignored.
  touching = false;
}

engine::Object* BattleHudPorts::LoadTouchEffect() {
  // The window destroys the trail when it closes, so it is a copy of its own rather than a pooled one.
  return engine::FindService<ResourcesService>()->GetGameObject(ToString(AssetsBundles::UiEffect), "TouchEffect");
}

glm::vec3 BattleHudPorts::RootToGround(glm::vec2 rootPoint) const {
  // Without a camera or a UI root there is nothing to project through, so the world origin is
  // returned.
  if (engine::FindService<CameraController>() == nullptr || !engine::UiRoot::Exists()) return glm::vec3(0.0f);
  // Root points are in UI units, while the camera's ray needs screen pixels.
  const glm::vec2 screen = rootPoint * engine::UiRoot::Instance().ContentScale();
  const CameraRay ray = engine::FindService<CameraController>()->ScreenPointToRay(screen);
  // The connection lines' height, so the trail lies over the ground tiles and under the soldiers.
  const float height = LineServices::LineHeight;
  // A ray almost parallel to the plane would make the division below blow up.
  if (std::abs(ray.Direction.y) < 1e-5f) return ray.Origin;
  // With the origin 10 above the plane and Direction.y at -0.5, `along` is -10 / -0.5 = 20. A ray
  // pointing up from there gives a negative value, which the clamp below turns into the origin
  // itself.
  const float along = (height - ray.Origin.y) / ray.Direction.y;
  return ray.Origin + ray.Direction * std::max(along, 0.0f);
}

}  // namespace siege
