/*
 * Registers the installation with a collector and then delivers queued analytics records in signed
 * batches. The event methods only stamp a record and hand it to SendDataSaveTool; posting starts
 * once there is a user id, either read from the data store at construction or fetched after
 * AddAfData supplied attribution data. From then on a repeating clock takes one batch at a time,
 * posts it with retries and confirms it to the queue when accepted. Registration and batches share
 * _isInSend, which keeps a new batch from starting while either is busy.
 */
#include "src/analytics/TarvoloAnalysis.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/services/AttributionService.h"
#include "src/analytics/IAnalyticsDataStore.h"
#include "src/analytics/SendDataSaveTool.h"
#include "src/analytics/TarvoloAnalysisTool.h"
#include "src/analytics/TimeHelper.h"
#include "src/base/TimerService.h"
#include "src/settings/AnalyticsSettings.h"

#include <algorithm>
#include <cctype>
#include <random>

namespace siege {
namespace {

// How many trailing digits of the device time pick a character for the sign; it must match the
// size of the offsets array.
constexpr size_t SignDigits = 3;
constexpr double SecondsPerMinute = 60.0;

// Strings come back without the quotes dump would add; other values become their JSON text, so 42
// gives "42" and true gives "true".
std::string ValueText(const nlohmann::json& value) {
  if (value.is_null()) return std::string();
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

// The first of the keys whose value, as text, is neither empty nor "null".
std::string FirstOf(const nlohmann::json& data, std::initializer_list<const char*> keys) {
  // The order of the keys is their priority: with "af_ad" = "null" and "adgroup" = "g1" the result
  // is "g1".
  for (const char* key : keys) {
    auto it = data.find(key);
    if (it == data.end()) continue;
    std::string text = ValueText(*it);
    if (!text.empty() && text != "null") return text;
  }
  return std::string();
}

std::string LanguageName(engine::SystemLanguage language) {
  switch (language) {
    case engine::SystemLanguage::English: return "English";
    case engine::SystemLanguage::German: return "German";
    case engine::SystemLanguage::Japanese: return "Japanese";
    case engine::SystemLanguage::Korean: return "Korean";
    case engine::SystemLanguage::ChineseSimplified: return "ChineseSimplified";
    case engine::SystemLanguage::ChineseTraditional: return "ChineseTraditional";
    case engine::SystemLanguage::Unknown: break;
  }
  return "Unknown";
}

// Random, not the gameplay generator: ids must not shift the seeded battles.
std::string NewRecordId() {
  static std::mt19937_64 generator{std::random_device{}()};
  // Both halves are zero-padded to 16 hex digits, so an id has 32 characters whatever the draws
  // are.
  return fmt::format("{0:016x}{1:016x}", generator(), generator());
}

std::string ToUpper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// State of one batch, shared by the retry clock and the reply callback, which both outlive
// SendSavedData.
struct TarvoloAnalysis::Batch {
  // Built once and reused for retries, so a repeated post carries the same sign, DeviceTime and
  // records.
  HttpSender::Form form;
  size_t count = 0;
  int failed = 0;
  bool inFlight = false;
  // Set on delivery or when the attempts are used up; the clock ends at its next tick and
  // OnBatchReply ignores the batch.
  bool done = false;
};

TarvoloAnalysis::TarvoloAnalysis() {
  const AnalyticsSettings& settings = AnalyticsSettings::Current();
  _sendInterval = settings.AnalyticsSendInterval;
  // Upper case without spaces: "My Game" becomes "MYGAME", followed by platform and channel. The
  // result also feeds the sign, so changing it changes every signature.
  std::string product = ToUpper(settings.ProductName);
  product.erase(std::remove(product.begin(), product.end(), ' '), product.end());
  _appName = product + "-" + _platform + "-" + settings.Channel;
  _url = settings.AnalyticsBaseUrl;
  _httpSender.BaseUrl = _url;
  userId = IAnalyticsDataStore::Current().GetString(IAnalyticsDataStore::TarvoloUserIdKey, "");
  _isRegistered = !userId.empty();
  // Has to come last: the service tries a first batch at once and needs the URL, the user id and
  // the flag set above.
  if (_isRegistered) StartSendService();
}

void TarvoloAnalysis::AddAfData(const std::string& afData) {
  engine::Log::Info("AFData {0}", afData);
  _afData = afData;
  SendRegister();
}

void TarvoloAnalysis::SendRegister() {
  // After a round of failed attempts _isInSend is clear again, so another AddAfData call can start
  // a new round.
  if (_isRegistered || _isInSend || !UseTracker) return;
  nlohmann::json af = nlohmann::json::parse(_afData, nullptr, false);
  if (!af.is_object()) return;
  const AnalyticsSettings& settings = AnalyticsSettings::Current();
  // Upper case makes the comparison with "ORGANIC" ignore case. A missing status gives an empty
  // text and so selects the attribution service's device id for eId.
  std::string status = ToUpper(FirstOf(af, {"af_status"}));
  HttpSender::Form form = {
      {"Ad", FirstOf(af, {"af_ad", "adgroup"})},
      {"AdID", FirstOf(af, {"ad_id", "adgroup_id"})},
      {"Adset", FirstOf(af, {"adset"})},
      {"AdsetID", FirstOf(af, {"adset_id"})},
      {"AppName", _appName},
      {"AppVersion", settings.AppVersion},
      {"Campaign", FirstOf(af, {"campaign"})},
      {"CampaignID", FirstOf(af, {"campaign_id"})},
      {"Channel", FirstOf(af, {"af_channel"})},
      {"CountryCode", engine::DeviceInfo::Country()},
      {"DeviceTime", std::to_string(TimeHelper::ClientNowMillisecond())},
      {"DeviceType", engine::DeviceInfo::Model()},
      {"InstallTime", FirstOf(af, {"install_time"})},
      {"Language", LanguageName(engine::DeviceInfo::Locale().Number)},
      {"MediaSource", FirstOf(af, {"media_source"})},
      {"OSVersion", engine::DeviceInfo::OperatingSystem()},
      {"Platform", _platform},
      {"WIFI", engine::DeviceInfo::NetworkReachable() ? "1" : "0"},
      {"eId", status == "ORGANIC" ? engine::DeviceInfo::UniqueId() : engine::AttributionService::GetDeviceId()},
  };
  // The sign is computed before the field is added, so it covers the other fields but not itself.
  form.emplace_back("sign", GetSign(form));

  _isInSend = true;
  registerAttempts = 0;
  registerInFlight = false;
  registerSucceeded = false;
  // _isInSend is clear between a failed reply and the next attempt, so new data can get here while
  // the old clock still runs. Ending it leaves one clock posting.
  if (registerClock) registerClock->SetIsTerminate(true);
  auto sharedForm = std::make_shared<HttpSender::Form>(std::move(form));
  registerClock = engine::Service<TimerService>().Increase(0.0f, RetryIntervalSeconds, [this, sharedForm] {
    if (registerSucceeded) return true;
    // A false result keeps the clock running; this tick only waits for the open request.
    if (registerInFlight) return false;
    ++registerAttempts;
    // OnRegisterReply cleared the flag after the previous attempt; it is taken again for this one.
    _isInSend = true;
    // Set before the post, because without a network the reply arrives inside HttpPost and clears
    // it.
    registerInFlight = true;
    _httpSender.HttpPost(
        nullptr, RegisterPath, *sharedForm, [this](HttpResponse& response) { OnRegisterReply(response); },
        RequestTimeoutSeconds);
    // The clock ends once the last attempt is posted; its reply is still handled by
    // OnRegisterReply.
    return registerAttempts >= RegisterAttempts;
  });
}

void TarvoloAnalysis::OnRegisterReply(HttpResponse& response) {
  registerInFlight = false;
  // Must be cleared before StartSendService below, whose first SendSavedData would otherwise
  // return at once.
  _isInSend = false;
  TarvoloHttpResponse reply = ConvertToTarvoloHttpResponse(response, SuccessCode);
  if (reply.IsAnyError()) {
    engine::Log::Error("Register error by code {0}, {1}", reply.resultCode, reply.errorMessage);
    return;
  }
  // A missing or null uId ends up as empty text and is refused below; a numeric one such as 42 is
  // accepted as "42".
  std::string id = reply.JsonData.is_object() ? ValueText(reply.JsonData.value("uId", nlohmann::json())) : "";
  if (id.empty() || id == "null") {
    engine::Log::Error("Register error by response no user id!");
    return;
  }
  engine::Log::Info("Register Success");
  userId = id;
  // The constructor reads this at the next start and then skips registration.
  IAnalyticsDataStore::Current().SetString(IAnalyticsDataStore::TarvoloUserIdKey, id);
  _isRegistered = true;
  registerSucceeded = true;
  if (registerClock) registerClock->SetIsTerminate(true);
  StartSendService();
}

// The three stamps overwrite fields of the same name in json. DeviceTime is the moment of the
// event, not of the sending, and the record id is stored with the record, so a resent batch
// repeats both.
void TarvoloAnalysis::AddSendData(const std::string& interfaceName, nlohmann::json json) {
  json["InterfaceName"] = interfaceName;
  json["DeviceTime"] = TimeHelper::ClientNowMillisecond();
  json[RecordIdKey] = NewRecordId();
  // dump escapes line breaks inside strings, which keeps the record on the single line the queue
  // requires.
  SendDataSaveTool::AddSendData(json.dump());
}

void TarvoloAnalysis::SendLogin() {
  if (!UseTracker) return;
  AddSendData("login", {{"AppVersion", AnalyticsSettings::Current().AppVersion}});
}

void TarvoloAnalysis::SendGameTime() {
  if (!UseTracker) return;
  AddSendData("game_time", nlohmann::json::object());
}

void TarvoloAnalysis::SendCustomEvent(const std::string& eventName, const std::vector<std::string>& args) {
  if (!UseTracker) return;
  TarvoloAnalysisTool& tool = engine::Service<TarvoloAnalysisTool>();
  nlohmann::json json = {{"InstallDay", tool.GetInstallTime()},
                         {"LoginDay", tool.LoginDayCount()},
                         {"GameTime", tool.TotalPlayedTime() / SecondsPerMinute},
                         {"EventName", eventName}};
  // Numbered from 1, so {"a", "b"} gives Value1 = "a" and Value2 = "b"; arguments beyond
  // CustomEventArgs are dropped.
  for (size_t i = 0; i < args.size() && i < CustomEventArgs; ++i) json[fmt::format("Value{0}", i + 1)] = args[i];
  AddSendData("custom_event", std::move(json));
}

// The event name alone decides: a later call with other arguments counts as the same event.
void TarvoloAnalysis::SendCustomEventOnce(const std::string& eventName, const std::vector<std::string>& args) {
  TarvoloAnalysisTool& tool = engine::Service<TarvoloAnalysisTool>();
  if (tool.IsTrack(eventName)) return;
  SendCustomEvent(eventName, args);
  tool.AddCusHis(eventName);
}

void TarvoloAnalysis::SendThreeLogin(const std::string& type, const std::string& email, const std::string& telNum) {
  if (!UseTracker) return;
  nlohmann::json json = {{"ThreeType", type}, {"ThreeEmail", email}};
  if (!telNum.empty()) json["ThreeTel"] = telNum;
  AddSendData("three_login", std::move(json));
}

void TarvoloAnalysis::SendClickAdButton(const std::string& sceneName, const std::string& adType, bool isPlay) {
  if (!UseTracker) return;
  AddSendData("ad_request", {{"ButtonName", sceneName}, {"AdType", adType}, {"IsPlay", isPlay ? 1 : 0}});
}

// Shared body of the three ad methods below, which differ only in the interface name they pass.
void TarvoloAnalysis::SendAdRecord(const std::string& interfaceName, const std::string& sceneName,
                                   const std::string& placementId, const std::string& adType,
                                   const std::string& adPlatform, const std::string& adValue,
                                   const std::string& adEcpm) {
  if (!UseTracker) return;
  AddSendData(interfaceName, {{"ButtonName", sceneName},
                              {"AdPositionId", placementId},
                              {"CountryCode", engine::DeviceInfo::Country()},
                              {"AdType", adType},
                              {"AdSource", adPlatform},
                              {"AdValue", adValue},
                              {"AdEcpm", adEcpm}});
}

void TarvoloAnalysis::SendAdComplete(const std::string& sceneName, const std::string& placementId,
                                     const std::string& adType, const std::string& adPlatform,
                                     const std::string& adValue, const std::string& adEcpm) {
  SendAdRecord("ad_over", sceneName, placementId, adType, adPlatform, adValue, adEcpm);
}

void TarvoloAnalysis::SendAdClick(const std::string& sceneName, const std::string& placementId,
                                  const std::string& adType, const std::string& adPlatform, const std::string& adValue,
                                  const std::string& adEcpm) {
  SendAdRecord("ad_click", sceneName, placementId, adType, adPlatform, adValue, adEcpm);
}

void TarvoloAnalysis::SendAdClose(const std::string& sceneName, const std::string& placementId,
                                  const std::string& adType, const std::string& adPlatform, const std::string& adValue,
                                  const std::string& adEcpm) {
  SendAdRecord("ad_close", sceneName, placementId, adType, adPlatform, adValue, adEcpm);
}

void TarvoloAnalysis::StartSendService() {
  // A second call must not start another clock, or batches would be tried at twice the rate.
  if (serviceClock) return;
  SendSavedData();
  serviceClock = engine::Service<TimerService>().Increase(0.0f, _sendInterval, [this] {
    SendSavedData();
    return false;
  });
}

void TarvoloAnalysis::SendSavedData() {
  // One batch at a time: the queue keeps a single unconfirmed batch, and the backoff also holds
  // across batches.
  if (_isInSend || !_isRegistered || InBackoff()) return;
  _isInSend = true;
  std::string deviceTime = std::to_string(TimeHelper::ClientNowMillisecond());
  auto batch = std::make_shared<Batch>();
  batch->form = {{"uId", userId}, {"AppName", _appName}, {"DeviceTime", deviceTime}};
  // Signs app name, device time and user id in exactly this order. The same deviceTime text goes
  // into the form and the sign, so the two agree; JsonData is added later and is not part of it.
  batch->form.emplace_back("sign", GetSign(batch->form, _appName + deviceTime + userId, deviceTime));

  std::optional<std::vector<std::string>> records = SendDataSaveTool::GetSendData();
  if (!records || records->empty()) {
    // Nothing to send, so the flag is released; otherwise no later tick could start a batch.
    _isInSend = false;
    return;
  }
  std::string jsonData = "[";
  // The records already are JSON objects as text, so joining them is enough: {"a":1} and {"b":2}
  // become [{"a":1},{"b":2}].
  for (size_t i = 0; i < records->size(); ++i) jsonData += (i == 0 ? "" : ",") + (*records)[i];
  jsonData += "]";
  if (jsonData.find('?') != std::string::npos || jsonData.find("？") != std::string::npos) {
    engine::Log::Debug("{0}", jsonData);
  }
  batch->form.emplace_back("JsonData", std::move(jsonData));
  batch->count = records->size();

  // Without a network the reply comes inside this call, so the clock below may start with one
  // failure already counted.
  PostBatch(batch);
  if (_sendClock) _sendClock->SetIsTerminate(true);
  _sendClock = engine::Service<TimerService>().Increase(0.0f, RetryIntervalSeconds, [this, batch] {
    if (batch->done) return true;
    // Waits for an open request, or for the backoff after a failure. A batch that has used up its
    // attempts skips the backoff wait and is given up below.
    if (batch->inFlight || (batch->failed > 0 && batch->failed < BatchAttempts && InBackoff())) return false;
    if (batch->failed >= BatchAttempts) {
      engine::Log::Warning("重试3次,发送{0}条数据失败", batch->count);
      // Giving up does not confirm the batch: it stays in the queue's temp file, and a later
      // SendSavedData gets the same records again.
      batch->done = true;
      _isInSend = false;
      return true;
    }
    if (batch->failed > 0) engine::Log::Info("重试第{0}次", batch->failed);
    PostBatch(batch);
    return false;
  });
}

void TarvoloAnalysis::PostBatch(const std::shared_ptr<Batch>& batch) {
  // Set before the post for the same reason as in registration: an offline reply clears it within
  // the call.
  batch->inFlight = true;
  _httpSender.HttpPost(
      nullptr, BatchPath, batch->form, [this, batch](HttpResponse& response) { OnBatchReply(batch, response); },
      RequestTimeoutSeconds);
}

void TarvoloAnalysis::OnBatchReply(const std::shared_ptr<Batch>& batch, HttpResponse& response) {
  batch->inFlight = false;
  if (batch->done) return;
  TarvoloHttpResponse reply = ConvertToTarvoloHttpResponse(response, SuccessCode);
  if (reply.IsAnyError()) {
    // _isInSend stays set on failure, so no other batch starts until this one is delivered or
    // given up.
    ++batch->failed;
    BatchFailed();
    engine::Log::Warning("发送{0}条数据失败", batch->count);
    engine::Log::Debug("batch refused: {0}, {1}", reply.resultCode, reply.errorMessage);
    return;
  }
  batch->done = true;
  _isInSend = false;
  failuresInARow = 0;
  nextPostAllowed = {};
  if (_sendClock) _sendClock->SetIsTerminate(true);
  // Empties the temp file; without this the next GetSendData would return the delivered batch
  // again.
  SendDataSaveTool::SendDataSuccess();
  engine::Log::Info("发送{0}条数据成功", batch->count);
}

// The steady clock keeps the wait independent of changes to the device's date and time.
bool TarvoloAnalysis::InBackoff() const { return std::chrono::steady_clock::now() < nextPostAllowed; }

double TarvoloAnalysis::BackoffRemainingSeconds() const {
  auto left = nextPostAllowed - std::chrono::steady_clock::now();
  return std::max(0.0, std::chrono::duration<double>(left).count());
}

// A reply may be lost after the collector stored the batch: resending at once, again and
// again, would flood it, so each failure in a row doubles the wait before the next post.
void TarvoloAnalysis::BatchFailed() {
  double wait = FirstBackoffSeconds;
  // With 0, 1 or 2 earlier failures the wait is 1, 2 or 4 times FirstBackoffSeconds. The loop
  // stops at the maximum, so a long row of failures cannot overflow it. Only a delivered batch
  // resets the count; giving one up does not.
  for (int i = 0; i < failuresInARow && wait < MaxBackoffSeconds; ++i) wait *= 2.0;
  ++failuresInARow;
  nextPostAllowed =
      std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                             std::chrono::duration<double>(std::min(wait, MaxBackoffSeconds)));
}

std::string TarvoloAnalysis::GetSign(const HttpSender::Form& message, const std::optional<std::string>& orArgs,
                                     const std::optional<std::string>& deviceTime) const {
  std::string text;
  if (orArgs) {
    text = *orArgs;
  } else {
    HttpSender::Form sorted = message;
    // Sorts by byte value, so upper-case keys come before lower-case ones ("WIFI" before "eId").
    // Only the values are joined: B = "2", A = "1" gives "12".
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& pair : sorted) text += pair.second;
  }
  std::string time;
  if (deviceTime) {
    time = *deviceTime;
  } else {
    for (const auto& [key, value] : message) {
      // Without a DeviceTime field the time stays empty, and InsertSignChars then uses 0 for its
      // digits.
      if (key == "DeviceTime") time = value;
    }
  }
  return TarvoloAnalysisTool::GetMD5(
      InsertSignChars(std::move(text), _appName, time, AnalyticsSettings::Current().AnalyticsSignOffsets));
}

// Each of the last three time digits picks a character of appName to insert. With text "abcdef",
// appName "WXYZ", a time ending in 123 and offsets {2, 3, 1}: X goes in at 2 ("abXcdef"), Y at 7 -
// 3 = 4 ("abXcYdef") and Z at 8 - 1 = 7 ("abXcYdeZf").
std::string TarvoloAnalysis::InsertSignChars(std::string text, const std::string& appName,
                                             const std::string& deviceTime, const std::array<int, 3>& offsets) {
  for (size_t i = 0; i < SignDigits && !appName.empty(); ++i) {
    // A device time shorter than three digits, or not ending in digits, counts the missing ones as 0.
    size_t position = deviceTime.size() >= SignDigits ? deviceTime.size() - SignDigits + i : std::string::npos;
    char digit = position < deviceTime.size() ? deviceTime[position] : '0';
    size_t index = std::isdigit(static_cast<unsigned char>(digit)) ? static_cast<size_t>(digit - '0') : 0;
    // A digit past the end of a short name takes its last character.
    char picked = appName[std::min(index, appName.size() - 1)];
    // The first offset counts from the front, the others from the end of the text as already
    // lengthened by earlier inserts, so the order of the rounds matters.
    long at = i == 0 ? offsets[i] : static_cast<long>(text.size()) - offsets[i];
    // Keeps the position valid when the text is shorter than an offset.
    at = std::clamp(at, 0L, static_cast<long>(text.size()));
    text.insert(text.begin() + at, picked);
  }
  return text;
}

TarvoloHttpResponse TarvoloAnalysis::ConvertToTarvoloHttpResponse(HttpResponse& response, int specSuccessCode) {
  TarvoloHttpResponse reply;
  reply.specSuccessCode = specSuccessCode;
  if (response.IsAnyError()) {
    long status = response.ResponseCode();
    // Failures without an HTTP status get a code of their own, so the log can tell them from
    // server errors.
    reply.resultCode = status > 0 ? static_cast<int>(status) : TarvoloHttpResponse::NoStatusCode;
    reply.errorMessage = response.ErrorMessage();
    reply.IsHttpError = true;
    return reply;
  }
  // Relies on Text holding a value whenever the response reports no error.
  std::string body = *response.Text();
  nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  // A reply without an integer result code cannot be taken for a success.
  auto code = json.is_object() ? json.find("resultCode") : json.end();
  if (!json.is_object() || code == json.end() || !code->is_number_integer()) {
    reply.resultCode = TarvoloHttpResponse::NotJsonCode;
    reply.errorMessage = "Can not parse json from " + body;
    return reply;
  }
  reply.resultCode = code->get<int>();
  // Missing data becomes null, so callers have to check the type before reading fields, as
  // OnRegisterReply does.
  reply.JsonData = json.value("data", nlohmann::json());
  reply.errorMessage = ValueText(json.value("resultMessage", nlohmann::json()));
  return reply;
}

}  // namespace siege
