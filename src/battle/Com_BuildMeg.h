// Com_BuildMeg: the number widget above a tower: its number, its side and
// its exit dots. The tower writes it; the battle window draws what it holds.
// Pooled by the battle session and parked under "[UIRecycle]" between uses.
#pragma once

#include "engine/core/Component.h"
#include "src/battle/BattleTypes.h"

#include <vector>

namespace siege {

class BuildAI;

class Com_BuildMeg : public engine::ClonableComponent<Com_BuildMeg> {
public:
  int BuildId = 0;
  int Number = 0;
  GroupType Group = GroupType::Zero;
  int MaxExit = 0;
  bool ExitsShown = true;
  std::vector<int> ExitStates;

  void SetBuild(const BuildAI& build);
  void SetNumber(int value) { Number = value; }
  void SetGroup(GroupType value) { Group = value; }
  void SetExitState(int index, int state);
  void SetMaxExit(int value) { MaxExit = value; }
  void ShowExit(bool value) { ExitsShown = value; }
};

}  // namespace siege
