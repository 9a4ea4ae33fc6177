/*
 * Fills and empties the container object of a level's barriers. Each barrier comes from the
 * resource pool by type name and is parented to the container, and clearing simply walks the
 * container's children.
 */
#include "src/battle/BarrierServices.h"

#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "src/base/Define.h"
#include "src/battle/AssetsBundles.h"
#include "src/battle/LinkWalls.h"
#include "src/resources/ResourcesService.h"

namespace siege {

void BarrierServices::CreateLevelBarrier(const LevelConfig& levelConfig) {
  for (const BarrierData& data : levelConfig.BarrierDatas) CreatBarrier(data);
  LinkWalls::Place(levelConfig);
}

void BarrierServices::CreatBarrier(const BarrierData& data) {
  engine::Object* barrier = engine::FindService<ResourcesService>()->GetObjFromBundlePool(
      ToString(data.Type), ToString(AssetsBundles::Barrier));
  // A barrier the pool cannot supply is skipped, and the rest are still placed.
  if (!barrier) return;
  engine::Transform& t = barrier->GetTransform();
  // Parented first, so the level's values are written last and stand.
  t.SetParent(&Define::Barrier()->GetTransform(), true);
  t.SetPosition(data.Position);
  t.SetEulerAngles(data.Rotation);
  t.SetLocalScale(data.Scale);
}

void BarrierServices::ClearAllBarrier() {
  engine::Transform& container = Define::Barrier()->GetTransform();
  // A copy, because detaching a child changes the container's own list during the loop.
  std::vector<engine::Transform*> children = container.Children();
  for (engine::Transform* child : children) {
    // Detached first so that a new level placed in the same frame does not count the old ones.
    child->SetParent(nullptr, true);
    child->GetObject().SetActive(false);
    engine::World::Destroy(&child->GetObject());
  }
}

}  // namespace siege
