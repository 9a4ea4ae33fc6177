/*
 * Translates a hand-written level source into the game's LevelConfig, its JSON form and its row in
 * the level table. Compile places the towers, works out which pairs may link, adds opponents, map
 * tiles and barriers, and picks a camera. Links start from InSight, which samples the line between
 * two towers and asks Blocked about each point. Ground coordinates are 2-D in the source, with
 * whole numbers at cell centres; their y becomes world z, and height is 0. ToJson works on the
 * compiled level, while TableRow reads the source directly.
 */
#include "src/levels/LevelCompiler.h"

#include "src/base/LevelAutotile.h"

#include <cmath>
#include <sstream>

namespace siege {
namespace {

using nlohmann::json;

constexpr float Degrees = 3.14159265358979f / 180.0f;

// {2, 3} gives "2|3"; an empty list gives an empty cell.
std::string Join(const std::vector<int>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) out += (i ? "|" : "") + std::to_string(values[i]);
  return out;
}

json Vec(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

// Whether `point` lies inside the barrier's footprint on the ground.
bool InsideBarrier(const LevelSourceBarrier& barrier, const glm::vec2& point) {
  glm::vec2 d = point - barrier.At;
  if (barrier.Type == BarrierType::Circle) {
    // The larger side is the diameter, so a 4 by 2 circle has radius 2. Turn plays no part here.
    return glm::length(d) <= 0.5f * std::max(barrier.Size.x, barrier.Size.y);
  }
  // Turns the offset back into the barrier's own axes, so the test below is a plain box check.
  // With Turn 90 and Size 6 by 1, the offset (0, -2) becomes (2, 0), which is within 3 and 0.5.
  float c = std::cos(barrier.Turn * Degrees);
  float s = std::sin(barrier.Turn * Degrees);
  // Rotation about the vertical turns +x towards -z for positive angles.
  glm::vec2 local(c * d.x - s * d.y, s * d.x + c * d.y);
  return std::abs(local.x) <= 0.5f * barrier.Size.x && std::abs(local.y) <= 0.5f * barrier.Size.y;
}

}  // namespace

glm::vec3 LevelCompiler::TowerPos(const LevelSourceTower& tower) {
  return glm::vec3(static_cast<float>(tower.Cell.x), 0.0f, static_cast<float>(tower.Cell.y));
}

// Tells whether one point of the sight line between `a` and `b` is obstructed, by missing ground,
// a barrier or a third tower.
bool LevelCompiler::Blocked(const LevelSource& source, const glm::vec2& point, const LevelSourceTower& a,
                            const LevelSourceTower& b) {
  // Rounds to the nearest cell centre: 2.4 gives 2 and 2.5 gives 3. floor is needed below zero,
  // where a bare cast of -0.2 would give cell 0 instead of -1.
  int x = static_cast<int>(std::floor(point.x + 0.5f));
  int y = static_cast<int>(std::floor(point.y + 0.5f));
  if (!source.IsGround(x, y)) return true;
  for (const LevelSourceBarrier& barrier : source.Barriers) {
    if (InsideBarrier(barrier, point)) return true;
  }
  for (const LevelSourceTower& other : source.Towers) {
    // The line starts and ends inside the squares of these two, so they would otherwise block
    // themselves.
    if (other.Letter == a.Letter || other.Letter == b.Letter) continue;
    glm::vec2 d = point - glm::vec2(other.Cell);
    // The edge itself is free here, while a point on a barrier's edge counts as inside.
    if (std::abs(d.x) < TowerHalfSize && std::abs(d.y) < TowerHalfSize) return true;
  }
  return false;
}

bool LevelCompiler::InSight(const LevelSource& source, const LevelSourceTower& a, const LevelSourceTower& b) {
  glm::vec2 from(a.Cell);
  glm::vec2 to(b.Cell);
  float length = glm::distance(from, to);
  // Rounding up keeps neighbouring samples at most SightStep apart: a length of 3.5 steps is cut
  // into 4 parts, giving 5 points with both ends. The minimum of 1 avoids dividing by zero when
  // both towers share a cell.
  int steps = std::max(1, static_cast<int>(std::ceil(length / SightStep)));
  for (int i = 0; i <= steps; ++i) {
    glm::vec2 point = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
    if (Blocked(source, point, a, b)) return false;
  }
  return true;
}

// Derives a camera from the map size alone, for sources that bring none. A map of FramedColumns by
// FramedRows gets FramedHeight, and one twice as wide gets twice that height.
CameraSaveData LevelCompiler::CameraFor(int columns, int rows) {
  // Frame the whole map on a portrait screen: the taller of the two fits decides the height.
  float height =
      FramedHeight * std::max(static_cast<float>(columns) / FramedColumns, static_cast<float>(rows) / FramedRows);
  // Cells run from 0 to columns - 1, so 9 columns have their centre at 4.
  float centreX = 0.5f * static_cast<float>(columns - 1);
  float centreZ = 0.5f * static_cast<float>(rows - 1);
  // The pitched view meets the ground this far ahead of the camera, so moving back by it puts the
  // map's centre in the middle. At a pitch of 45 degrees the distance would equal the height.
  float back = height * std::tan((90.0f - CameraPitch) * Degrees);
  CameraSaveData camera;
  camera.Position = glm::vec3(centreX, height, centreZ - back);
  camera.Rotation = glm::vec3(CameraPitch, 0.0f, 0.0f);
  camera.FieldOfView = CameraFieldOfView;
  return camera;
}

// Keeps towers, opponents and barriers in source order. Does not check the source itself.
LevelConfig LevelCompiler::Compile(const LevelSource& source) {
  LevelConfig level;
  level.LevelId = source.LevelId;
  level.NameText = source.NameText;
  level.TipText = source.TipText;
  for (const LevelSourceTower& tower : source.Towers) {
    BuildStartData build;
    build.GroupType = tower.Side;
    build.StartNum = tower.StartNum;
    build.ShowRoleType = tower.Kind;
    build.TowerType = tower.Type;
    build.MaxNum = tower.MaxNum;
    build.Pos = TowerPos(tower);
    build.BuildId = tower.BuildId;
    for (const LevelSourceTower& other : source.Towers) {
      // A tower is never its own target; letters serve as the identity, as they do in Blocked.
      if (other.Letter == tower.Letter) continue;
      // Sight is only the default. A source link naming this pair, in either direction, overrides
      // it both ways: it can join towers that a barrier separates or part towers in plain view.
      // With several links for a pair the last one decides.
      bool linked = InSight(source, tower, other);
      for (const LevelSourceLink& link : source.Links) {
        bool pair = (link.From == tower.Letter && link.To == other.Letter) ||
                    (link.To == tower.Letter && link.From == other.Letter);
        if (pair) linked = link.Allowed;
      }
      if (linked) build.CanLinkBuildId.push_back(other.BuildId);
    }
    level.BuildStartDatas.push_back(build);
  }
  for (const LevelSourceOpponent& opponent : source.Opponents) {
    PlayerAIData ai;
    ai.AiDataType = AiDataType::Inside;
    ai.GroupType = opponent.Side;
    ai.AILevel = opponent.Preset;
    for (const LevelSourceOpening& move : opponent.Opening) {
      ai.MustDoActs.push_back({move.FromBuildId, move.ToBuildId, move.NextWaitTime});
    }
    level.PlayerAis.push_back(ai);
  }
  MapPlaneData& map = level.MyMapPlaneData;
  map.MapSize = {source.Columns(), source.Rows()};
  auto ground = [&](int x, int y) { return source.IsGround(x, y); };
  // Indexed by column first, [x][y], as ToJson reads it; MapSize must be set before this.
  map.MyType.assign(map.MapSize.x, std::vector<GridPlaneType>(map.MapSize.y, GridPlaneType::Fill));
  for (int x = 0; x < map.MapSize.x; ++x) {
    // TileAt receives the ground test rather than a single answer, so it can ask about cells other
    // than x, y.
    for (int y = 0; y < map.MapSize.y; ++y) map.MyType[x][y] = LevelAutotile::TileAt(ground, x, y);
  }
  int id = 0;
  for (const LevelSourceBarrier& source_barrier : source.Barriers) {
    BarrierData barrier;
    // Ids start at 1 and follow source order, so inserting a barrier renumbers those after it.
    barrier.Id = ++id;
    barrier.Type = source_barrier.Type;
    barrier.Position = glm::vec3(source_barrier.At.x, 0.0f, source_barrier.At.y);
    barrier.Rotation = glm::vec3(0.0f, source_barrier.Turn, 0.0f);
    // Size.y is the depth along z; the vertical scale is fixed at 1.
    barrier.Scale = glm::vec3(source_barrier.Size.x, 1.0f, source_barrier.Size.y);
    level.BarrierDatas.push_back(barrier);
  }
  // A camera given in the source is taken over whole, with no part filled in from CameraFor.
  if (source.Camera) {
    level.CameraSaveData = {source.Camera->Pos, source.Camera->Turn, source.Camera->FieldOfView};
  } else {
    level.CameraSaveData = CameraFor(source.Columns(), source.Rows());
  }
  return level;
}

// Cell order must match LevelInfoConfig::Columns(), which LevelCampaign::TableText prints as the
// header.
std::string LevelCompiler::TableRow(const LevelSource& source) {
  std::vector<int> sides;
  std::vector<int> strengths;
  // Both lists are filled in one pass, so the n-th strength belongs to the n-th side.
  for (const LevelSourceOpponent& opponent : source.Opponents) {
    sides.push_back(static_cast<int>(opponent.Side));
    strengths.push_back(opponent.Strength);
  }
  std::ostringstream row;
  // LevelId fills the first and the third cell, with the running number between them.
  row << source.LevelId << '\t' << source.LevelIndex << '\t' << source.LevelId << '\t' << Join(sides) << '\t'
      << Join(strengths) << '\t' << source.Coins << '\t' << Join(source.LostTips) << '\t' << Join(source.Upgrades);
  return row.str();
}

json LevelCompiler::ToJson(const LevelConfig& level) {
  // Starts as an explicit array because a default json is null; a level without towers then writes
  // [] instead.
  json towers = json::array();
  for (const BuildStartData& build : level.BuildStartDatas) {
    towers.push_back({{"BuildId", build.BuildId},
                      {"GroupType", ToString(build.GroupType)},
                      {"Pos", Vec(build.Pos)},
                      {"StartNum", build.StartNum},
                      {"ShowRoleType", ToString(build.ShowRoleType)},
                      {"TowerType", ToString(build.TowerType)},
                      {"MaxNum", build.MaxNum},
                      {"CanLinkBuildId", build.CanLinkBuildId}});
  }
  json ais = json::array();
  for (const PlayerAIData& ai : level.PlayerAis) {
    json acts = json::array();
    for (const MustDoAct& act : ai.MustDoActs) {
      acts.push_back(
          {{"FromBuildId", act.FromBuildId}, {"ToBuildId", act.ToBuildId}, {"NextWaitTime", act.NextWaitTime}});
    }
    // The fixed text agrees with the AiDataType::Inside that Compile gives each opponent.
    ais.push_back({{"AiDataType", "Inside"},
                   {"GroupType", ToString(ai.GroupType)},
                   {"AILevel", ai.AILevel},
                   {"MustDoActs", acts}});
  }
  const MapPlaneData& map = level.MyMapPlaneData;
  json cells = json::array();
  for (int x = 0; x < map.MapSize.x; ++x) {
    for (int y = 0; y < map.MapSize.y; ++y) {
      // Fill cells are left out to keep the text short; DefaultType below names the type they
      // have. The other cells carry their own x and y.
      if (map.MyType[x][y] != GridPlaneType::Fill) {
        cells.push_back({{"x", x}, {"y", y}, {"Type", ToString(map.MyType[x][y])}});
      }
    }
  }
  json barriers = json::array();
  for (const BarrierData& barrier : level.BarrierDatas) {
    barriers.push_back({{"Id", barrier.Id},
                        {"Type", ToString(barrier.Type)},
                        {"Position", Vec(barrier.Position)},
                        {"Rotation", Vec(barrier.Rotation)},
                        {"Scale", Vec(barrier.Scale)}});
  }
  // nlohmann::json turns a braced list of pairs with text keys into an object, while MapSize, two
  // plain numbers, becomes an array.
  return {{"LevelId", level.LevelId},
          {"NameText", level.NameText},
          {"TipText", level.TipText},
          {"BuildStartDatas", towers},
          {"PlayerAis", ais},
          {"MyMapPlaneData",
           {{"MapSize", {map.MapSize.x, map.MapSize.y}},
            {"MapPos", Vec(map.MapPos)},
            {"MapPosAmend", Vec(map.MapPosAmend)},
            {"MyStyle", "General"},
            {"DefaultType", "Fill"},
            {"Cells", cells}}},
          {"BarrierDatas", barriers},
          {"CameraSaveData",
           {{"Postion", Vec(level.CameraSaveData.Position)},
            {"Rotation", Vec(level.CameraSaveData.Rotation)},
            {"FieldOfView", level.CameraSaveData.FieldOfView}}}};
}

}  // namespace siege
