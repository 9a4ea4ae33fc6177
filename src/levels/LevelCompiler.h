// LevelCompiler: turns one level source into the game's level design
// (towers, links by line of sight, autotiled ground, barriers, opponents,
// camera) and its level-table row. LevelCampaign drives it over data/levels/.
#pragma once

#include "src/battle/LevelConfig.h"
#include "src/levels/LevelSource.h"

#include <nlohmann/json.hpp>

#include <string>

namespace siege {

class LevelCompiler {
public:
  // Half the side of a tower's footprint: a drag passing closer than this to a third tower stops on it.
  static constexpr float TowerHalfSize = 1.0f;
  // Step of the line-of-sight walk along a link, in cells.
  static constexpr float SightStep = 0.05f;
  // The battle camera frames a map of this many columns and rows from this height.
  static constexpr float FramedColumns = 8.0f;
  static constexpr float FramedRows = 12.0f;
  static constexpr float FramedHeight = 17.0f;
  static constexpr float CameraPitch = 70.0f;
  static constexpr float CameraFieldOfView = 50.0f;

  static LevelConfig Compile(const LevelSource& source);
  // The LevelInfoConfig row (tab-separated, no line break) of the level.
  static std::string TableRow(const LevelSource& source);

  // Whether a straight drag from tower a to tower b crosses no hole, barrier or third tower.
  static bool InSight(const LevelSource& source, const LevelSourceTower& a, const LevelSourceTower& b);
  static siege::CameraSaveData CameraFor(int columns, int rows);
  static glm::vec3 TowerPos(const LevelSourceTower& tower);

  // The design in the form the "LevelConfigCategory" asset loader reads.
  static nlohmann::json ToJson(const LevelConfig& level);

private:
  static bool Blocked(const LevelSource& source, const glm::vec2& point, const LevelSourceTower& a,
                      const LevelSourceTower& b);
};

}  // namespace siege
