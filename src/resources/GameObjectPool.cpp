/*
 * Keeps reusable copies of one template, held by references that are checked at each use because
 * the scene may drop the objects meanwhile. Pop takes from the idle list or instantiates; Push
 * parks the object under the pool's node and lists it again. The node and the shared root above it
 * are made anew when their reference no longer resolves.
 */
#include "src/resources/GameObjectPool.h"

#include "engine/core/World.h"

namespace siege {

GameObjectPool::GameObjectPool(engine::Object* templateObject, std::string name)
    : poolName(std::move(name)), templateRef(templateObject) {
  Node();
}

engine::Object* GameObjectPool::PoolRoot() {
  static engine::ObjectRef root;
  if (engine::Object* existing = root.Get()) return existing;
  engine::Object* created = engine::World::Create("[DefinePool]");
  engine::World::SetDontDestroyOnLoad(created);
  root = engine::ObjectRef(created);
  return created;
}

engine::Object* GameObjectPool::Node() {
  if (engine::Object* existing = node.Get()) return existing;
  engine::Object* created = engine::World::Create(poolName);
  created->GetTransform().SetParent(&PoolRoot()->GetTransform(), false);
  node = engine::ObjectRef(created);
  return created;
}

// Takes the object pushed last. Entries whose object is gone are dropped on the way, and null
// comes back only when the template is gone too. A reused object still hangs under the pool's
// node, so the caller reparents it.
engine::Object* GameObjectPool::Pop() {
  while (!idle.empty()) {
    engine::Object* object = idle.back().Get();
    idle.pop_back();
    if (object) {
      object->SetActive(true);
      return object;
    }
  }
  engine::Object* original = templateRef.Get();
  if (!original) return nullptr;
  engine::Object* copy = engine::World::Instantiate(*original);
  // The name is what ObjectPoolHelper later uses to find the pool this copy goes back to.
  copy->name = poolName;
  // A template parked under an inactive container is itself active; copies must be too.
  copy->SetActive(true);
  return copy;
}

// The object must not be null and must be pushed once per Pop: the idle list is not searched for
// duplicates.
void GameObjectPool::Push(engine::Object* object) {
  object->GetTransform().SetParent(&Node()->GetTransform(), true);
  object->SetActive(false);
  idle.emplace_back(object);
}

}  // namespace siege
