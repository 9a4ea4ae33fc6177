/*
 * Tints one soldier part and passes its animation events on to the soldier. SetColor looks up a
 * side's two colours and hands them to SetColors, which writes them to the material.
 * OnAnimationEvent maps the event name to a handler, and the handlers do nothing until SetDate has
 * given a soldier and the Clothes type.
 */
#include "src/battle/NoGpuColor.h"

#include "engine/core/Object.h"
#include "engine/core/ServiceSet.h"
#include "engine/render/Renderer.h"
#include "src/battle/BattleServices.h"
#include "src/battle/RoleAI.h"

namespace siege {
namespace {
constexpr size_t TintMaterial = 1;
constexpr int StartColor = 0;
constexpr int EndColor = 1;
}  // namespace

void NoGpuColor::Awake() { MyRenderer = GetObject().GetComponentInChildren<engine::Renderer>(true); }

void NoGpuColor::SetColor(GroupType side) {
  BattleServices& battle = engine::Service<BattleServices>();
  SetColors(battle.GetGroupColor(side, StartColor), battle.GetGroupColor(side, EndColor));
}

void NoGpuColor::SetColors(const glm::vec4& main, const glm::vec4& dark) {
  // Looked up again so that the tint also works when Awake has not yet found a renderer.
  if (!MyRenderer) MyRenderer = GetObject().GetComponentInChildren<engine::Renderer>(true);
  if (!MyRenderer || MyRenderer->sharedMaterials.size() <= TintMaterial) return;
  // The write goes to the shared material, so other renderers holding the same one change colour
  // with it.
  const auto& material = MyRenderer->sharedMaterials[TintMaterial];
  if (!material) return;
  material->SetColor("_Color", main);
  material->SetColor("_DarkColor", dark);
}

void NoGpuColor::SetDate(SkinType skinType, RoleAI* soldier) {
  nowSkinType = skinType;
  nowRoleAI = soldier;
}

void NoGpuColor::OnAttackOver() {
  if (nowSkinType != SkinType::Clothes || !nowRoleAI) return;
  nowRoleAI->OnAttackOver();
}

void NoGpuColor::OnDieOver() {
  if (nowSkinType != SkinType::Clothes || !nowRoleAI) return;
  nowRoleAI->OnDieOver();
}

void NoGpuColor::OnAnimationEvent(const std::string& eventName) {
  if (eventName == AttackOverEvent) {
    OnAttackOver();
  } else if (eventName == DieOverEvent) {
    OnDieOver();
  }
}

}  // namespace siege
