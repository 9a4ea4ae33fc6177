/*
 * Finds the bound host or creates, keeps and binds a new one.
 */
#include "src/base/CoroutineMonoHelper.h"

#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"

namespace siege {

CoroutineMonoHelper& CoroutineMonoHelper::Instance() {
  if (CoroutineMonoHelper* live = engine::FindService<CoroutineMonoHelper>()) return *live;
  engine::Object* host = engine::World::Create(ObjectName);
  engine::World::SetDontDestroyOnLoad(host);
  CoroutineMonoHelper* made = host->AddComponent<CoroutineMonoHelper>();
  // Without this binding the next Instance call would find nothing and create a second host;
  // OnDestroy takes it back.
  engine::BindService(made);
  return *made;
}

void CoroutineMonoHelper::OnDestroy() { engine::UnbindService(this); }

}  // namespace siege
