// BattleFraming: where the battle camera stands so that every tower of a level,
// at its tallest and with its number widget, fits inside the part of the screen
// the HUD leaves free, as large as that part allows. The camera keeps its turn
// and field of view; only its position is solved, for the screen's own shape.
#pragma once

#include "src/battle/LevelConfig.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace siege {

class BattleFraming {
public:
  // The free part of the screen, in UI design units (750 wide, scaled by width):
  // below the level caption and the strength bar, inside the sides and the bottom.
  static constexpr float HudBottom = 212.0f;
  static constexpr float TopGap = 12.0f;
  static constexpr float SideGap = 12.0f;
  static constexpr float BottomGap = 20.0f;
  // The tower widget hangs above the top piece's origin (pivot at its bottom middle).
  static constexpr float WidgetWidth = 150.0f;
  static constexpr float WidgetHeight = 96.0f;
  // The tower pieces' reach around the tower's position and the top piece's height.
  static constexpr float TowerHalfWidth = 0.72f;
  static constexpr float TopPieceHeight = 1.05f;

  // A point to keep on screen with a margin in pixels around its projection.
  struct Item {
    glm::vec3 World{0.0f};
    float Left = 0.0f;
    float Right = 0.0f;
    float Up = 0.0f;
    float Down = 0.0f;
  };

  // The safe area in pixels of a `screen`-sized game area: x left, y top, z right, w bottom.
  static glm::vec4 SafeArea(const glm::vec2& screen);
  // The tallest towers of `level` with their widgets, for a `screen`-sized game area.
  static std::vector<Item> LevelItems(const LevelConfig& level, const glm::vec2& screen);
  // The camera position for `level` seen turned by `angles`; none for a level without towers.
  static std::optional<glm::vec3> Place(const LevelConfig& level, const glm::vec3& angles, float fieldOfView,
                                        const glm::vec2& screen);
  // The same for any set of items, starting the search from `start`.
  static std::optional<glm::vec3> Fit(const std::vector<Item>& items, const glm::vec3& start, const glm::vec3& angles,
                                      float fieldOfView, const glm::vec2& screen);
  // How many rows a board needs before its first row (x) and past its last (y) to reach the bottom
  // and the top of a `screen`-sized game area seen from `position`, at most `limit` each.
  static glm::ivec2 GroundReach(const MapPlaneData& map, const glm::vec3& position, const glm::vec3& angles,
                                float fieldOfView, const glm::vec2& screen, int limit);
  // The pixel rectangle the items cover from `position` (x left, y top, z right, w bottom).
  static glm::vec4 Covered(const std::vector<Item>& items, const glm::vec3& position, const glm::vec3& angles,
                           float fieldOfView, const glm::vec2& screen);
};

}  // namespace siege
