// GuidePorts: the guide overlay's, help book's and rating prompt's view of the
// game: the battle camera's projection onto the UI, the battle's pause codes,
// the guide service's step reports, the tower tuning and the store page.
#pragma once

#include "src/ui/IGuidePorts.h"

namespace siege {

class GuidePorts : public IGuidePorts {
public:
  bool WorldToRoot(const glm::vec3& world, glm::vec2& root) const override;
  void GamePause(bool isPause, const std::string& code) override;
  bool DoStepGuide(int guideType, const std::vector<int>& stepCodes) override;
  float RoleInBuildAmend(int towerKind) const override;
  bool OpenRatingPage() override;
};

}  // namespace siege
