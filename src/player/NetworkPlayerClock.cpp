#include "src/player/NetworkPlayerClock.h"

#include "src/analytics/TimeHelper.h"

#include <chrono>

namespace siege {
namespace {

// The web time's calendar runs in the time zone the time helper shifts by.
std::chrono::sys_days ZoneDay(int64_t seconds) {
  return std::chrono::floor<std::chrono::days>(
      std::chrono::sys_seconds(std::chrono::seconds(seconds + TimeHelper::UseTimeZone)));
}

}  // namespace

int64_t NetworkPlayerClock::ClientNowSeconds() const { return TimeHelper::ClientNowSeconds(); }

// The helper's own day stays on the day the web time arrived; a game left running over
// midnight must still roll over, so the day follows the corrected clock once it is known
// (or the device clock, on the same calendar, when no web time could be had).
int NetworkPlayerClock::ClintNow() const {
  if (!IsGetWebTime()) return TimeHelper::ClintNow();
  std::chrono::year_month_day date(ZoneDay(TimeHelper::ClientNowSeconds()));
  return static_cast<int>(date.year()) * 10000 + static_cast<int>(static_cast<unsigned>(date.month())) * 100 +
         static_cast<int>(static_cast<unsigned>(date.day()));
}

int64_t NetworkPlayerClock::TomorrowTime() const {
  if (!IsGetWebTime()) return TimeHelper::TomorrowTime();
  const int64_t dayStart = std::chrono::sys_seconds(ZoneDay(TimeHelper::ClientNowSeconds())).time_since_epoch().count();
  return dayStart - TimeHelper::UseTimeZone + TimeHelper::OneDayMax;
}

bool NetworkPlayerClock::IsGetWebTime() const {
  return TimeHelper::IsGetWebTime() || TimeHelper::IsDayFromDeviceClock();
}

}  // namespace siege
