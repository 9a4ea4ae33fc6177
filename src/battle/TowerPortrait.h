// TowerPortrait: a tower as the battle builds it (its kind's pieces from the
// build bundle, its side's colours and banner, the map's light), drawn as a
// picture for a window, so the help book shows the towers a player meets.
#pragma once

#include "engine/ui/UiSprite.h"
#include "src/base/BattleTypes.h"

#include <glm/glm.hpp>

#include <memory>

namespace siege {

class TowerPortrait {
public:
  // A little from above and turned, so the tower's front and one side both show.
  static constexpr glm::vec3 ViewAngles{28.0f, -30.0f, 0.0f};

  // `floors` floors between the bottom and top pieces, fitted into `box` (UI units).
  static std::shared_ptr<const engine::UiSprite> Draw(GroupType side, RoleType kind, int floors, glm::vec2 box);
};

}  // namespace siege
