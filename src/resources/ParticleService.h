// ParticleService: shows short effects ("Effect_Change", "Effect_Loss",
// "TouchEffect", "VFX_Hanabi02" of the UiEffect bundle) from their object
// pools with the quality tiers of the device, and once a second hands the
// finished ones back to their pools. Towers tint and place what they get.
#pragma once

#include "engine/core/ServiceSet.h"
#include "src/base/Clock.h"
#include "src/resources/CustomEffect.h"

#include <glm/glm.hpp>

#include <list>
#include <memory>
#include <string>

namespace siege {

class ParticleService {
public:
  static constexpr float SweepInterval = 1.0f;

  // At the origin, no rotation, under the effect container, not looping; null when the effect does not exist.
  CustomEffect* ShowParticle(const std::string& name, const std::string& bundle);
  CustomEffect* ShowParticle(const std::string& name, const std::string& bundle, const glm::vec3& position,
                             const glm::vec3& eulerAngles, engine::Transform* parent, bool isLoop);
  // The once-a-second sweep; the service's clock calls it.
  void Update();

  const std::list<CustomEffect>& Effects() const { return customEffects; }

private:
  friend class engine::ServiceSet;
  ParticleService();
  std::list<CustomEffect> customEffects;
  std::shared_ptr<Clock> clock;
};

}  // namespace siege
