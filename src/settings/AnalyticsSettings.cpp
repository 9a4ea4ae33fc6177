/*
 * Reads the analytics settings from JSON over the defaults of the struct and checks them. Load
 * handles a file of its own, while BuildSettings hands Parse its already parsed object. Current
 * and Override pass straight to BuildSettings, which holds the record in use.
 */
#include "src/settings/AnalyticsSettings.h"

#include "engine/core/DataError.h"
#include "engine/platform/FileSystem.h"
#include "src/settings/BuildSettings.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace siege {
namespace {

// An absent key leaves the field at its default. A value that cannot be converted throws before
// the assignment, and the JSON library's exception becomes a DataError naming file and key.
template <typename T>
void Read(const nlohmann::json& root, const std::string& path, const char* key, T& field) {
  auto it = root.find(key);
  if (it == root.end()) return;
  try {
    field = it->get<T>();
  } catch (const nlohmann::json::exception&) {
    throw engine::DataError(path, 0, key, "a value of the setting's type");
  }
}

}  // namespace

AnalyticsSettings AnalyticsSettings::Load(const std::string& path) {
  std::optional<std::string> text = engine::FileSystem::ReadFile(path);
  if (!text) return AnalyticsSettings();
  nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
  // Parsing runs without exceptions, so malformed text yields a discarded value, which is not an
  // object and is caught by this same check.
  if (!root.is_object()) throw engine::DataError(path, 0, "", "a JSON object of build settings");
  return Parse(root, path);
}

// AppVersion is not read: it comes from the build. Unknown keys are ignored, which lets this share
// one object with the other build settings.
AnalyticsSettings AnalyticsSettings::Parse(const nlohmann::json& root, const std::string& path) {
  AnalyticsSettings settings;
  Read(root, path, "ProductName", settings.ProductName);
  Read(root, path, "Channel", settings.Channel);
  Read(root, path, "iOSAppId", settings.iOSAppId);
  Read(root, path, "AnalyticsBaseUrl", settings.AnalyticsBaseUrl);
  Read(root, path, "AnalyticsSignOffsets", settings.AnalyticsSignOffsets);
  Read(root, path, "AnalyticsSendInterval", settings.AnalyticsSendInterval);
  Read(root, path, "WebTimeSite", settings.WebTimeSite);
  Read(root, path, "WebTimeSiteBackup", settings.WebTimeSiteBackup);
  Read(root, path, "UseAnalytics", settings.UseAnalytics);
  Read(root, path, "AnalyticsKey", settings.AnalyticsKey);
  Read(root, path, "UseAttribution", settings.UseAttribution);
  Read(root, path, "AttributionKey", settings.AttributionKey);
  Read(root, path, "UseCrashReporter", settings.UseCrashReporter);
  Read(root, path, "CrashReporterKey", settings.CrashReporterKey);
  // The checks come after all reads, so they cover defaults as well as values from the file. The
  // comparison is exact: "googleplay" is refused.
  if (settings.Channel != "AppStore" && settings.Channel != "GooglePlay" && settings.Channel != "Mainland") {
    throw engine::DataError(path, 0, "Channel", "AppStore, GooglePlay or Mainland");
  }
  // Written as a negated comparison so that NaN fails too.
  if (!(settings.AnalyticsSendInterval > 0.0f)) {
    throw engine::DataError(path, 0, "AnalyticsSendInterval", "a number of seconds above 0");
  }
  return settings;
}

const AnalyticsSettings& AnalyticsSettings::Current() { return BuildSettings::Current().Analytics; }

void AnalyticsSettings::Override(const AnalyticsSettings& settings) { BuildSettings::OverrideAnalytics(settings); }

}  // namespace siege
