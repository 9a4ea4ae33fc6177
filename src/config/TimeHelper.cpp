#include "src/config/TimeHelper.h"

#include <chrono>
#include <stdexcept>

namespace siege {
namespace {

constexpr int SecondsPerHour = 3600;
constexpr int SecondsPerMinute = 60;

std::chrono::sys_days ToDate(int yyyymmdd) {
  std::chrono::year_month_day date{std::chrono::year(yyyymmdd / 10000),
                                   std::chrono::month(static_cast<unsigned>(yyyymmdd / 100 % 100)),
                                   std::chrono::day(static_cast<unsigned>(yyyymmdd % 100))};
  if (yyyymmdd <= 0 || !date.ok()) {
    throw std::invalid_argument("not a yyyymmdd date: " + std::to_string(yyyymmdd));
  }
  return std::chrono::sys_days(date);
}

std::string TwoDigits(int value, bool pad) { return (pad ? "0" : "") + std::to_string(value); }

}  // namespace

std::string TimeHelper::SencondToHoursSplit(int timeSecond) {
  // A cool-down that has just run out may be a second below zero when shown.
  int t = timeSecond < 0 ? 0 : timeSecond;
  int withinHour = t % SecondsPerHour;
  int seconds = t % SecondsPerMinute;
  return TwoDigits(t / SecondsPerHour, t < 10 * SecondsPerHour) + ":" +
         TwoDigits(withinHour / SecondsPerMinute, withinHour < 10 * SecondsPerMinute) + ":" +
         TwoDigits(seconds, seconds <= 9);
}

int TimeHelper::DaysOfInterval(int now, int start) {
  if (start == 0) start = now;
  return static_cast<int>((ToDate(now) - ToDate(start)).count());
}

}  // namespace siege
