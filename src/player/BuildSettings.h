// BuildSettings: the build's fixed settings from data/settings/build.json
// (version, store names, the save and preference keys, the scrambling
// constants, the analytics and time endpoints, the ad simulation). Loaded on
// first use; a bad file stops with a DataError naming the field.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace siege {

class BuildSettings {
public:
  static constexpr size_t SaveKeyBytes = 16;
  static constexpr size_t PreferenceKeyChars = 32;

  std::string Version;
  std::string Channel;
  std::string Area;
  std::string ProductName;
  std::string PackageName;
  // The 16 bytes of the save-file key (written as 32 hex digits in the file).
  std::array<uint8_t, SaveKeyBytes> SaveFileKey{};
  // The 32 ASCII characters of the preference-string key.
  std::string PreferenceKey;
  int HideIntKeyMin = 0;
  int HideIntKeyMax = 0;
  double HideDoubleOffset = 0.0;
  double HideDoubleFactor = 1.0;
  std::vector<int> SignatureOffsets;
  std::string AnalyticsBaseUrl;
  std::vector<std::string> TimeSourceUrls;
  nlohmann::json AdSimulation;

  // The settings of this run, loaded from Path() on first use.
  static const BuildSettings& Current();
  // <assets>/settings/build.json unless SetPath chose another file (--settings).
  static std::string Path();
  static void SetPath(std::string path);
  // Replaces the loaded settings (tests, tools).
  static void Set(const BuildSettings& settings);

  // Reads and validates a settings file; throws engine::DataError.
  static BuildSettings Load(const std::string& path);
  static BuildSettings Parse(const nlohmann::json& value, const std::string& file);
};

}  // namespace siege
