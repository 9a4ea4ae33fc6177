// IGuidePorts: what the guide overlay, the help book and the rating prompt
// read and ask of the services outside the UI: the battle camera's projection,
// the battle's pause codes, the tutorial's step reports, the tower tuning the
// help pages quote and the store's rating page. Guide and tower kinds are
// their numbers (GuideType, TowerGainType). The defaults stand for no battle
// and no running guide, so the windows run in tests alone.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace siege {

class IGuidePorts {
public:
  virtual ~IGuidePorts() = default;

  // Where a world point lies on the UI root under the battle camera; false when it cannot be seen.
  virtual bool WorldToRoot(const glm::vec3& /*world*/, glm::vec2& /*root*/) const { return false; }
  virtual void GamePause(bool /*isPause*/, const std::string& /*code*/) {}
  // True when the report moved the guide on.
  virtual bool DoStepGuide(int /*guideType*/, const std::vector<int>& /*stepCodes*/) { return false; }
  // The arrival factor of a tower kind (RoleInBuildAmend).
  virtual float RoleInBuildAmend(int /*towerKind*/) const { return 1.0f; }
  // Opens the store page of the game; false when there is none.
  virtual bool OpenRatingPage() { return false; }
};

}  // namespace siege
