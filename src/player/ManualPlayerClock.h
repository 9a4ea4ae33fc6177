// ManualPlayerClock: a clock whose time is set by hand, counted in UTC days.
// Tests and tools use it to move across midnight or set the clock back.
#pragma once

#include "src/player/IPlayerClock.h"

namespace siege {

class ManualPlayerClock : public IPlayerClock {
public:
  explicit ManualPlayerClock(int64_t nowSeconds = 0, bool known = true) : now(nowSeconds), timeKnown(known) {}

  int64_t ClientNowSeconds() const override { return now; }
  int ClintNow() const override;
  int64_t TomorrowTime() const override;
  bool IsGetWebTime() const override { return timeKnown; }

  void SetNow(int64_t seconds) { now = seconds; }
  void Advance(int64_t seconds) { now += seconds; }
  void SetTimeKnown(bool known) { timeKnown = known; }
  // Seconds of 00:00:00 UTC of the yyyymmdd day.
  static int64_t SecondsOfDay(int yyyymmdd);

private:
  int64_t now;
  bool timeKnown;
};

}  // namespace siege
