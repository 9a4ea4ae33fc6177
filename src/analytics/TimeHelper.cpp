/*
 * Formats count-downs, does arithmetic on yyyymmdd dates and keeps a clock corrected by a web time
 * source. GetWebTime sends one request at a time; OnWebTimeAnswer either stores the result in the
 * shared WebTimeState or has RetryLater start another fetch. An accepted reply leaves two values:
 * netTime, a fixed moment that dates are taken from, and webTimeOffset, which is added to the
 * running device clock. Until then the offset is 0 and queries give device time. After repeated
 * failures the day is marked as following the device clock while fetching continues.
 */
#include "src/analytics/TimeHelper.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/platform/DeviceInfo.h"
#include "src/analytics/HttpSender.h"
#include "src/base/TimerService.h"
#include "src/settings/AnalyticsSettings.h"

#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>

namespace siege {
namespace {

constexpr int SecondsPerHour = 3600;
constexpr int SecondsPerMinute = 60;

// Splits the digits: 20240229 gives 2024, 2 and 29. The ok() check rejects days the calendar
// lacks, such as 20230229, before the conversion to a day count.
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

constexpr int64_t MillisecondsPerSecond = 1000;
constexpr int NoAttemptYet = 0;
constexpr int LastFailed = -1;
constexpr int LastSucceeded = 1;

// The network clock's state, one per run; a fresh game in a test starts from the device clock.
struct WebTimeState {
  // Once true it stays so for the run, and GetWebTime starts no further fetch.
  bool isGetWebTime = false;
  bool dayFromDeviceClock = false;
  int failuresInARow = 0;
  bool isInGetTime = false;
  int isLastSuccess = NoAttemptYet;
  // Already shifted by UseTimeZone, unlike webTimeOffset, which compares plain UTC seconds.
  int64_t netTime = 0;
  int64_t webTimeOffset = 0;
  int tomorrowSeconds = 0;
  std::string webTimeSite = AnalyticsSettings::Current().WebTimeSite;
  std::string webTimeSiteBackup = AnalyticsSettings::Current().WebTimeSiteBackup;
  engine::Event<> firstGetWebTime;
};

std::chrono::sys_seconds DeviceNowSeconds() {
  return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

bool UsesBackupSite() { return engine::DeviceInfo::Locale().Number == engine::SystemLanguage::ChineseSimplified; }

// The clock's values are 32-bit seconds that still add the time zone and a day: a reply past
// that is no time this game can run at.
constexpr int64_t LatestWebSeconds = INT32_MAX - TimeHelper::OneDayMax - (-TimeHelper::UseTimeZone) * 2;
constexpr int64_t MaxYearsAhead = 20;
constexpr int64_t SecondsPerYear = 365LL * TimeHelper::OneDayMax;

// The start of the day this file was compiled: no true time can be earlier.
int64_t BuildDaySeconds() {
  // Worked out once. For "Mar  5 2024" the month name is found at index 6, and 6 / 3 + 1 = 3; stoi
  // skips the blank that pads a one-digit day.
  static const int64_t seconds = [] {
    const std::string date = __DATE__;  // "Mmm dd yyyy"
    const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    unsigned month = static_cast<unsigned>(months.find(date.substr(0, 3)) / 3 + 1);
    unsigned day = static_cast<unsigned>(std::stoi(date.substr(4, 2)));
    int year = std::stoi(date.substr(7, 4));
    std::chrono::sys_days built{std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)};
    return static_cast<int64_t>(std::chrono::sys_seconds(built).time_since_epoch().count());
  }();
  return seconds;
}

// The whole seconds before the first "." of a time reply; nothing when they are not an integer.
std::optional<int64_t> ParseWebSeconds(const std::string& text) {
  // "1700000000.25" is cut to "1700000000"; a text without a dot is kept whole.
  std::string head = text.substr(0, text.find('.'));
  size_t begin = head.find_first_not_of(" \t\r\n");
  size_t end = head.find_last_not_of(" \t\r\n");
  if (begin == std::string::npos) return std::nullopt;
  head = head.substr(begin, end - begin + 1);
  int64_t seconds = 0;
  auto [ptr, ec] = std::from_chars(head.data(), head.data() + head.size(), seconds);
  // The pointer check refuses digits followed by other text, such as "17abc", which from_chars
  // alone would accept as 17.
  if (ec != std::errc() || ptr != head.data() + head.size()) return std::nullopt;
  // A small number, a time before this build existed or decades ahead is a broken reply, not the time.
  const int64_t earliest = BuildDaySeconds() - TimeHelper::OneDayMax;
  // The lower of the two limits holds, so later narrowing to int fits even with a day added. A
  // time in milliseconds, such as 1700000000000, is refused here.
  const int64_t latest = std::min(LatestWebSeconds, BuildDaySeconds() + MaxYearsAhead * SecondsPerYear);
  if (seconds < earliest || seconds > latest) return std::nullopt;
  return seconds;
}

std::string FormatDateTime(std::chrono::sys_seconds time) {
  auto day = std::chrono::floor<std::chrono::days>(time);
  std::chrono::year_month_day date(day);
  std::chrono::hh_mm_ss clock(time - day);
  return fmt::format("{0:04}/{1:02}/{2:02} {3:02}:{4:02}:{5:02}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                     clock.minutes().count(), clock.seconds().count());
}

// Kept outside WebTimeState, so the setting outlasts a newly made state.
bool deviceClockDayAllowed = true;

// With no network time to be had, the daily rules follow the device clock (never backwards: the
// day check ignores a day earlier than the last one seen). The fetch goes on in the background.
void UseDeviceClock(const char* why) {
  WebTimeState& state = engine::Service<WebTimeState>();
  // Returning when the flag is already set also limits the warning to one per state.
  if (state.dayFromDeviceClock || state.isGetWebTime || !deviceClockDayAllowed) return;
  state.dayFromDeviceClock = true;
  engine::Log::Warning("network time: {0}; the day follows the device clock", why);
}

void RetryLater() {
  WebTimeState& state = engine::Service<WebTimeState>();
  // Both sources have failed once: waiting longer would keep the daily rules stopped.
  if (++state.failuresInARow >= TimeHelper::AttemptsBeforeDeviceClock) UseDeviceClock("no source answered");
  engine::Service<TimerService>().Decrease(TimeHelper::RetrySeconds, [] { TimeHelper::GetWebTime(); });
}

void OnWebTimeAnswer(HttpResponse& response) {
  WebTimeState& state = engine::Service<WebTimeState>();
  // Cleared before any retry is planned, or GetWebTime would take the old request as still running
  // and return.
  state.isInGetTime = false;
  if (response.IsAnyError()) {
    RetryLater();
    return;
  }
  std::optional<int64_t> seconds = ParseWebSeconds(*response.Text());
  if (!seconds) {
    engine::Log::Error("时间格式错误");
    RetryLater();
    return;
  }
  state.isLastSuccess = LastSucceeded;
  state.failuresInARow = 0;
  state.netTime = *seconds + TimeHelper::UseTimeZone;
  // Only the difference to the device clock is kept, so ClientNowSeconds goes on advancing after
  // the reply.
  state.webTimeOffset = *seconds - DeviceNowSeconds().time_since_epoch().count();
  // Set after netTime and the offset, and before the event, so listeners asking for the time get
  // the web time.
  state.isGetWebTime = true;
  state.firstGetWebTime.Invoke();
  // Needs netTime and isGetWebTime in place, since TomorrowTime reads both. For a reply of
  // 1700000000 the next day starts at 1700035200, which leaves 35200 seconds.
  state.tomorrowSeconds = TimeHelper::TomorrowTime() - TimeHelper::ClientNowSeconds();
  engine::Log::Info("获取网络时间完成 {0} {1} {2}", state.webTimeOffset, FormatDateTime(TimeHelper::NetTime()),
                    *seconds);
}

}  // namespace

std::string TimeHelper::SecondToHoursSplit(int timeSecond) {
  // A cool-down that has just run out may be a second below zero when shown.
  int t = timeSecond < 0 ? 0 : timeSecond;
  // 3725 leaves 125 within the hour, so the minutes are 125 / 60 = 2 and the seconds 5:
  // "01:02:05".
  int withinHour = t % SecondsPerHour;
  int seconds = t % SecondsPerMinute;
  return TwoDigits(t / SecondsPerHour, t < 10 * SecondsPerHour) + ":" +
         TwoDigits(withinHour / SecondsPerMinute, withinHour < 10 * SecondsPerMinute) + ":" +
         TwoDigits(seconds, seconds <= 9);
}

int TimeHelper::DaysOfInterval(int now, int start) {
  // Makes an unset start give 0 days instead of being rejected as a date; `now` is still checked.
  if (start == 0) start = now;
  return static_cast<int>((ToDate(now) - ToDate(start)).count());
}

}  // namespace siege

namespace siege {

void TimeHelper::GetWebTime() {
  WebTimeState& state = engine::Service<WebTimeState>();
  if (state.isGetWebTime || state.isInGetTime) return;
  if (state.webTimeSite.empty() && state.webTimeSiteBackup.empty()) {
    UseDeviceClock("no time source is set");
    return;
  }
  state.isInGetTime = true;
  // Trades the slots after a failure, so the same slot yields the other source. It has to come
  // before NextWebTimeUrl picks the address.
  if (state.isLastSuccess == LastFailed) std::swap(state.webTimeSite, state.webTimeSiteBackup);
  std::string url = NextWebTimeUrl();
  // Counted as failed until a valid reply says otherwise, so the error paths need not set it.
  // Setting it after HttpGet could overwrite a success.
  state.isLastSuccess = LastFailed;
  engine::Service<HttpSender>().HttpGet(nullptr, url, nullptr, OnWebTimeAnswer, RequestTimeoutSeconds);
}

std::string TimeHelper::NextWebTimeUrl() {
  WebTimeState& state = engine::Service<WebTimeState>();
  // Simplified Chinese devices start with the backup slot, others with the main one; the swap
  // serves both orders.
  return UsesBackupSite() ? state.webTimeSiteBackup : state.webTimeSite;
}

int TimeHelper::ClientNowSeconds() {
  return static_cast<int>(DeviceNowSeconds().time_since_epoch().count() +
                          engine::Service<WebTimeState>().webTimeOffset);
}

int64_t TimeHelper::ClientNowMillisecond() {
  auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
  // The offset is in whole seconds, so the milliseconds are the device clock's own.
  return now.time_since_epoch().count() + engine::Service<WebTimeState>().webTimeOffset * MillisecondsPerSecond;
}

std::chrono::sys_seconds TimeHelper::NetTime() {
  WebTimeState& state = engine::Service<WebTimeState>();
  // Stays at the moment of arrival, so ClintNow and TodayTime keep giving that day for the rest of
  // the run.
  if (state.isGetWebTime) return std::chrono::sys_seconds(std::chrono::seconds(state.netTime));
  return DeviceNowSeconds();
}

// Year, month and day sit in falling weight, so plain integer comparison follows calendar order:
// 20231231 < 20240101.
int TimeHelper::ClintNow() {
  std::chrono::year_month_day date(std::chrono::floor<std::chrono::days>(NetTime()));
  return static_cast<int>(date.year()) * 10000 + static_cast<int>(static_cast<unsigned>(date.month())) * 100 +
         static_cast<int>(static_cast<unsigned>(date.day()));
}

int TimeHelper::TodayTime() {
  auto day = std::chrono::floor<std::chrono::days>(NetTime());
  // Subtracting the negative zone adds 28800 and undoes the shift in netTime, which makes the
  // result comparable with ClientNowSeconds. A reply of 1700000000 has its shifted day start at
  // 1699920000, so this gives 1699948800.
  return static_cast<int>(std::chrono::sys_seconds(day).time_since_epoch().count() - UseTimeZone);
}

int TimeHelper::TomorrowTime() { return TodayTime() + OneDayMax; }

bool TimeHelper::IsGetWebTime() { return engine::Service<WebTimeState>().isGetWebTime; }

void TimeHelper::SetDeviceClockDayAllowed(bool allowed) { deviceClockDayAllowed = allowed; }

bool TimeHelper::IsDayFromDeviceClock() {
  WebTimeState& state = engine::Service<WebTimeState>();
  // The fallback flag is not cleared when a web time arrives, so both have to be tested.
  return state.dayFromDeviceClock && !state.isGetWebTime;
}

int64_t TimeHelper::WebTimeOffset() { return engine::Service<WebTimeState>().webTimeOffset; }

int TimeHelper::TomorrowSeconds() { return engine::Service<WebTimeState>().tomorrowSeconds; }

engine::Event<>& TimeHelper::FirstGetWebTime() { return engine::Service<WebTimeState>().firstGetWebTime; }

}  // namespace siege
