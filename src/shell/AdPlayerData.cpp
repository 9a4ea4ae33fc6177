/*
 * Forwards each call without keeping state: the secret strings go to SaveData's own functions,
 * while the new-player check and the task step go to PlayerDataServices, looked up again at each
 * call.
 */
#include "src/shell/AdPlayerData.h"

#include "engine/core/ServiceSet.h"
#include "src/player/PlayerDataServices.h"
#include "src/player/SaveData.h"

namespace siege {

std::string AdPlayerData::GetSecretString(const std::string& key, const std::string& defaultData) {
  return SaveData::GetSecretString(key, defaultData);
}

void AdPlayerData::SetSecretString(const std::string& key, const std::string& data) {
  SaveData::SetSecretString(key, data);
}

bool AdPlayerData::CheckNewPlayer() { return engine::Service<PlayerDataServices>().CheckNewPlayer(); }

void AdPlayerData::ADTaskComplete(bool complete) { engine::Service<PlayerDataServices>().ADTaskComplete(complete); }

}  // namespace siege
