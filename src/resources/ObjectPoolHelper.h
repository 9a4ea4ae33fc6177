// ObjectPoolHelper: the registry of named object pools. Objects are returned
// to the pool whose name they bear; pools from bundles are named
// "asset@bundle", ground-tile pools after the tile shape.
#pragma once

#include "engine/core/ServiceSet.h"
#include "src/resources/GameObjectPool.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace siege {

class ObjectPoolHelper {
public:
  // With bol set the pool is made but not registered. A taken name keeps its first pool.
  GameObjectPool* AddPool(engine::Object* templateObject, const std::string& poolName = "", bool bol = false);
  bool HasPool(const std::string& poolName) const;
  GameObjectPool* GetPool(const std::string& poolName) const;

  engine::Object* Pop(const std::string& name);
  bool TryPop(const std::string& name, engine::Object*& object);
  bool TryPop(const std::string& name, engine::Object*& object, const glm::vec3& position, const glm::vec3& eulerAngles,
              engine::Transform* parent);

  void Push(engine::Object* object);
  void Push(const std::string& name, engine::Object* object);

private:
  std::map<std::string, std::unique_ptr<GameObjectPool>> pools;
  std::vector<std::unique_ptr<GameObjectPool>> unregistered;
};

}  // namespace siege
