#include "src/shell/GameFlow.h"

#include "src/shell/GameController.h"

namespace siege {

void GameFlow::LoadBattle() { GameController::Root().LoadBattle(); }

void GameFlow::BackToMainMenu() { GameController::Root().BackToMainMenu(); }

// A soldier made while no root exists (a test's bare battle) draws on the GPU, as the root's default does.
bool GameFlow::IsGPUEntity() const { return GameController::Instance ? GameController::Instance->IsGPUEntity : true; }

}  // namespace siege
