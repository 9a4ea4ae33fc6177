// Com_BuildMeg: the widget object above a tower, pooled by the battle session
// and parked under "[UIRecycle]" between uses. It reads its figures straight
// from the tower it shows and tells the window's view (made through the
// battle window hook) each time the tower changes them.
#pragma once

#include "engine/core/Component.h"
#include "src/base/BattleTypes.h"
#include "src/battle/BattleHooks.h"

#include <memory>

namespace siege {

class BuildAI;

class Com_BuildMeg : public engine::ClonableComponent<Com_BuildMeg> {
public:
  const BuildAI* myBuildAI = nullptr;
  bool ExitsShown = true;

  // Calls of the tower.
  void InitData(const BuildAI& tower);
  void SetData(const BuildAI& tower);
  void SyncNumber();
  void SyncExitNumber();
  void SyncExitState(int index);
  void SetShowDot(bool show);

  // What the view reads; all 0 before InitData.
  int Number() const;
  int MaxNumber() const;
  TowerGainType GainType() const;
  int MaxExit() const;
  int ExitState(int index) const;
  GroupType Group() const;

  IBuildMegView* View() const { return view.get(); }

  // The view follows the tower on screen, after the towers and the camera have moved.
  void LateUpdate(float dt) override;
  void OnDisable() override;

private:
  // Shared so the prefab's copy stays cheap; a pooled widget makes its own on first InitData.
  std::shared_ptr<IBuildMegView> view;
};

}  // namespace siege
