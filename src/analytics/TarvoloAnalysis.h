// TarvoloAnalysis: the client of the maker's analytics server. It registers the
// installation once (getting a user id back), turns play and advertising events
// into JSON records queued on disk by SendDataSaveTool, and posts the queued
// records in signed batches every send interval. Started by TarvoloAnalysisTool.
#pragma once

#include "engine/core/ServiceSet.h"
#include "src/analytics/HttpSender.h"
#include "src/analytics/TarvoloHttpResponse.h"
#include "src/base/Clock.h"

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace siege {

class TarvoloAnalysis {
public:
  // When false every send operation does nothing.
  bool UseTracker = true;

  // Keeps the attribution data (JSON) and registers with it.
  void AddAfData(const std::string& afData);
  void SendRegister();
  void SendLogin();
  void SendGameTime();
  // Only the first five arguments become fields.
  void SendCustomEvent(const std::string& eventName, const std::vector<std::string>& args);
  // Sends the event once per installation.
  void SendCustomEventOnce(const std::string& eventName, const std::vector<std::string>& args);
  void SendThreeLogin(const std::string& type, const std::string& email, const std::string& telNum);
  void SendClickAdButton(const std::string& sceneName, const std::string& adType, bool isPlay);
  void SendAdComplete(const std::string& sceneName, const std::string& placementId, const std::string& adType,
                      const std::string& adPlatform, const std::string& adValue, const std::string& adEcpm);
  void SendAdClick(const std::string& sceneName, const std::string& placementId, const std::string& adType,
                   const std::string& adPlatform, const std::string& adValue, const std::string& adEcpm);
  void SendAdClose(const std::string& sceneName, const std::string& placementId, const std::string& adType,
                   const std::string& adPlatform, const std::string& adValue, const std::string& adEcpm);

  // Sends a batch now and then every send interval for the rest of the run.
  void StartSendService();
  // Posts the next batch of queued records when registered and no send is in progress.
  void SendSavedData();

  // MD5 over the signed text: orArgs when given, else the message's values ordered by key;
  // three characters of the app name, picked by the device time's last digits, are inserted.
  std::string GetSign(const HttpSender::Form& message, const std::optional<std::string>& orArgs = std::nullopt,
                      const std::optional<std::string>& deviceTime = std::nullopt) const;
  // The signed text before hashing: the characters of appName at the device time's last three
  // digits (the last character for a digit beyond it), inserted at the offsets.
  static std::string InsertSignChars(std::string text, const std::string& appName, const std::string& deviceTime,
                                     const std::array<int, 3>& offsets);
  static TarvoloHttpResponse ConvertToTarvoloHttpResponse(HttpResponse& response, int specSuccessCode);

  const std::string& TarvoloUserId() const { return userId; }
  bool IsRegistered() const { return _isRegistered; }
  bool IsInSend() const { return _isInSend; }
  const std::string& AppName() const { return _appName; }
  const std::string& AfData() const { return _afData; }

  static constexpr int RegisterAttempts = 6;
  static constexpr int BatchAttempts = 3;
  static constexpr float RetryIntervalSeconds = 5.0f;
  static constexpr int RequestTimeoutSeconds = 60;
  static constexpr int SuccessCode = 0;
  static constexpr size_t CustomEventArgs = 5;
  static constexpr const char* RegisterPath = "register.json";
  static constexpr const char* BatchPath = "all_interface.json";
  // Every record carries this id from the moment it is made, through the offline queue, so a
  // collector that already holds it can ignore a resent copy.
  static constexpr const char* RecordIdKey = "RecordId";
  // A failed batch post is tried again no sooner than this many wall-clock seconds later,
  // doubling with each failure in a row up to the maximum; a delivered batch resets it.
  static constexpr double FirstBackoffSeconds = 1.0;
  static constexpr double MaxBackoffSeconds = 300.0;
  // The wall-clock wait before the next batch post may go out (0 when none is owed).
  double BackoffRemainingSeconds() const;

private:
  friend class engine::ServiceSet;
  TarvoloAnalysis();

  struct Batch;
  void AddSendData(const std::string& interfaceName, nlohmann::json json);
  void SendAdRecord(const std::string& interfaceName, const std::string& sceneName, const std::string& placementId,
                    const std::string& adType, const std::string& adPlatform, const std::string& adValue,
                    const std::string& adEcpm);
  void OnRegisterReply(HttpResponse& response);
  void PostBatch(const std::shared_ptr<Batch>& batch);
  void OnBatchReply(const std::shared_ptr<Batch>& batch, HttpResponse& response);
  bool InBackoff() const;
  void BatchFailed();

  std::string userId;
  bool _isRegistered = false;
  bool _isInSend = false;
  std::string _afData;
  float _sendInterval = 120.0f;
  std::string _appName;
  std::string _platform = "Android";
  std::string _url;
  HttpSender _httpSender;
  std::shared_ptr<Clock> _sendClock;
  std::shared_ptr<Clock> registerClock;
  std::shared_ptr<Clock> serviceClock;
  int registerAttempts = 0;
  bool registerInFlight = false;
  bool registerSucceeded = false;
  int failuresInARow = 0;
  std::chrono::steady_clock::time_point nextPostAllowed{};
};

}  // namespace siege
