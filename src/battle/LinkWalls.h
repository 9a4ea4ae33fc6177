// LinkWalls: the walls a level's design puts between towers in plain sight of
// each other that may not link. They are drawn only, with no collider: the
// design's link lists already refuse the drag, the wall shows the player why.
// Placed with the barriers and cleared with them.
#pragma once

#include "src/battle/LevelConfig.h"

#include <glm/glm.hpp>

#include <vector>

namespace siege {

class LinkWalls {
public:
  // The drawn wall's size (long side across the link) and its mesh.
  static constexpr glm::vec3 WallSize{1.5f, 0.7f, 0.35f};
  static constexpr const char* WallMesh = "Box";
  static constexpr const char* WallName = "LinkWall";

  struct Wall {
    glm::vec3 Position{0.0f};
    float Turn = 0.0f;  // degrees about the vertical, so the wall stands across the link
    int From = 0;
    int To = 0;
  };

  // Every pair of towers that see each other across open ground and may not link.
  static std::vector<Wall> Find(const LevelConfig& level);
  // Draws them under the barrier container.
  static void Place(const LevelConfig& level);

private:
  static bool InPlainSight(const LevelConfig& level, const BuildStartData& a, const BuildStartData& b);
};

}  // namespace siege
