// BuildServices: the map and the tower registry of a battle. It shows the
// map model, pre-fills and lays the ground tiles, colours tiles and tower
// pieces, creates a level's towers, answers queries by id, side and
// position, lists attack options for the opponents and clears it all.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/ServiceSet.h"
#include "engine/render/StaticBatch.h"
#include "src/base/BattleTypes.h"
#include "src/battle/LevelConfig.h"

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace siege {

class BuildAI;
class Floor;

// Added to blocking ground tiles.
class MapPlaneMeg : public engine::ClonableComponent<MapPlaneMeg> {
public:
  GridPlaneType NowPlaneType = GridPlaneType::None;
  glm::ivec2 Pos{0, 0};
};

class BuildServices {
public:
  static constexpr const char* TowerName = "Tower";
  // Ground tiles made at start-up of the most common shape, of every other shape, and per later slice.
  static constexpr int FillPreload = 200;
  static constexpr int OtherPreload = 1;
  static constexpr int SlicePreload = 20;
  static constexpr int PoolsPerSlice = 3;
  static constexpr double SliceWait = 0.1;

  std::map<int, engine::ObjectRef> MapOBJ;
  std::map<GridPlaneType, std::vector<engine::ObjectRef>> curUsingObj;

  void InitData();
  void LoadMap(int id);
  void MapMoveUp(bool b);

  engine::Routine ProLoadPlanePool();
  void InitPool(GridPlaneType type, int count);
  void CreateMapPlane(const MapPlaneData& data, bool isInLevel, bool isShowSide);
  engine::Object* CreateMapPlaneGrid(GridPlaneStyleType styleTypes, GridPlaneType planeTypes, glm::ivec2 posIndex);
  engine::Object* GetGridFromPool(GridPlaneType type);
  void ChangePlaneColor(PlaneStyle style, engine::Object* obj, int type);
  void PushAllGrid();
  engine::Object* MapGrids();
  // Rows drawn before the board's first row (x) and past its last (y) in a window, reaching the
  // screen's bottom and top; the level's grid keeps its own cells.
  glm::ivec2 GroundRowsAdded() const { return rowsAdded; }
  static constexpr int MostRowsAdded = 16;
  // The laid ground drawn as one mesh (in a window; headless nothing draws).
  const engine::StaticBatch& GroundBatch() const { return groundBatch; }

  void CreateTower(const LevelConfig& levelConfig);
  Floor* CreateOneFloor(GroupType groupType, RoleType roleType, FloorBuildType floorType);
  static std::string GetTowerName(RoleType roleType, FloorBuildType type);
  void ChangeTowerColor(BuildAI& buildAi);
  void ChangeTowerColor(GroupType groupType, Floor* floor);

  void AddBuildAI(int id, BuildAI* buildAI);
  bool GetBuildAI(int id, BuildAI*& buildAI) const;
  std::vector<BuildAI*> FindGroupBuildAi(GroupType groupType) const;
  BuildAI* GetClosestBuildAi(const glm::vec3& pos) const;
  bool GetCanAttackPath(BuildAI* buildAi, std::vector<std::pair<BuildAI*, BuildAI*>>& attackPath) const;
  // Throws std::out_of_range with no tower registered.
  bool CheckAllBuildGroup() const;
  // In registration (design) order.
  const std::vector<std::pair<int, BuildAI*>>& AllBuild() const { return allBuild; }

  void Pause(bool b);
  void Recycle(bool isResetGame);

private:
  glm::ivec2 RowsToScreenEdges(const MapPlaneData& data) const;
  GridPlaneType LaidType(const MapPlaneData& data, int x, int y) const;

  std::vector<std::pair<int, BuildAI*>> allBuild;
  engine::ObjectRef mapGrids;
  engine::StaticBatch groundBatch;
  glm::ivec2 rowsAdded{0};
};

}  // namespace siege
