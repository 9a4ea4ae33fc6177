// LevelSource: one campaign level as a designer writes it in data/levels/
// (a character grid for the ground, towers by letter, opponents, balance
// numbers). Parse reads the text; LevelCompiler turns it into game data.
#pragma once

#include "src/base/BattleTypes.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace siege {

struct LevelSourceTower {
  char Letter = 0;
  int BuildId = 0;
  GroupType Side = GroupType::Zero;
  RoleType Kind = RoleType::Infantry;
  TowerGainType Type = TowerGainType::Normal;
  int StartNum = 5;
  int MaxNum = 95;
  glm::ivec2 Cell{0, 0};  // column, row (row 0 is the player's edge, the last grid line)
  int Line = 0;
};

struct LevelSourceOpening {
  int FromBuildId = 0;
  int ToBuildId = 0;
  float NextWaitTime = 0.0f;
};

struct LevelSourceOpponent {
  GroupType Side = GroupType::Two;
  int Preset = 0;
  int Strength = 1;  // AIRolePropertyConfig id
  std::vector<LevelSourceOpening> Opening;
  int Line = 0;
};

struct LevelSourceBarrier {
  BarrierType Type = BarrierType::Box;
  glm::vec2 At{0.0f};  // x, z on the map
  float Turn = 0.0f;   // degrees about the vertical
  glm::vec2 Size{1.0f};
  int Line = 0;
};

struct LevelSourceCamera {
  glm::vec3 Pos{0.0f};
  glm::vec3 Turn{0.0f};
  float FieldOfView = 50.0f;
};

struct LevelSourceLink {
  char From = 0;
  char To = 0;
  bool Allowed = true;  // "link" forces a link, "cut" removes one
  int Line = 0;
};

struct LevelSource {
  std::string File;
  int LevelId = 0;
  int LevelIndex = 0;
  int NameText = 0;
  int TipText = 0;
  int Coins = 0;
  std::vector<int> LostTips;
  std::vector<int> Upgrades;
  // Ground lines as written: the first line is the far edge of the map.
  std::vector<std::string> Ground;
  int GroundLine = 0;
  std::vector<LevelSourceTower> Towers;
  std::vector<LevelSourceLink> Links;
  std::vector<LevelSourceBarrier> Barriers;
  std::vector<LevelSourceOpponent> Opponents;
  std::optional<LevelSourceCamera> Camera;

  // Characters of the ground grid besides tower letters.
  static constexpr char GroundCell = '.';
  static constexpr char HoleCell = '#';

  // Reads one level; a mistake throws engine::DataError with the file and line.
  static LevelSource Parse(const std::string& text, const std::string& file);
  static LevelSource Load(const std::string& path);

  int Columns() const { return Ground.empty() ? 0 : static_cast<int>(Ground.front().size()); }
  int Rows() const { return static_cast<int>(Ground.size()); }
  // Whether cell (column, row) is ground (a tower letter stands on ground).
  bool IsGround(int x, int y) const;
  const LevelSourceTower* FindTower(char letter) const;
  const LevelSourceTower* FindTowerById(int id) const;
};

}  // namespace siege
