// NetworkPlayerClock: the daily rules' clock over the network-corrected time.
// It is not trusted until a web time source has answered, so the day
// roll-over never takes the calendar day from the device clock alone.
#pragma once

#include "src/player/IPlayerClock.h"

namespace siege {

class NetworkPlayerClock : public IPlayerClock {
public:
  int64_t ClientNowSeconds() const override;
  int ClintNow() const override;
  int64_t TomorrowTime() const override;
  bool IsGetWebTime() const override;
};

}  // namespace siege
