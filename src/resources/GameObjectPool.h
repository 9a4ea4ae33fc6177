// GameObjectPool: one named pool of reusable scene objects made from a
// template. Idle objects wait deactivated under the pool's own node below
// "[DefinePool]"; every object the pool hands out bears the pool's name.
#pragma once

#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace siege {

class GameObjectPool {
public:
  GameObjectPool(engine::Object* templateObject, std::string poolName);

  engine::Object* Template() const { return templateRef.Get(); }
  engine::Object* Node();

  // An idle object (activated) or, when none is left, a new copy of the template.
  engine::Object* Pop();
  void Push(engine::Object* object);

  // The shared "[DefinePool]" container; made on first use and kept across scene loads.
  static engine::Object* PoolRoot();

private:
  std::string poolName;
  engine::ObjectRef templateRef;
  engine::ObjectRef node;
  std::vector<engine::ObjectRef> idle;
};

}  // namespace siege
