/*
 * Shows a battle effect at a world position and, if a colour property is named, tints the copy
 * just shown. ShowEffect gets the effect from the particle service, placed under the shared effect
 * root, and then works on that copy's renderers; the player itself remembers nothing between
 * calls.
 */
#include "src/shell/ParticleEffectPlayer.h"

#include "engine/core/ServiceSet.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Renderer.h"
#include "src/base/Define.h"
#include "src/resources/ParticleService.h"

#include <vector>

namespace siege {

void ParticleEffectPlayer::ShowEffect(const std::string& name, const std::string& bundle, const glm::vec3& pos,
                                      const std::string& colorProperty, const glm::vec4& color) {
  CustomEffect* effect = engine::Service<ParticleService>().ShowParticle(name, bundle, pos, glm::vec3(0.0f),
                                                                         &Define::Effect()->GetTransform(), false);
  engine::Object* object = effect ? effect->EffectObject.Get() : nullptr;
  // Without an object there is nothing to tint, and an empty property name asks for the effect in
  // its own colours.
  if (!object || colorProperty.empty()) return;
  // Pooled copies keep their last tint, so every renderer gets this side's colour, shown tiers or not.
  std::vector<engine::Renderer*> renderers;
  object->GetComponentsInChildren<engine::Renderer>(renderers, true);
  engine::MaterialPropertyBlock block;
  for (engine::Renderer* renderer : renderers) {
    // Each renderer's block is read before the colour is set and written back, so its other
    // overrides are kept.
    renderer->GetPropertyBlock(block);
    block.SetColor(colorProperty, color);
    renderer->SetPropertyBlock(block);
  }
}

void ParticleEffectPlayer::Vibrate() { engine::DeviceInfo::Vibrate(); }

}  // namespace siege
