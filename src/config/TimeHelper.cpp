/*
 * Formats count-downs, counts days between dates and keeps a clock corrected by a time server.
 * GetWebTime sends one request at a time; OnWebTimeAnswer either stores the result in WebTimeState
 * or schedules another GetWebTime after RetrySeconds. webTimeOffset is server seconds minus device
 * seconds and corrects ClientNowSeconds and ClientNowMillisecond. NetTime and the day functions
 * built on it use the stored reply, shifted by UseTimeZone. Until a reply arrives the offset is 0
 * and NetTime gives the device time.
 */
#include "src/config/TimeHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/platform/DeviceInfo.h"
#include "src/analytics/AnalyticsSettings.h"
#include "src/analytics/HttpSender.h"
#include "src/shell/TimerService.h"

#include <fmt/format.h>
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

std::chrono::sys_days ToDate(int yyyymmdd) {
  std::chrono::year_month_day date{std::chrono::year(yyyymmdd / 10000),
                                   std::chrono::month(static_cast<unsigned>(yyyymmdd / 100 % 100)),
                                   std::chrono::day(static_cast<unsigned>(yyyymmdd % 100))};
  // 20240229 splits into 2024, 2 and 29. Without ok(), a day the calendar lacks, such as 20230229,
  // would convert silently to March 1.
  if (yyyymmdd <= 0 || !date.ok()) {
    throw std::invalid_argument("not a yyyymmdd date: " + std::to_string(yyyymmdd));
  }
  return std::chrono::sys_days(date);
}

std::string TwoDigits(int value, bool pad) { return (pad ? "0" : "") + std::to_string(value); }

constexpr int64_t MillisecondsPerSecond = 1000;
constexpr int64_t TicksPerMicrosecond = 10;
// The first request takes the sites in their configured order; only LastFailed makes the next one
// swap them.
constexpr int NoAttemptYet = 0;
constexpr int LastFailed = -1;
constexpr int LastSucceeded = 1;

// The network clock's state, one per run; a fresh game in a test starts from the device clock.
struct WebTimeState : engine::Singleton<WebTimeState> {
  // Set at the first good answer; from then on GetWebTime returns at once.
  bool isGetWebTime = false;
  bool isInGetTime = false;
  int isLastSuccess = NoAttemptYet;
  // Reply seconds with UseTimeZone already added, unlike webTimeOffset, which holds no zone.
  int64_t netTime = 0;
  int64_t webTimeOffset = 0;
  // Measured once, when the good answer arrives; it does not count down by itself.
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
// that, or before 1970, is no time this game can run at.
constexpr int64_t LatestWebSeconds = INT32_MAX - TimeHelper::OneDayMax - (-TimeHelper::UseTimeZone) * 2;

// The whole seconds before the first "." of a time reply; nothing when they are not an integer.
std::optional<int64_t> ParseWebSeconds(const std::string& text) {
  // "1700000000.25" keeps 1700000000. Without a "." find gives npos and the whole text stays.
  std::string head = text.substr(0, text.find('.'));
  size_t begin = head.find_first_not_of(" \t\r\n");
  size_t end = head.find_last_not_of(" \t\r\n");
  // A blank or empty reply ends here, since substr would throw on a start of npos.
  if (begin == std::string::npos) return std::nullopt;
  head = head.substr(begin, end - begin + 1);
  int64_t seconds = 0;
  auto [ptr, ec] = std::from_chars(head.data(), head.data() + head.size(), seconds);
  if (ec != std::errc() || ptr != head.data() + head.size()) return std::nullopt;
  if (seconds < 0 || seconds > LatestWebSeconds) return std::nullopt;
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

void RetryLater() {
  TimerService::Instance().Decrease(TimeHelper::RetrySeconds, [] { TimeHelper::GetWebTime(); });
}

void OnWebTimeAnswer(HttpResponse& response) {
  WebTimeState& state = WebTimeState::Instance();
  // Cleared before the retry paths; otherwise the retried GetWebTime would return without sending.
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
  state.netTime = *seconds + TimeHelper::UseTimeZone;
  // Device 1000 and server 1060 give 60, which is then added to later device readings.
  state.webTimeOffset = *seconds - DeviceNowSeconds().time_since_epoch().count();
  // Offset and flag are both set before the event, so its listeners already read the corrected
  // clock.
  state.isGetWebTime = true;
  state.firstGetWebTime.Invoke();
  // Needs the values set above: TomorrowTime goes through NetTime and its flag, ClientNowSeconds
  // through the offset.
  state.tomorrowSeconds = TimeHelper::TomorrowTime() - TimeHelper::ClientNowSeconds();
  engine::Log::Info("获取网络时间完成 {0} {1} {2}", state.webTimeOffset, FormatDateTime(TimeHelper::NetTime()),
                    *seconds);
}

}  // namespace

std::string TimeHelper::SencondToHoursSplit(int timeSecond) {
  // A cool-down that has just run out may be a second below zero when shown.
  int t = timeSecond < 0 ? 0 : timeSecond;
  // 3661 leaves 61 within the hour and 1 second, giving "01:01:01". Comparing against ten whole
  // units pads exactly the one-digit values.
  int withinHour = t % SecondsPerHour;
  int seconds = t % SecondsPerMinute;
  return TwoDigits(t / SecondsPerHour, t < 10 * SecondsPerHour) + ":" +
         TwoDigits(withinHour / SecondsPerMinute, withinHour < 10 * SecondsPerMinute) + ":" +
         TwoDigits(seconds, seconds <= 9);
}

int TimeHelper::DaysOfInterval(int now, int start) {
  if (start == 0) start = now;
  // Subtracting day counts takes care of month ends: from 20240228 to 20240301 is 2. An invalid
  // `now` throws even when `start` is 0.
  return static_cast<int>((ToDate(now) - ToDate(start)).count());
}

}  // namespace siege

namespace siege {

void TimeHelper::GetWebTime() {
  WebTimeState& state = WebTimeState::Instance();
  if (state.isGetWebTime || state.isInGetTime) return;
  state.isInGetTime = true;
  // NextWebTimeUrl reads a fixed field for each locale, so swapping the contents makes either
  // locale alternate between the sites after failures.
  if (state.isLastSuccess == LastFailed) std::swap(state.webTimeSite, state.webTimeSiteBackup);
  std::string url = NextWebTimeUrl();
  // Counts as failed until OnWebTimeAnswer records a success, so the error paths need not set it.
  state.isLastSuccess = LastFailed;
  HttpSender::DefaultInstance().HttpGet(nullptr, url, nullptr, OnWebTimeAnswer, RequestTimeoutSeconds);
}

std::string TimeHelper::NextWebTimeUrl() {
  WebTimeState& state = WebTimeState::Instance();
  return UsesBackupSite() ? state.webTimeSiteBackup : state.webTimeSite;
}

int TimeHelper::ClientNowSeconds() {
  return static_cast<int>(DeviceNowSeconds().time_since_epoch().count() + WebTimeState::Instance().webTimeOffset);
}

int64_t TimeHelper::ClientNowMillisecond() {
  auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
  return now.time_since_epoch().count() + WebTimeState::Instance().webTimeOffset * MillisecondsPerSecond;
}

int64_t TimeHelper::ClientNowmMicroseconds() {
  auto now = std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
  // The result is in tenths of a microsecond since 1970, from the device clock alone;
  // webTimeOffset is not added.
  return now.time_since_epoch().count() * TicksPerMicrosecond;
}

std::chrono::sys_seconds TimeHelper::NetTime() {
  WebTimeState& state = WebTimeState::Instance();
  if (state.isGetWebTime) return std::chrono::sys_seconds(std::chrono::seconds(state.netTime));
  return DeviceNowSeconds();
}

int TimeHelper::ClintNow() {
  std::chrono::year_month_day date(std::chrono::floor<std::chrono::days>(NetTime()));
  // 5 March 2024 becomes 20240305, the form DaysOfInterval takes.
  return static_cast<int>(date.year()) * 10000 + static_cast<int>(static_cast<unsigned>(date.month())) * 100 +
         static_cast<int>(static_cast<unsigned>(date.day()));
}

int TimeHelper::TodayTime() {
  auto day = std::chrono::floor<std::chrono::days>(NetTime());
  // With a stored reply, the day is cut in zoned time; taking UseTimeZone off again gives epoch
  // seconds that compare with ClientNowSeconds.
  return static_cast<int>(std::chrono::sys_seconds(day).time_since_epoch().count() - UseTimeZone);
}

int TimeHelper::TomorrowTime() { return TodayTime() + OneDayMax; }

bool TimeHelper::isGetWebTime() { return WebTimeState::Instance().isGetWebTime; }

int64_t TimeHelper::WebTimeOffset() { return WebTimeState::Instance().webTimeOffset; }

int TimeHelper::TomorrowSeconds() { return WebTimeState::Instance().tomorrowSeconds; }

engine::Event<>& TimeHelper::FirstGetWebTime() { return WebTimeState::Instance().firstGetWebTime; }

}  // namespace siege
