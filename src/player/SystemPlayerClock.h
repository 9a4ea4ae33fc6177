// SystemPlayerClock: the device clock in local time, trusted at once. It
// stands in until the network-corrected clock is built.
#pragma once

#include "src/player/IPlayerClock.h"

namespace siege {

class SystemPlayerClock : public IPlayerClock {
public:
  int64_t ClientNowSeconds() const override;
  int ClintNow() const override;
  int64_t TomorrowTime() const override;
  bool IsGetWebTime() const override { return true; }
};

}  // namespace siege
