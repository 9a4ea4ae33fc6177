#include "src/base/CoroutineMonoHelper.h"

#include "engine/core/World.h"

namespace siege {

CoroutineMonoHelper& CoroutineMonoHelper::Instance() {
  if (instance == nullptr) {
    engine::Object* host = engine::World::Create(ObjectName);
    engine::World::SetDontDestroyOnLoad(host);
    instance = host->AddComponent<CoroutineMonoHelper>();
  }
  return *instance;
}

void CoroutineMonoHelper::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace siege
