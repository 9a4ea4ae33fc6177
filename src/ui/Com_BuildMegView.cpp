/*
 * Shows one tower's figures on its widget. OnConstructed looks up the child nodes once, InitData
 * or SetData then stores the tower's address, and the Sync methods read the tower afresh at each
 * call. Both setters refresh only the number, so the exit count and dot colours wait for
 * SyncExitNumber and SyncExitState. The tower is not owned and must outlive its use here.
 */
#include "src/ui/Com_BuildMegView.h"

#include "engine/core/ServiceSet.h"
#include "src/base/TimerService.h"

#include <fmt/format.h>

namespace siege {

void Com_BuildMegView::OnConstructed() {
  TextMeg = GetChild<engine::UiText>("TextMeg");
  DotState = GetController("DotState");
  ShowDot = GetController("ShowDot");
  Badge_Attack = GetChild("Badge_Attack");
  Badge_Defence = GetChild("Badge_Defence");
  for (int i = 0; i < DotCount; ++i) {
    auto* dot = GetChild<engine::UiComponent>(fmt::format("Dot_{0}", i));
    allDot[static_cast<size_t>(i)] = dot;
    allLoader[static_cast<size_t>(i)] = dot == nullptr ? nullptr : dot->GetChild<engine::UiLoader>("Icon");
  }
}

void Com_BuildMegView::InitData(const IBuildMegSource& tower) {
  myBuildAI = &tower;
  SyncNumber();
  if (Badge_Attack != nullptr) Badge_Attack->SetVisible(tower.GainType() == AttackTower);
  if (Badge_Defence != nullptr) Badge_Defence->SetVisible(tower.GainType() == DefenceTower);
  for (engine::UiComponent* dot : allDot) {
    if (dot == nullptr) continue;
    if (engine::UiController* type = dot->GetController("DotType")) type->SetSelectedIndex(tower.GainType());
  }
  vertexTransOn = false;
  // The weak pointer lets the widget be destroyed before the countdown ends; the callback then
  // locks nothing and does nothing.
  std::weak_ptr<engine::UiNode> self = weak_from_this();
  engine::Service<TimerService>().Decrease(VertexTransDelay, [self] {
    if (auto widget = std::dynamic_pointer_cast<Com_BuildMegView>(self.lock())) widget->vertexTransOn = true;
  });
}

void Com_BuildMegView::SetData(const IBuildMegSource& tower) {
  myBuildAI = &tower;
  SyncNumber();
}

void Com_BuildMegView::SyncNumber() {
  if (myBuildAI == nullptr || TextMeg == nullptr) return;
  const int number = myBuildAI->Number();
  TextMeg->SetText(number == myBuildAI->MaxNumber() ? MaxText : std::to_string(number));
}

void Com_BuildMegView::SyncExitNumber() {
  // Controller pages count from zero, so a tower reaching 3 exits selects page 2.
  if (myBuildAI != nullptr && DotState != nullptr) DotState->SetSelectedIndex(myBuildAI->MaxExit() - 1);
}

void Com_BuildMegView::SyncExitState(int index) {
  if (myBuildAI == nullptr || index < 0 || index >= DotCount) return;
  engine::UiLoader* icon = allLoader[static_cast<size_t>(index)];
  if (icon == nullptr) return;
  // Only a free exit turns white; states 0 and 2 both take the side's colour.
  icon->SetColor(myBuildAI->ExitState(index) == FreeExit ? engine::UiColor(1.0f) : myBuildAI->SideColor());
}

void Com_BuildMegView::SetShowDot(bool show) {
  if (ShowDot != nullptr) ShowDot->SetSelectedIndex(show ? 1 : 0);
}

}  // namespace siege
