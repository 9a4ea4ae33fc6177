// TimeHelper: time texts, day arithmetic and the game's network-corrected
// clock. GetWebTime (started by the game root) asks a web time source for the
// time; every clock query is then shifted by its difference to the device clock.
#pragma once

#include "engine/core/Delegate.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace siege {

class TimeHelper {
public:
  // "hh:mm:ss" for a count-down; hours grow past two digits as needed
  // (90000 -> "25:00:00"). A negative count reads as 0.
  static std::string SecondToHoursSplit(int timeSecond);
  // Whole calendar days from `start` to `now` (negative when `start` is
  // later); a `start` of 0 counts as `now`. A number that is not a calendar
  // date throws std::invalid_argument.
  static int DaysOfInterval(int now, int start);

  // Starts a fetch of the web time unless one is known or in flight. Failures retry after 2 s,
  // alternating between the two sources, until one answers. A reply that is no plausible time
  // (before this build, decades ahead) counts as a failure.
  static void GetWebTime();
  // Device UTC seconds since 1970 plus the web offset.
  static int ClientNowSeconds();
  static int64_t ClientNowMillisecond();
  // The web time as it was when it arrived (shifted by the time zone), else the device's UTC now.
  static std::chrono::sys_seconds NetTime();
  // NetTime's date as yyyymmdd.
  static int ClintNow();
  // Seconds from 1970 to the start of NetTime's date, minus the time-zone shift.
  static int TodayTime();
  static int TomorrowTime();
  static bool IsGetWebTime();
  // No web time could be had (both sources failed, or none is set): the day follows the device
  // clock until one answers.
  static bool IsDayFromDeviceClock();
  // Whether that fallback may happen at all (on by default). Tests of other things switch it
  // off so that no day roll-over of the device clock runs behind their back.
  static void SetDeviceClockDayAllowed(bool allowed);
  static int64_t WebTimeOffset();
  // Seconds from the web time's arrival to the next day start.
  static int TomorrowSeconds();
  // Runs once when a web time arrives.
  static engine::Event<>& FirstGetWebTime();
  // The source the next fetch asks (they swap after a failure).
  static std::string NextWebTimeUrl();

  static constexpr int OneDayMax = 86400;
  static constexpr int UseTimeZone = -28800;
  static constexpr float RetrySeconds = 2.0f;
  static constexpr int RequestTimeoutSeconds = 10;
  static constexpr int AttemptsBeforeDeviceClock = 2;
};

}  // namespace siege
