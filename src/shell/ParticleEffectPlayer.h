// ParticleEffectPlayer: the battle's effects shown through ParticleService
// (tinted through the asked colour property of every renderer in the
// effect) and the device's vibration.
#pragma once

#include "src/battle/BattleHooks.h"

namespace siege {

class ParticleEffectPlayer : public IEffectPlayer {
public:
  void ShowEffect(const std::string& name, const std::string& bundle, const glm::vec3& pos,
                  const std::string& colorProperty, const glm::vec4& color) override;
  void Vibrate() override;
};

}  // namespace siege
