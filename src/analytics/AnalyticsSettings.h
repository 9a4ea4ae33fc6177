// AnalyticsSettings: the build settings the analytics client, the network
// clock and event tracking read: hosts, signature offsets, names and keys.
// Read once from data/settings/build.json, or from the file --settings names.
#pragma once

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

  static constexpr const char* ShippedFile = "settings/build.json";

  // The settings in use: loaded from the override path, else from the assets folder, on first
  // use. A missing file gives the defaults (with no hosts); a damaged one throws DataError.
  static const AnalyticsSettings& Current();
  // Reads one settings file; keys it does not name keep their defaults.
  static AnalyticsSettings Load(const std::string& path);
  // The file --settings names; empty means the shipped one. Takes effect at the next Current().
  static void SetSettingsPath(const std::string& path);
  // Replaces the settings in use (tests and tools).
  static void Override(const AnalyticsSettings& settings);
};

}  // namespace siege
