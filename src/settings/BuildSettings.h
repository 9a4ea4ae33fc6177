// BuildSettings: the one record of the build's settings, read once from
// data/settings/build.json (or the file --settings names) before anything
// runs: the save and preference keys, the scrambling constants, the analytics
// and network-time part, and the outside services' part. Every reader asks
// Current(); a missing or bad file stops with a DataError naming the field.
#pragma once

#include "src/settings/AnalyticsSettings.h"
#include "src/settings/SDKConfigData.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace siege {

class BuildSettings {
public:
  static constexpr size_t SaveKeyBytes = 16;
  static constexpr size_t PreferenceKeyChars = 32;

  // The build's version: the project version the build system was given, never a file's.
  std::string Version = SIEGELINE_VERSION;
  // The 16 bytes of the save-file key (written as 32 hex digits in the file).
  std::array<uint8_t, SaveKeyBytes> SaveFileKey{};
  // The 32 ASCII characters of the preference-string key.
  std::string PreferenceKey;
  int HideIntKeyMin = 0;
  int HideIntKeyMax = 0;
  double HideDoubleOffset = 0.0;
  double HideDoubleFactor = 1.0;
  AnalyticsSettings Analytics;
  SDKConfigData Sdk;

  // The game's one settings record, held in its game context and loaded from Path() on first use.
  static const BuildSettings& Current();
  // <assets>/settings/build.json unless SetPath chose another file (--settings); an empty path
  // goes back to the shipped file.
  static std::string Path();
  static void SetPath(std::string path);
  // Replaces the loaded settings (tests, tools) for the rest of this game.
  static void Set(const BuildSettings& settings);
  // Replaces the analytics part of every record loaded from now on, until SetPath (tests).
  static void OverrideAnalytics(const AnalyticsSettings& settings);

  // Reads and validates a settings file; throws engine::DataError.
  static BuildSettings Load(const std::string& path);
  static BuildSettings Parse(const nlohmann::json& value, const std::string& file);
};

}  // namespace siege
