// GameFlow: the battle's way back to the root object, bound by the shell:
// the menu's start of a battle, the return to the menu, and the soldiers'
// GPU-body switch, answered by GameController.
#pragma once

#include "src/battle/BattleHooks.h"

namespace siege {

class GameFlow : public IGameFlow {
public:
  void LoadBattle() override;
  void BackToMainMenu() override;
  bool IsGPUEntity() const override;
};

}  // namespace siege
