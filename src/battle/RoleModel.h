// RoleModel: the drawn body of a soldier in the window build: one child per
// skin part (clothes, weapon, shield, lance, horse) with the part's mesh and a
// GPUAnimation playing the soldier's clip in the side's colours. RoleAI makes
// it only when a window draws the world; headless soldiers stay data.
#pragma once

#include "engine/core/Component.h"
#include "src/base/BattleTypes.h"
#include "src/battle/GPUAnimationTypes.h"

#include <glm/glm.hpp>

#include <map>
#include <string>

namespace engine {
class MeshRenderer;
}

namespace siege {

class GPUAnimation;

class RoleModel : public engine::Component {
public:
  // Drawn bodies are larger than the baked rig so a soldier reads at phone size; the
  // soldier's own object, its collider and its walk are untouched.
  static constexpr float BodyScale = 1.4f;
  // Bodies stand on the roads, which lie this far above the ground, not sunk into them.
  static constexpr float RoadLift = 0.1f;

  // True when soldiers of this world should carry models.
  static bool Wanted();

  void ShowPart(SkinType type, const std::string& modelId, GPUAnimaArmsType arms);
  void Tint(const glm::vec4& main, const glm::vec4& dark);
  void Play(const std::string& clip);
  // Hides every part (a pooled soldier).
  void Clear();

  size_t ShownParts() const;

private:
  GPUAnimation* Part(SkinType type);
  void ShowShade(GPUAnimaArmsType arms);
  std::map<SkinType, GPUAnimation*> parts;
  engine::MeshRenderer* shade = nullptr;
  glm::vec4 mainTint{1.0f};
  glm::vec4 darkTint{1.0f};
};

}  // namespace siege
