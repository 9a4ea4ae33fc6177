/*
 * Passes a tower's changes on to its on-screen view and answers that view's questions from the
 * live tower. No figures are copied, so the tower must outlive its use here or be replaced by
 * another InitData or SetData. Calls work without a view, and the getters fall back to defaults
 * without a tower.
 */
#include "src/battle/Com_BuildMeg.h"

#include "engine/core/Object.h"
#include "engine/core/ServiceSet.h"
#include "src/battle/BuildAI.h"

namespace siege {

void Com_BuildMeg::InitData(const BuildAI& tower) {
  myBuildAI = &tower;
  // Made only once; a reused widget keeps its view and just fills it again.
  if (!view) view = engine::Service<BattleHooks>().Window().CreateBuildMegView(*this);
  if (view) view->InitData();
}

void Com_BuildMeg::SetData(const BuildAI& tower) {
  myBuildAI = &tower;
  if (view) view->SetData();
}

void Com_BuildMeg::SyncNumber() {
  if (view) view->SyncNumber();
}

void Com_BuildMeg::SyncExitNumber() {
  if (view) view->SyncExitNumber();
}

void Com_BuildMeg::SyncExitState(int index) {
  if (view) view->SyncExitState(index);
}

void Com_BuildMeg::SetShowDot(bool show) {
  // Remembered even when there is no view to tell.
  ExitsShown = show;
  if (view) view->SetShowDot(show);
}

void Com_BuildMeg::LateUpdate(float /*dt*/) {
  if (view && myBuildAI) view->Follow(GetTransform().Position());
}

void Com_BuildMeg::OnDisable() {
  if (view) view->Hide();
}

int Com_BuildMeg::Number() const { return myBuildAI ? myBuildAI->Number.x : 0; }

int Com_BuildMeg::MaxNumber() const { return myBuildAI ? myBuildAI->Number.y : 0; }

TowerGainType Com_BuildMeg::GainType() const {
  return myBuildAI ? myBuildAI->BuildData.TowerType : TowerGainType::Normal;
}

int Com_BuildMeg::MaxExit() const { return myBuildAI ? myBuildAI->MaxExit() : 0; }

int Com_BuildMeg::ExitState(int index) const {
  // An index outside the tower's exits reads as 0 and not as an error.
  if (!myBuildAI || index < 0 || index >= static_cast<int>(myBuildAI->ExitState.size())) return 0;
  return myBuildAI->ExitState[static_cast<size_t>(index)];
}

GroupType Com_BuildMeg::Group() const { return myBuildAI ? myBuildAI->MyGroupType() : GroupType::Zero; }

}  // namespace siege
