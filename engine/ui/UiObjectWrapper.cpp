/*
 * Carries a node's position over to a scene object: SyncTarget maps the node's local origin to
 * root space and passes it through placeInWorld.
 */
#include "engine/ui/UiObjectWrapper.h"

namespace engine {

UiObjectWrapper::UiObjectWrapper() { SetTouchable(false); }

UiObjectWrapper::UiObjectWrapper(Object* wrapped) : UiObjectWrapper() { SetWrapTarget(wrapped); }

void UiObjectWrapper::SetWrapTarget(Object* value) { target = ObjectRef(value); }

void UiObjectWrapper::SyncTarget() const {
  Object* object = target.Get();
  // Does nothing once the object is gone or while no mapping is set.
  if (object == nullptr || !placeInWorld) return;
  object->GetTransform().SetPosition(placeInWorld(LocalToGlobal(glm::vec2(0.0f))));
}

}  // namespace engine
