#include "src/shell/GameFlow.h"

#include "engine/core/ServiceSet.h"
#include "src/shell/GameController.h"

namespace siege {

void GameFlow::LoadBattle() { engine::RequireService<GameController>().LoadBattle(); }

void GameFlow::BackToMainMenu() { engine::RequireService<GameController>().BackToMainMenu(); }

// A soldier made while no root exists (a test's bare battle) draws on the GPU, as the root's default does.
bool GameFlow::IsGPUEntity() const {
  return engine::FindService<GameController>() ? engine::FindService<GameController>()->IsGPUEntity : true;
}

}  // namespace siege
