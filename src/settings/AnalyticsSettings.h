// AnalyticsSettings: the analytics part of the build settings record, read by
// the analytics client, the network clock and event tracking: hosts,
// signature offsets, names and keys. It lives in BuildSettings, loaded once.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <string>

namespace siege {

struct AnalyticsSettings {
  std::string ProductName = "Siegeline";
  // "AppStore", "GooglePlay" or "Mainland".
  std::string Channel = "GooglePlay";
  std::string AppVersion = SIEGELINE_VERSION;
  std::string iOSAppId;
  // The analytics server's base URL, ending in "/RK_Operate_Data/".
  std::string AnalyticsBaseUrl;
  // Where the three picked characters are inserted into the signed text; shared with the server.
  std::array<int, 3> AnalyticsSignOffsets{0, 0, 0};
  float AnalyticsSendInterval = 120.0f;
  std::string WebTimeSite;
  std::string WebTimeSiteBackup;
  bool UseAnalytics = true;
  std::string AnalyticsKey;
  bool UseAttribution = true;
  std::string AttributionKey;
  bool UseCrashReporter = true;
  std::string CrashReporterKey;

  // The analytics part of the build settings in use (BuildSettings::Current()).
  static const AnalyticsSettings& Current();
  // Reads one settings file; keys it does not name keep their defaults, a missing file gives them all.
  static AnalyticsSettings Load(const std::string& path);
  // Reads the analytics keys of a settings object; a key of the wrong kind throws DataError.
  static AnalyticsSettings Parse(const nlohmann::json& root, const std::string& path);
  // Replaces the settings in use (tests and tools).
  static void Override(const AnalyticsSettings& settings);
};

}  // namespace siege
