/*
 * Reads the device's system clock as whole seconds since the epoch and derives two local-time
 * values from it: a calendar day number, and today's local midnight plus 86400 seconds. Both go
 * through ClientNowSeconds.
 */
#include "src/player/SystemPlayerClock.h"

#include <chrono>
#include <ctime>

namespace siege {
namespace {

constexpr int64_t SecondsPerDay = 86400;

// Packs the date as yyyymmdd: tm_year 124, tm_mon 2, tm_mday 9 gives 20240309. Later dates give
// larger numbers, but the difference between two is not a count of days.
int ToDayNumber(const std::tm& parts) {
  return (parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
}

}  // namespace

int64_t SystemPlayerClock::ClientNowSeconds() const {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int SystemPlayerClock::ClintNow() const {
  std::time_t time = static_cast<std::time_t>(ClientNowSeconds());
  std::tm parts{};
  localtime_r(&time, &parts);
  return ToDayNumber(parts);
}

int64_t SystemPlayerClock::TomorrowTime() const {
  std::time_t time = static_cast<std::time_t>(ClientNowSeconds());
  std::tm parts{};
  localtime_r(&time, &parts);
  parts.tm_hour = 0;
  parts.tm_min = 0;
  parts.tm_sec = 0;
  // With -1 mktime works out whether daylight saving applies at midnight, instead of trusting the
  // flag localtime_r set for the current hour.
  parts.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&parts)) + SecondsPerDay;
}

}  // namespace siege
