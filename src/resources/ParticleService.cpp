/*
 * Shows effects taken from bundle pools and tracks them in a list until they end. ShowParticle
 * fetches the object, places it, sets its quality children and appends an entry; a timer started
 * in the constructor runs Update, which recycles and erases finished entries. Looping effects
 * never report themselves finished, so the sweep leaves them in the list.
 */
#include "src/resources/ParticleService.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/base/Define.h"
#include "src/base/TimerService.h"
#include "src/resources/ResourcesService.h"

#include <exception>

namespace siege {

ParticleService::ParticleService() {
  clock = engine::Service<TimerService>().Increase(0.0f, SweepInterval, [this] {
    Update();
    return false;
  });
}

CustomEffect* ParticleService::ShowParticle(const std::string& name, const std::string& bundle) {
  return ShowParticle(name, bundle, glm::vec3(0.0f), glm::vec3(0.0f), &Define::Effect()->GetTransform(), false);
}

CustomEffect* ParticleService::ShowParticle(const std::string& name, const std::string& bundle,
                                            const glm::vec3& position, const glm::vec3& eulerAngles,
                                            engine::Transform* parent, bool isLoop) {
  engine::Object* object = nullptr;
  try {
    if (engine::FindService<ResourcesService>()) {
      object =
          engine::FindService<ResourcesService>()->GetObjFromBundlePool(name, bundle, position, eulerAngles, parent);
    }
  } catch (const std::exception&) {
    // The effect is optional decoration: a missing one is reported and skipped.
    object = nullptr;
  }
  if (!object) {
    engine::Log::Error("ShowParticle 未找到特效 {0} {1}", name, bundle);
    return nullptr;
  }
  // The object arrives under the root with its position set there. Reparenting first and then
  // setting local values makes position and eulerAngles relative to parent; with a null parent
  // they are relative to the root.
  if (parent) object->GetTransform().SetParent(parent, false);
  object->GetTransform().SetLocalPosition(position);
  object->GetTransform().SetLocalEulerAngles(eulerAngles);
  CustomEffect::ApplyQuality(*object, Define::Performance());
  customEffects.emplace_back(object, isLoop);
  // A std::list does not move its entries, so the pointer survives later additions. It ends when
  // the sweep erases this entry, so callers must not keep it beyond the effect.
  return &customEffects.back();
}

void ParticleService::Update() {
  for (auto it = customEffects.begin(); it != customEffects.end();) {
    if (it->IsFinished()) {
      // Recycle has to precede erase, which destroys the entry and with it the reference to the
      // object.
      it->Recycle();
      it = customEffects.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace siege
