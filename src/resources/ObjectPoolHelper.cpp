/*
 * Maps names to pools and routes objects out of and back into them. Pop and TryPop look a pool up
 * by name; Push without a name uses the object's own, so an object renamed after Pop no longer
 * finds its pool. Pools are held by unique_ptr and are not removed here, so the pointers handed
 * out stay valid while the helper lives.
 */
#include "src/resources/ObjectPoolHelper.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace siege {

GameObjectPool* ObjectPoolHelper::AddPool(engine::Object* templateObject, const std::string& poolName, bool bol) {
  // An empty poolName falls back to the template's name; with no template either, the name stays
  // empty.
  std::string name = poolName.empty() && templateObject ? templateObject->name : poolName;
  if (bol) {
    // Name lookups do not see this pool, so the returned pointer is the caller's way to it. The
    // helper still owns it.
    unregistered.push_back(std::make_unique<GameObjectPool>(templateObject, name));
    return unregistered.back().get();
  }
  if (pools.count(name)) {
    engine::Log::Warning("already have this pool {0}", name);
    return nullptr;
  }
  auto [it, inserted] = pools.emplace(name, std::make_unique<GameObjectPool>(templateObject, name));
  return it->second.get();
}

bool ObjectPoolHelper::HasPool(const std::string& poolName) const { return pools.count(poolName) > 0; }

GameObjectPool* ObjectPoolHelper::GetPool(const std::string& poolName) const {
  auto it = pools.find(poolName);
  return it == pools.end() ? nullptr : it->second.get();
}

engine::Object* ObjectPoolHelper::Pop(const std::string& name) {
  GameObjectPool* pool = GetPool(name);
  return pool ? pool->Pop() : nullptr;
}

bool ObjectPoolHelper::TryPop(const std::string& name, engine::Object*& object) {
  GameObjectPool* pool = GetPool(name);
  if (!pool) {
    object = nullptr;
    return false;
  }
  // True means that the pool exists, not that an object came out: object is null when the pool is
  // empty and its template is gone. Callers check both.
  object = pool->Pop();
  return true;
}

bool ObjectPoolHelper::TryPop(const std::string& name, engine::Object*& object, const glm::vec3& position,
                              const glm::vec3& eulerAngles, engine::Transform* parent) {
  if (!TryPop(name, object)) return false;
  if (object) {
    engine::Transform& t = object->GetTransform();
    if (parent) t.SetParent(parent, true);
    // Set after the parent, so that the given position holds whatever the reparenting did to the
    // transform.
    t.SetPosition(position);
    t.SetLocalEulerAngles(eulerAngles);
  }
  return true;
}

void ObjectPoolHelper::Push(engine::Object* object) {
  if (!object) return;
  Push(object->name, object);
}

void ObjectPoolHelper::Push(const std::string& name, engine::Object* object) {
  if (!object) return;
  if (GameObjectPool* pool = GetPool(name)) {
    pool->Push(object);
    return;
  }
  // With no pool to take it, the object is destroyed at once, so the caller must not use it after
  // Push.
  engine::Log::Error("no such pool {0}", name);
  engine::World::DestroyImmediate(object);
}

}  // namespace siege
