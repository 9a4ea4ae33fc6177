// AdPlayerData: the advertising code's view of the player data: its watch
// counters live in SaveData's encrypted strings, the new-player period and
// the advertisement-task step come from PlayerDataServices.
#pragma once

#include "src/ads/IAdPlayerData.h"

namespace siege {

class AdPlayerData : public IAdPlayerData {
public:
  std::string GetSecretString(const std::string& key, const std::string& defaultData) override;
  void SetSecretString(const std::string& key, const std::string& data) override;
  bool CheckNewPlayer() override;
  void ADTaskComplete(bool complete) override;
};

}  // namespace siege
