/*
 * Lays the board and keeps the list of towers in play. Map models are cached per skin, ground
 * tiles come from one pool per tile shape and are noted in curUsingObj, and towers made from level
 * data register themselves through AddBuildAI during RunTimeInit. The lookups, Pause and Recycle
 * walk that allBuild list in order of registration. Recycle ends a battle by returning the towers
 * and their pieces to the pools, and the tiles as well when asked.
 */
#include "src/battle/BuildServices.h"

#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "src/base/Define.h"
#include "src/base/LevelAutotile.h"
#include "src/battle/AssetsBundles.h"
#include "src/battle/BattleFraming.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattlePathServices.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/CameraController.h"
#include "src/battle/Floor.h"
#include "src/battle/GameConfigService.h"
#include "src/battle/LevelServices.h"
#include "src/resources/ObjectPoolHelper.h"
#include "src/resources/ResourcesService.h"

#include <fmt/format.h>

#include <stdexcept>

namespace siege {
namespace {
// The map container's height in the main menu.
constexpr float MapUpHeight = 1.0f;
// Ground tiles sit half a unit below the floor plane.
constexpr float TileDepth = -0.5f;
// Blocking tiles stand as boxes of this size around this centre.
constexpr glm::vec3 BlockingTileSize{1.0f, 2.0f, 1.0f};
// In the tile's own space the box spans -0.5 to 1.5 in height. With the tile at TileDepth, that is
// -1 to 1 around the floor plane, before any scaling.
constexpr glm::vec3 BlockingTileCenter{0.0f, 0.5f, 0.0f};

ResourcesService& Resources() {
  if (!engine::FindService<ResourcesService>()) throw std::logic_error("the battle needs the resource service");
  return *engine::FindService<ResourcesService>();
}
}  // namespace

void BuildServices::InitData() { LoadMap(engine::Service<BattleHooks>().PlayerData().GetUseSkin(SkinType::Map)); }

// Shows the model of the given skin and hides the others, which stay cached for a later switch. A
// model is fetched when its skin has no entry or the referenced object is gone.
void BuildServices::LoadMap(int id) {
  for (auto& [skin, ref] : MapOBJ) {
    if (engine::Object* map = ref.Get()) map->SetActive(skin == id);
  }
  if (MapOBJ.count(id) && MapOBJ[id].Get()) return;
  engine::Object* map = Resources().GetObjFromBundlePool(engine::Service<BattleHooks>().Skins().MapModel(id),
                                                         ToString(AssetsBundles::Map));
  if (!map) return;
  MapOBJ[id] = engine::ObjectRef(map);
  map->GetTransform().SetParent(&Define::Maps()->GetTransform(), false);
  map->GetTransform().SetLocalPosition(glm::vec3(0.0f));
}

void BuildServices::MapMoveUp(bool b) {
  Define::Maps()->GetTransform().SetPosition(glm::vec3(0.0f, b ? MapUpHeight : 0.0f, 0.0f));
}

// Made on first use and kept across scene loads; if the object has gone, the next call makes
// another.
engine::Object* BuildServices::MapGrids() {
  if (engine::Object* grids = mapGrids.Get()) return grids;
  engine::Object* grids = engine::World::Create("MapGrids");
  engine::World::SetDontDestroyOnLoad(grids);
  mapGrids = engine::ObjectRef(grids);
  return grids;
}

// Fills the pool of one tile shape, making sure first that the bundle is loaded and the pool
// exists. The sample tile goes into the pool too, so a count of 0 still leaves one tile ready.
void BuildServices::InitPool(GridPlaneType type, int count) {
  const std::string name = ToString(type);
  ObjectPoolHelper& pools = engine::Service<ObjectPoolHelper>();
  if (!Resources().IsABLoaded(ToString(AssetsBundles::Plane))) Resources().LoadBundle(ToString(AssetsBundles::Plane));
  engine::Object* made = Resources().GetGameObject(ToString(AssetsBundles::Plane), name);
  if (!made) throw std::runtime_error(name + " not in " + ToString(AssetsBundles::Plane));
  made->name = name;
  if (!pools.HasPool(name)) pools.AddPool(made, name);
  pools.Push(name, made);
  curUsingObj[type];
  std::vector<engine::Object*> taken;
  // All tiles are taken out before any goes back, so the pool has to supply that many different
  // ones. Returning each at once would let the same tile serve every turn.
  for (int i = 0; i < count; ++i) taken.push_back(pools.Pop(name));
  for (engine::Object* tile : taken) pools.Push(name, tile);
}

// Spreads the filling of the pools over time. Each shape gets a first stock at once, Fill by its
// own count, and the shapes other than Fill are then topped up in slices.
engine::Routine BuildServices::ProLoadPlanePool() {
  std::vector<GridPlaneType> names(AllGridPlaneTypes().begin(), AllGridPlaneTypes().end());
  InitPool(GridPlaneType::Fill, FillPreload);
  std::erase(names, GridPlaneType::Fill);
  for (GridPlaneType type : names) InitPool(type, OtherPreload);
  co_await engine::NextFixedStep();
  int made = 0;
  for (GridPlaneType type : names) {
    // Checked before each shape, so the work stops soon after the main scene is left.
    if (!engine::Service<BattleServices>().IsInScene(GameType::Main)) co_return;
    InitPool(type, SlicePreload);
    // The wait follows each group of PoolsPerSlice shapes: with 3 per slice, it comes after the
    // third, the sixth and so on.
    if (++made % PoolsPerSlice == 0) co_await engine::Seconds(SliceWait);
  }
  co_await engine::NextFrame();
}

// Notes the tile under its shape, which is how PushAllGrid later finds it and its pool.
engine::Object* BuildServices::GetGridFromPool(GridPlaneType type) {
  const std::string name = ToString(type);
  ObjectPoolHelper& pools = engine::Service<ObjectPoolHelper>();
  if (!pools.HasPool(name)) InitPool(type, 0);
  engine::Object* tile = pools.Pop(name);
  curUsingObj[type].push_back(engine::ObjectRef(tile));
  return tile;
}

void BuildServices::CreateMapPlane(const MapPlaneData& data, bool /*isInLevel*/, bool /*isShowSide*/) {
  // With a window the board runs on to the screen's top and bottom, so the space the framing
  // leaves above and below the towers is board rather than empty field. Headless nothing draws,
  // and the bots' battles lay exactly the level's cells.
  rowsAdded = engine::RenderSystem::Attached() ? RowsToScreenEdges(data) : glm::ivec2(0);
  // rowsAdded must be set by now, as LaidType reads it too. With 10 rows and rowsAdded (2, 3), y
  // runs from -2 to 12.
  for (int x = 0; x < data.MapSize.x; ++x) {
    for (int y = -rowsAdded.x; y < data.MapSize.y + rowsAdded.y; ++y) {
      CreateMapPlaneGrid(data.MyStyle, LaidType(data, x, y), {x, y});
    }
  }
  const MapPlaneData& current = engine::Service<LevelServices>().CurLevelConfig().MyMapPlaneData;
  MapGrids()->GetTransform().SetPosition(current.MapPos + current.MapPosAmend);
  // The ground stays as laid until the battle is left: one draw instead of one per tile shape.
  if (engine::RenderSystem::Attached()) groundBatch.Build(*MapGrids());
}

glm::ivec2 BuildServices::RowsToScreenEdges(const MapPlaneData& data) const {
  const LevelConfig& level = engine::Service<LevelServices>().CurLevelConfig();
  const glm::vec2 screen(static_cast<float>(std::max(1, engine::Screen::Width())),
                         static_cast<float>(std::max(1, engine::Screen::Height())));
  // Enough for the slanted view the battle opens in and for the camera button's view straight down.
  glm::ivec2 rows(0);
  for (const glm::vec3& angles : {level.CameraSaveData.Rotation, CameraController::StraightDownAngles}) {
    // If either view yields no camera, no rows are added, whatever the other view gave.
    const auto camera = BattleFraming::Place(level, angles, CameraController::CurCameraFieldView, screen);
    if (!camera) return glm::ivec2(0);
    // Keeps the larger need for each edge: (2, 1) from one view and (1, 3) from the other give (2,
    // 3).
    rows = glm::max(rows, BattleFraming::GroundReach(data, *camera, angles, CameraController::CurCameraFieldView,
                                                     screen, MostRowsAdded));
  }
  return rows;
}

GridPlaneType BuildServices::LaidType(const MapPlaneData& data, int x, int y) const {
  // Only the board's edge rows meet the rows laid past them; every other cell keeps the level's shape.
  const bool meetsAdded = (y <= 0 && rowsAdded.x > 0) || (y >= data.MapSize.y - 1 && rowsAdded.y > 0);
  if (!meetsAdded) return data.GetPlaneType(x, y);
  // The added rows are ground across the board's width; the board's own holes stay holes.
  const auto ground = [&data, this](int cx, int cy) {
    // Beyond the sides and the added rows there is no ground, so the widened board gets its border
    // there. With 8 rows and rowsAdded (2, 0), rows -2 to 0 are shaped anew, while row 7 keeps the
    // level's shape.
    if (cx < 0 || cx >= data.MapSize.x || cy < -rowsAdded.x || cy >= data.MapSize.y + rowsAdded.y) return false;
    if (cy < 0 || cy >= data.MapSize.y) return true;
    return !MapPlaneData::IsNone(data.GetPlaneType(cx, cy));
  };
  return LevelAutotile::TileAt(ground, x, y);
}

engine::Object* BuildServices::CreateMapPlaneGrid(GridPlaneStyleType /*styleTypes*/, GridPlaneType planeTypes,
                                                  glm::ivec2 posIndex) {
  engine::Object* tile = GetGridFromPool(planeTypes);
  if (MapPlaneData::IsNone(planeTypes)) {
    // Pooled tiles may have been through here before, so existing components are reused and not
    // added a second time.
    MapPlaneMeg* meg = tile->GetComponent<MapPlaneMeg>();
    if (!meg) meg = tile->AddComponent<MapPlaneMeg>();
    meg->NowPlaneType = planeTypes;
    meg->Pos = posIndex;
    tile->SetLayer(BattleLayers::GridPlaneLayer);
    engine::BoxCollider* box = tile->GetComponent<engine::BoxCollider>();
    if (!box) box = tile->AddComponent<engine::BoxCollider>();
    box->size = BlockingTileSize;
    box->center = BlockingTileCenter;
  }
  engine::Transform& t = tile->GetTransform();
  t.SetParent(&MapGrids()->GetTransform(), false);
  // The grid's second index runs along z; y is height.
  t.SetLocalPosition(glm::vec3(posIndex.x, TileDepth, posIndex.y));
  // The name now tells the cell and no longer the pool, so PushAllGrid has to return tiles by the
  // type key.
  tile->name = fmt::format("{0}_{1}", posIndex.x, posIndex.y);
  // Rows laid before the first have negative indices: keep the checker's two colours alternating.
  ChangePlaneColor(PlaneStyle::Ye, tile, ((posIndex.x + posIndex.y + 1) % 2 + 2) % 2);
  return tile;
}

void BuildServices::ChangePlaneColor(PlaneStyle style, engine::Object* obj, int type) {
  std::vector<Floor*> floors;
  obj->GetComponentsInChildren<Floor>(floors, true);
  glm::vec4 color = engine::Service<BattleServices>().GetStyleColor(style, type);
  for (Floor* floor : floors) floor->SetPartColor(0, color);
}

// Tiles destroyed in the meantime are skipped. The lists are emptied so that no tile is returned
// twice.
void BuildServices::PushAllGrid() {
  groundBatch.Clear();
  ObjectPoolHelper& pools = engine::Service<ObjectPoolHelper>();
  for (auto& [type, tiles] : curUsingObj) {
    for (engine::ObjectRef& ref : tiles) {
      if (engine::Object* tile = ref.Get()) pools.Push(ToString(type), tile);
    }
    tiles.clear();
  }
}

// Init must come before RunTimeInit, which needs the pieces Init makes and enters the tower in
// allBuild. A model without a BuildAI stops the set-up with an exception.
void BuildServices::CreateTower(const LevelConfig& levelConfig) {
  for (const BuildStartData& data : levelConfig.BuildStartDatas) {
    engine::Object* object = Resources().GetObjFromBundlePool(TowerName, ToString(AssetsBundles::Build));
    BuildAI* tower = object ? object->GetComponent<BuildAI>() : nullptr;
    if (!tower) throw std::runtime_error("the Tower model carries no tower component");
    tower->Init(data);
    tower->RunTimeInit();
  }
}

std::string BuildServices::GetTowerName(RoleType roleType, FloorBuildType type) {
  return fmt::format("{0}_{1}", ToString(roleType), ToString(type));
}

// Returns null if the model or its Floor is absent; the colouring accepts that, and
// BuildAI::AddFloor then leaves the piece out.
Floor* BuildServices::CreateOneFloor(GroupType groupType, RoleType roleType, FloorBuildType floorType) {
  engine::Object* object =
      Resources().GetObjFromBundlePool(GetTowerName(roleType, floorType), ToString(AssetsBundles::Build));
  Floor* floor = object ? object->GetComponent<Floor>() : nullptr;
  ChangeTowerColor(groupType, floor);
  return floor;
}

void BuildServices::ChangeTowerColor(GroupType groupType, Floor* floor) {
  if (!floor) return;
  BattleServices& battle = engine::Service<BattleServices>();
  for (size_t i = 0; i < floor->ColorChangePart.size(); ++i)
    floor->SetPartColor(i, battle.GetGroupColor(groupType, 0), battle.GetGroupColor(groupType, 1));
}

// Recolours just the two end pieces. When a soldier takes a tower its number has dropped to 0, and
// ChangeFloor has already removed the floors between them; later floors get the new side's colour
// in CreateOneFloor.
void BuildServices::ChangeTowerColor(BuildAI& buildAi) {
  ChangeTowerColor(buildAi.MyGroupType(), buildAi.Bottom);
  ChangeTowerColor(buildAi.MyGroupType(), buildAi.Top);
}

// The first tower registered under an id stays; a second with the same id is ignored.
void BuildServices::AddBuildAI(int id, BuildAI* buildAI) {
  for (const auto& entry : allBuild) {
    if (entry.first == id) return;
  }
  allBuild.emplace_back(id, buildAI);
}

bool BuildServices::GetBuildAI(int id, BuildAI*& buildAI) const {
  for (const auto& entry : allBuild) {
    if (entry.first == id) {
      buildAI = entry.second;
      return true;
    }
  }
  buildAI = nullptr;
  return false;
}

std::vector<BuildAI*> BuildServices::FindGroupBuildAi(GroupType groupType) const {
  std::vector<BuildAI*> result;
  for (const auto& entry : allBuild) {
    if (entry.second->IsGroup(groupType)) result.push_back(entry.second);
  }
  return result;
}

// Returns the first tower in registration order within ClosestBuildAdsorb of pos. The distance is
// taken in all three axes, so height counts.
BuildAI* BuildServices::GetClosestBuildAi(const glm::vec3& pos) const {
  float adsorb = engine::Service<GameConfigService>().GameContentValueConfig->ClosestBuildAdsorb;
  for (const auto& entry : allBuild) {
    if (glm::distance(entry.second->Pos(), pos) <= adsorb) return entry.second;
  }
  return nullptr;
}

// Collects towers of other sides that buildAi may link to, including those whose path runs only
// towards it (BtoA). Pairs are appended and the result tells whether the list holds anything, so
// pass it in empty.
bool BuildServices::GetCanAttackPath(BuildAI* buildAi, std::vector<std::pair<BuildAI*, BuildAI*>>& attackPath) const {
  BattlePathServices& paths = engine::Service<BattlePathServices>();
  for (const auto& entry : allBuild) {
    BuildAI* other = entry.second;
    if (other->IsGroup(*buildAi) || !buildAi->IsCanLink(other->BuildStartData.BuildId)) continue;
    PathDirType dir = paths.GetBattlePathMeg(buildAi, other);
    if (dir == PathDirType::N || dir == PathDirType::BtoA) attackPath.emplace_back(buildAi, other);
  }
  return !attackPath.empty();
}

// True when all towers share the first one's side, whichever side that is. An empty list throws,
// since front() would be undefined.
bool BuildServices::CheckAllBuildGroup() const {
  if (allBuild.empty()) throw std::out_of_range("no tower is registered");
  const BuildAI* first = allBuild.front().second;
  for (const auto& entry : allBuild) {
    if (!entry.second->IsGroup(*first)) return false;
  }
  return true;
}

// Switches the towers' updates off and on; their timers and numbers stay, so production resumes
// where it stood.
void BuildServices::Pause(bool b) {
  for (const auto& entry : allBuild) entry.second->SetEnabled(!b);
}

// Each tower gives up its panel and pieces before its own object goes to the pool. Without
// isResetGame the laid ground remains for further use.
void BuildServices::Recycle(bool isResetGame) {
  for (const auto& entry : allBuild) {
    entry.second->Recycle();
    engine::Service<ObjectPoolHelper>().Push(&entry.second->GetObject());
  }
  if (isResetGame) PushAllGrid();
  allBuild.clear();
}

}  // namespace siege
