/*
 * Ties a pooled scene object to the particle system that tells when it is done. The owner polls
 * IsFinished and then calls Recycle, which returns the object through ObjectPoolHelper under the
 * name it bears.
 */
#include "src/resources/CustomEffect.h"

#include "engine/core/ServiceSet.h"
#include "src/resources/ObjectPoolHelper.h"

namespace siege {

CustomEffect::CustomEffect(engine::Object* effectObject, bool loop) : EffectObject(effectObject), isLoop(loop) {
  if (effectObject) ParticleSystem = effectObject->GetComponentInChildren<engine::ParticleSystem>(true);
}

// Level 2 activates "Low" (2 >= 1) and "Middle" (2 >= 2) and deactivates "High" (2 < 3). Children
// with other names keep their state.
void CustomEffect::ApplyQuality(engine::Object& effect, int level) {
  for (size_t i = 0; i < partNames.size(); ++i) {
    for (engine::Transform* child : effect.GetTransform().Children()) {
      if (child->GetObject().name == partNames[i]) child->GetObject().SetActive(level >= static_cast<int>(i) + 1);
    }
  }
}

bool CustomEffect::IsFinished() const {
  engine::Object* object = EffectObject.Get();
  if (!object || isLoop) return false;
  // Without a particle system the effect counts as stopped, so a non-looping one is finished as
  // soon as it is asked.
  const bool stopped = !ParticleSystem || ParticleSystem->IsStopped();
  return stopped && object->ActiveInHierarchy();
}

void CustomEffect::Recycle() {
  if (ParticleSystem) ParticleSystem->Stop();
  if (engine::Object* object = EffectObject.Get()) engine::Service<ObjectPoolHelper>().Push(object);
  // Both references are cleared, so a second Recycle neither stops nor pushes anything.
  ParticleSystem = nullptr;
  EffectObject = engine::ObjectRef();
}

}  // namespace siege
