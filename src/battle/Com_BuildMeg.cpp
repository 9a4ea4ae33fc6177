#include "src/battle/Com_BuildMeg.h"

#include "src/battle/BuildAI.h"

namespace siege {

void Com_BuildMeg::SetBuild(const BuildAI& build) {
  BuildId = build.BuildStartData.BuildId;
  Number = build.Numner.x;
  Group = build.MyGroupType();
  ExitStates.assign(build.ExitState.size(), 0);
}

void Com_BuildMeg::SetExitState(int index, int state) {
  if (index < 0) return;
  if (static_cast<size_t>(index) >= ExitStates.size()) ExitStates.resize(index + 1, 0);
  ExitStates[index] = state;
}

}  // namespace siege
