/*
 * Lends the bot's notes to the towers for one brain tick, collects what the tick wrote and puts
 * the earlier values back.
 */
#include "src/battle/PlayerBotMemory.h"

#include "engine/core/ServiceSet.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/PlayerAI.h"

#include <vector>

namespace siege {

void PlayerBotMemory::Think(PlayerAI& brain, float tickTime) {
  const auto& towers = engine::Service<BuildServices>().AllBuild();
  std::vector<Note> kept;
  kept.reserve(towers.size());
  for (const auto& [id, tower] : towers) {
    kept.push_back({tower->NumberChangeType, tower->LastCheckNum});
    // A tower the bot has not looked at yet is seen as the battle left it.
    if (auto note = notes.find(id); note != notes.end()) {
      tower->NumberChangeType = note->second.ChangeType;
      tower->LastCheckNum = note->second.LastNumber;
    }
  }
  brain.Update(tickTime);
  // This must come before the restore below, which overwrites the tick's results. Towers outside
  // MyBuilds keep their older notes.
  for (BuildAI* tower : brain.MyBuilds) {
    notes[tower->BuildStartData.BuildId] = {tower->NumberChangeType, tower->LastCheckNum};
  }
  // Values are matched by position, so the tower list must keep its size and order during the
  // tick.
  for (size_t i = 0; i < towers.size(); ++i) {
    towers[i].second->NumberChangeType = kept[i].ChangeType;
    towers[i].second->LastCheckNum = kept[i].LastNumber;
  }
}

}  // namespace siege
