// NetworkPlayerClock: the daily rules' clock over the network-corrected time.
// It is trusted once a web time source has answered, or once none could be
// reached: then the day follows the device clock (the day check never goes back).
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
