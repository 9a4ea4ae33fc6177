/*
 * Keeps an installation's counters in the analytics data store and sends the records tied to them.
 * Init updates the counters for this start, has TarvoloAnalysis send the login record, and then
 * hangs a one-second clock that adds up play time and reports it by the minute. The getters read
 * the store on every call, so a value just written is what the next reader sees. The history of
 * once-only events lives in the same store as a map keyed by event id.
 */
#include "src/analytics/TarvoloAnalysisTool.h"

#include "engine/core/ServiceSet.h"
#include "src/analytics/IAnalyticsDataStore.h"
#include "src/analytics/TarvoloAnalysis.h"
#include "src/analytics/TimeHelper.h"
#include "src/analytics/TrackCustom.h"
#include "src/base/TimerService.h"

#ifdef __EMSCRIPTEN__
#include <mbedtls/md5.h>
#else
#include <openssl/evp.h>
#endif

#include <stdexcept>

namespace siege {
namespace {

constexpr float OneSecond = 1.0f;
using Store = IAnalyticsDataStore;

}  // namespace

// A second call returns at once, so a run counts as one start and owns one play clock. On a first
// start the missing keys read as 0: with today 20240301 the install day becomes 20240301, and 0 <
// 20240301 raises the login day count to 1.
void TarvoloAnalysisTool::Init() {
  if (initialised) return;
  initialised = true;
  IAnalyticsDataStore& store = Store::Current();
  store.SetInt(Store::LoginTimeCountKey, LoginTimeCount() + 1);
  int today = TimeHelper::ClintNow();
  if (InstallTime() == 0) store.SetInt(Store::InstallTimeKey, today);
  if (LastLoginDay() < today) store.SetInt(Store::LoginDayCountKey, LoginDayCount() + 1);
  // Must follow the comparison above, which needs the day of the previous start.
  store.SetInt(Store::LastLoginDayKey, today);

  engine::Service<TarvoloAnalysis>().SendLogin();

  playClock = engine::Service<TimerService>().Increase(0.0f, OneSecond, [this] {
    _totalPlayedTimesTemp += 1.0;
    // Seconds gather in memory and reach the store a full minute at a time, so a remainder under
    // 60 is dropped when the run ends. The total is stored before SendGameTime.
    if (_totalPlayedTimesTemp >= SecondsPerRecord) {
      _totalPlayedTimesTemp = 0.0;
      Store::Current().SetDouble(Store::TotalPlayedTimeKey, TotalPlayedTime() + SecondsPerRecord);
      engine::Service<TarvoloAnalysis>().SendGameTime();
      TrackCustom::TrackAppDuration(SecondsPerRecord);
    }
    return false;
  });
}

int TarvoloAnalysisTool::GetInstallTime() {
  // Day numbers are calendar dates: 20240301 - 20240229 is one day, not 72.
  try {
    return TimeHelper::DaysOfInterval(TimeHelper::ClintNow(), InstallTime());
  } catch (const std::invalid_argument&) {
    // A stored day that is no calendar date counts as day 0 instead of throwing into the caller.
    return 0;
  }
}

std::string TarvoloAnalysisTool::GetMD5(const std::string& input) {
#ifdef __EMSCRIPTEN__
  unsigned char digest[16];
  // mbedtls reports no length, so the fixed 16 bytes stand in for what EVP_Digest writes below.
  const unsigned int length = sizeof digest;
  mbedtls_md5_ret(reinterpret_cast<const unsigned char*>(input.data()), input.size(), digest);
#else
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr);
#endif
  static constexpr const char* Hex = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: byte 0x0A gives "0a", which keeps two digits for each byte.
    out += Hex[digest[i] >> 4];
    out += Hex[digest[i] & 0x0F];
  }
  return out;
}

bool TarvoloAnalysisTool::IsTrack(const std::string& id) {
  return Store::Current().GetIntMap(Store::TarvoloCustomEventHisKey).count(id) > 0;
}

void TarvoloAnalysisTool::AddCusHis(const std::string& id) {
  // Works on a copy, so the whole map has to be written back; adding an id twice changes nothing.
  auto history = Store::Current().GetIntMap(Store::TarvoloCustomEventHisKey);
  history[id] = 1;
  Store::Current().SetIntMap(Store::TarvoloCustomEventHisKey, history);
}

int TarvoloAnalysisTool::InstallTime() { return Store::Current().GetInt(Store::InstallTimeKey, 0); }
int TarvoloAnalysisTool::LoginDayCount() { return Store::Current().GetInt(Store::LoginDayCountKey, 0); }
int TarvoloAnalysisTool::LoginTimeCount() { return Store::Current().GetInt(Store::LoginTimeCountKey, 0); }
int TarvoloAnalysisTool::LastLoginDay() { return Store::Current().GetInt(Store::LastLoginDayKey, 0); }
double TarvoloAnalysisTool::TotalPlayedTime() { return Store::Current().GetDouble(Store::TotalPlayedTimeKey, 0.0); }

}  // namespace siege
