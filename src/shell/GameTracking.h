// GameTracking: the battle's and the advertising code's tracking hooks bound to
// event tracking (TrackEvent), which hands every event to the outside services
// and to the analytics client. ServiceBindings installs it at start-up.
#pragma once

#include "src/ads/IAdTracking.h"
#include "src/battle/BattleHooks.h"

#include <string>

namespace siege {

class GameTracking : public ITrackEvent, public IAdTracking {
public:
  void StartLevel(const std::string& id) override;
  void FinishLevel(const std::string& id) override;
  void FailLevel(const std::string& id) override;
  void Event(const std::string& name) override;
  void Event(const std::string& name, const std::string& label) override;
};

}  // namespace siege
