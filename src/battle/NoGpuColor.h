// NoGpuColor: the tint of a soldier part drawn with the CPU skeletal animator
// instead of baked vertex animation (the menu's showcase soldier). It colours
// the part's second material in a side's colours and, for the clothes part,
// turns the end events of the attack and death clips into the soldier's calls.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Animator.h"
#include "src/base/BattleTypes.h"

#include <glm/vec4.hpp>

#include <string>

namespace engine {
class Renderer;
}

namespace siege {

class RoleAI;

class NoGpuColor : public engine::ClonableComponent<NoGpuColor>, public engine::AnimationEventReceiver {
public:
  static constexpr const char* AttackOverEvent = "OnAttackOver";
  static constexpr const char* DieOverEvent = "OnDieOver";

  engine::Renderer* MyRenderer = nullptr;
  SkinType nowSkinType = SkinType::N;
  RoleAI* nowRoleAI = nullptr;

  void Awake() override;
  // Side colours on the second material; a renderer with one material keeps its look.
  void SetColor(GroupType side);
  // Colours of the wearer's own rather than a side's (the showcase's outfit colours).
  void SetColors(const glm::vec4& main, const glm::vec4& dark);
  void SetDate(SkinType skinType, RoleAI* soldier);
  void OnAttackOver();
  void OnDieOver();
  void OnAnimationEvent(const std::string& eventName) override;
};

}  // namespace siege
