// TimeHelper: time texts and day arithmetic for windows and daily rules. Days
// are yyyymmdd integers. The network-corrected clock joins this class later
// as further static members.
#pragma once

#include <string>

namespace siege {

class TimeHelper {
public:
  // "hh:mm:ss" for a count-down; hours grow past two digits as needed
  // (90000 -> "25:00:00"). A negative count reads as 0.
  static std::string SencondToHoursSplit(int timeSecond);
  // Whole calendar days from `start` to `now` (negative when `start` is
  // later); a `start` of 0 counts as `now`. A number that is not a calendar
  // date throws std::invalid_argument.
  static int DaysOfInterval(int now, int start);
};

}  // namespace siege
