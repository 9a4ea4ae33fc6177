// IAdPlayerData: what the advertising code needs of the player data: the
// encrypted preference strings that keep the watch counters, the new-player
// period and the advertisement-task step. The player-data service provides it.
#pragma once

#include <string>

namespace siege {

class IAdPlayerData {
public:
  virtual ~IAdPlayerData() = default;
  virtual std::string GetSecretString(const std::string& key, const std::string& defaultData) = 0;
  virtual void SetSecretString(const std::string& key, const std::string& data) = 0;
  virtual bool CheckNewPlayer() = 0;
  virtual void ADTaskComplete(bool complete) = 0;
};

}  // namespace siege
