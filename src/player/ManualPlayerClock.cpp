/*
 * Derives the calendar day and the next midnight from a hand-set count of UTC seconds.
 */
#include "src/player/ManualPlayerClock.h"

#include <ctime>

namespace siege {
namespace {

constexpr int64_t SecondsPerDay = 86400;

int ToDayNumber(const std::tm& parts) {
  return (parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
}

int64_t FloorDiv(int64_t value, int64_t divisor) {
  int64_t quotient = value / divisor;
  // Division rounds toward zero, so a time before 1970 needs one less: -1 / 86400 gives 0,
  // corrected to -1.
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

int ManualPlayerClock::ClintNow() const {
  std::time_t time = static_cast<std::time_t>(now);
  std::tm parts{};
  gmtime_r(&time, &parts);
  return ToDayNumber(parts);
}

// At exactly midnight this is the following one: 86400 gives 172800.
int64_t ManualPlayerClock::TomorrowTime() const { return (FloorDiv(now, SecondsPerDay) + 1) * SecondsPerDay; }

int64_t ManualPlayerClock::SecondsOfDay(int yyyymmdd) {
  std::tm parts{};
  // 20240315 becomes 124, 2 and 15, as tm counts years from 1900 and months from 0.
  parts.tm_year = yyyymmdd / 10000 - 1900;
  parts.tm_mon = yyyymmdd / 100 % 100 - 1;
  parts.tm_mday = yyyymmdd % 100;
  return static_cast<int64_t>(timegm(&parts));
}

}  // namespace siege
