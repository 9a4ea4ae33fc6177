// IPlayerClock: the calendar and clock seconds the daily rules run on (skin
// cool-downs, the daily gold, the day roll-over). The game runs on the
// network-corrected NetworkPlayerClock; tests set a ManualPlayerClock.
#pragma once

#include <cstdint>

namespace siege {

class IPlayerClock {
public:
  virtual ~IPlayerClock() = default;
  // Whole seconds of the corrected clock (Unix time).
  virtual int64_t ClientNowSeconds() const = 0;
  // Today as yyyymmdd.
  virtual int ClintNow() const = 0;
  // The start of tomorrow in clock seconds.
  virtual int64_t TomorrowTime() const = 0;
  // False until the clock is trusted; the day roll-over waits for it.
  virtual bool IsGetWebTime() const = 0;
};

}  // namespace siege
