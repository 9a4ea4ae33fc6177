/*
 * Serves the guide interface by passing each request to an engine service looked up at the moment
 * of the call, so nothing is cached here and plain ints become the enums and unsigned codes those
 * services take.
 */
#include "src/shell/GuidePorts.h"

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiRoot.h"
#include "src/ads/SdkTool.h"
#include "src/battle/BattleServices.h"
#include "src/battle/CameraController.h"
#include "src/battle/GameConfigService.h"
#include "src/player/GuideService.h"

namespace siege {

bool GuidePorts::WorldToRoot(const glm::vec3& world, glm::vec2& root) const {
  if (engine::FindService<CameraController>() == nullptr || !engine::UiRoot::Exists()) return false;
  const glm::vec3 screen = engine::FindService<CameraController>()->WorldToScreenPoint(world);
  // A depth of zero or less puts the point on or behind the camera plane, where its x and y mark
  // no visible place. On each false return root keeps its old value.
  if (screen.z <= 0.0f) return false;
  root = engine::UiRoot::Instance().ScreenToRoot(glm::vec2(screen.x, screen.y));
  return true;
}

void GuidePorts::GamePause(bool isPause, const std::string& code) {
  engine::Service<BattleServices>().GamePause(isPause, code);
}

bool GuidePorts::DoStepGuide(int guideType, const std::vector<int>& stepCodes) {
  return engine::Service<GuideService>().DoStepGuide(static_cast<GuideType>(guideType),
                                                     std::vector<uint32_t>(stepCodes.begin(), stepCodes.end()));
}

float GuidePorts::RoleInBuildAmend(int towerKind) const {
  return engine::Service<GameConfigService>().GetRoleToBuildAmend(static_cast<TowerGainType>(towerKind));
}

bool GuidePorts::OpenRatingPage() { return SdkTool::OpenRate(); }

}  // namespace siege
