/*
 * Works out which tower pairs need a wall and draws one for each. Find walks the pairs, drops
 * those where either tower lists the other, and asks InPlainSight about the rest; Place turns the
 * results into scene objects. InPlainSight tests other towers, then barriers, then the ground, all
 * on the x and z axes. Place does not look for walls drawn earlier, so they must be cleared before
 * it runs again.
 */
#include "src/battle/LinkWalls.h"

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "src/base/Define.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace siege {
namespace {

constexpr float SightStep = 0.25f;
// A third tower this close to the straight way hides the two from each other.
constexpr float TowerReach = 1.0f;
constexpr float Degrees = 180.0f / 3.14159265358979f;

bool Lists(const BuildStartData& tower, int id) {
  return std::find(tower.CanLinkBuildId.begin(), tower.CanLinkBuildId.end(), id) != tower.CanLinkBuildId.end();
}

float DistanceToSegment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
  const glm::vec2 ab = b - a;
  // The lower bound on the divisor avoids dividing by zero when a and b are the same point. With a
  // at (0,0), b at (4,0) and p at (5,0), t is 1.25, clamped to 1, and the distance is 1.
  const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  return glm::distance(p, a + ab * t);
}

}  // namespace

bool LinkWalls::InPlainSight(const LevelConfig& level, const BuildStartData& a, const BuildStartData& b) {
  const glm::vec2 from(a.Pos.x, a.Pos.z);
  const glm::vec2 to(b.Pos.x, b.Pos.z);
  for (const BuildStartData& other : level.BuildStartDatas) {
    if (other.BuildId == a.BuildId || other.BuildId == b.BuildId) continue;
    if (DistanceToSegment(glm::vec2(other.Pos.x, other.Pos.z), from, to) < TowerReach) return false;
  }
  for (const BarrierData& barrier : level.BarrierDatas) {
    // Half the longer side plus a margin of 0.5: a barrier scaled 2 by 1 blocks within 1.5,
    // whichever way it is turned.
    const float reach = 0.5f * std::max(barrier.Scale.x, barrier.Scale.z) + 0.5f;
    if (DistanceToSegment(glm::vec2(barrier.Position.x, barrier.Position.z), from, to) < reach) return false;
  }
  const MapPlaneData& map = level.MyMapPlaneData;
  const glm::vec3 origin = map.MapPos + map.MapPosAmend;
  // A way of 4.1 units takes 17 steps and 18 samples, both ends included.
  const int steps = std::max(1, static_cast<int>(std::ceil(glm::distance(from, to) / SightStep)));
  for (int i = 0; i <= steps; ++i) {
    const glm::vec2 p = glm::mix(from, to, static_cast<float>(i) / static_cast<float>(steps));
    // Adding 0.5 before the floor picks the nearest cell, so an offset of 2.6 falls in cell 3.
    // Samples off the map or outside the stored rows are skipped and do not block.
    const int x = static_cast<int>(std::floor(p.x - origin.x + 0.5f));
    const int y = static_cast<int>(std::floor(p.y - origin.z + 0.5f));
    if (x < 0 || y < 0 || x >= map.MapSize.x || y >= map.MapSize.y) continue;
    if (x >= static_cast<int>(map.MyType.size()) || y >= static_cast<int>(map.MyType[x].size())) continue;
    if (MapPlaneData::IsNone(map.GetPlaneType(x, y))) return false;
  }
  return true;
}

std::vector<LinkWalls::Wall> LinkWalls::Find(const LevelConfig& level) {
  std::vector<Wall> walls;
  const auto& towers = level.BuildStartDatas;
  for (size_t i = 0; i < towers.size(); ++i) {
    for (size_t j = i + 1; j < towers.size(); ++j) {
      const BuildStartData& a = towers[i];
      const BuildStartData& b = towers[j];
      if (Lists(a, b.BuildId) || Lists(b, a.BuildId) || !InPlainSight(level, a, b)) continue;
      const glm::vec3 middle = 0.5f * (a.Pos + b.Pos);
      const glm::vec3 along = b.Pos - a.Pos;
      // A link along z gives a turn of 0 and one along x a turn of 90 degrees, which sets the
      // wall's long x side across the link.
      walls.push_back(
          {glm::vec3(middle.x, 0.0f, middle.z), std::atan2(along.x, along.z) * Degrees, a.BuildId, b.BuildId});
    }
  }
  return walls;
}

void LinkWalls::Place(const LevelConfig& level) {
  // The weak pointer lets calls share one material while something still holds it; once the last
  // holder is gone, the next call makes a new one.
  static std::weak_ptr<engine::Material> shared;
  std::shared_ptr<engine::Material> material = shared.lock();
  if (!material) {
    material = std::make_shared<engine::Material>("Lit", WallName);
    shared = material;
  }
  for (const Wall& wall : Find(level)) {
    engine::Object* object = engine::World::Create(WallName);
    engine::Transform& t = object->GetTransform();
    t.SetParent(&Define::Barrier()->GetTransform(), true);
    t.SetPosition(wall.Position);
    t.SetEulerAngles(glm::vec3(0.0f, wall.Turn, 0.0f));
    t.SetLocalScale(WallSize);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::MeshLibrary::Instance().Get(WallMesh);
    renderer->SetSharedMaterial(material);
  }
}

}  // namespace siege
