/*
 * Loads the build settings once, on first use, and serves them from a state object in the game
 * context. Current reads the file at Path, Parse checks and converts it, and an analytics override
 * is laid on top. SetPath, Set and OverrideAnalytics change that state. A missing or malformed
 * required value throws DataError with file and field, so no half-read record is ever stored.
 */
#include "src/settings/BuildSettings.h"

#include "engine/core/AppPaths.h"
#include "engine/core/DataError.h"
#include "engine/core/ServiceSet.h"
#include "engine/platform/FileSystem.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace siege {
namespace {

using nlohmann::json;

// An empty current means not loaded yet. The override is kept apart so that it can be given before
// the first load.
struct SettingsState {
  std::optional<std::string> path;
  std::unique_ptr<BuildSettings> current;
  std::optional<AnalyticsSettings> analyticsOverride;
};

// Held in the game context: a fresh game reads its own settings, so a test may point them at its own file.
SettingsState& State() { return engine::Service<SettingsState>(); }

// Returns a reference into value, so value must outlive it. A missing field and one of the wrong
// kind give different messages.
const json& Require(const json& value, const std::string& file, const char* field, json::value_t kind,
                    const char* expected) {
  if (!value.contains(field)) throw engine::DataError(file, 0, field, std::string(expected) + " (missing)");
  const json& item = value.at(field);
  // The library stores a non-negative whole number as unsigned, so a plain type comparison would
  // refuse 3 where a float or an integer is wanted. Hence the two wider checks.
  bool matches = item.type() == kind || (kind == json::value_t::number_float && item.is_number()) ||
                 (kind == json::value_t::number_integer && item.is_number_integer());
  if (!matches) throw engine::DataError(file, 0, field, expected);
  return item;
}

std::string RequireText(const json& value, const std::string& file, const char* field) {
  std::string text = Require(value, file, field, json::value_t::string, "a text").get<std::string>();
  if (text.empty()) throw engine::DataError(file, 0, field, "a non-empty text");
  return text;
}

// Gives 0 to 15 for either letter case, 'b' being 11, and -1 for other characters, which Parse
// tests for.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The returned reference lasts until SetPath or Set replaces the record; OverrideAnalytics changes
// it in place.
const BuildSettings& BuildSettings::Current() {
  SettingsState& state = State();
  if (!state.current) {
    // Load may throw. The state is assigned last, so after a failure nothing is stored and the
    // next call reads the file again.
    auto loaded = std::make_unique<BuildSettings>(Load(Path()));
    if (state.analyticsOverride) loaded->Analytics = *state.analyticsOverride;
    state.current = std::move(loaded);
  }
  return *state.current;
}

std::string BuildSettings::Path() {
  SettingsState& state = State();
  // An empty path counts as not set and leads to the default file.
  if (state.path && !state.path->empty()) return *state.path;
  return (std::filesystem::path(engine::AppPaths::AssetsDir()) / "settings" / "build.json").string();
}

// Drops the loaded record and the override, so the next Current reads the new file unaltered. The
// file is not opened here, so a bad path shows up only then.
void BuildSettings::SetPath(std::string path) {
  State().path = std::move(path);
  State().current.reset();
  State().analyticsOverride.reset();
}

// Remembered for a later load and, if a record is already loaded, applied to it at once.
void BuildSettings::OverrideAnalytics(const AnalyticsSettings& settings) {
  State().analyticsOverride = settings;
  if (State().current) State().current->Analytics = settings;
}

// Replaces the whole record. An earlier analytics override is not applied to it, since that
// happens only on loading.
void BuildSettings::Set(const BuildSettings& settings) { State().current = std::make_unique<BuildSettings>(settings); }

BuildSettings BuildSettings::Load(const std::string& path) {
  std::optional<std::string> text = engine::FileSystem::ReadFile(path);
  // The file is required here, unlike in AnalyticsSettings::Load, where a missing one means
  // defaults.
  if (!text) throw engine::DataError(path, 0, "", "a readable build settings file (missing)");
  json value = json::parse(*text, nullptr, false);
  if (value.is_discarded() || !value.is_object()) throw engine::DataError(path, 0, "", "a JSON object");
  return Parse(value, path);
}

BuildSettings BuildSettings::Parse(const json& value, const std::string& file) {
  BuildSettings settings;
  std::string hex = RequireText(value, file, "saveFileKey");
  // The length is checked first, so the loop below can index two digits per byte without running
  // past the text.
  if (hex.size() != SaveKeyBytes * 2) throw engine::DataError(file, 0, "saveFileKey", "32 hex digits (16 bytes)");
  for (size_t i = 0; i < SaveKeyBytes; ++i) {
    int high = HexDigit(hex[2 * i]);
    int low = HexDigit(hex[2 * i + 1]);
    if (high < 0 || low < 0) throw engine::DataError(file, 0, "saveFileKey", "32 hex digits (16 bytes)");
    // Two digits make one byte, high one first: "3f" gives 3 * 16 + 15 = 63.
    settings.SaveFileKey[i] = static_cast<uint8_t>(high * 16 + low);
  }

  settings.PreferenceKey = RequireText(value, file, "preferenceKey");
  bool ascii = true;
  for (char c : settings.PreferenceKey) ascii = ascii && static_cast<unsigned char>(c) >= 0x21 && c != 0x7F;
  if (settings.PreferenceKey.size() != PreferenceKeyChars || !ascii) {
    throw engine::DataError(file, 0, "preferenceKey", "32 printable ASCII characters");
  }

  const json& range = Require(value, file, "hideIntKeyRange", json::value_t::array, "[min, max] of positive integers");
  // The order matters: size before indexing, and integer checks before get. [5, 5] passes, while
  // [0, 9] fails on the minimum and [9, 5] on the order.
  if (range.size() != 2 || !range[0].is_number_integer() || !range[1].is_number_integer() || range[0].get<int>() <= 0 ||
      range[1].get<int>() < range[0].get<int>()) {
    throw engine::DataError(file, 0, "hideIntKeyRange", "[min, max] of positive integers with min <= max");
  }
  settings.HideIntKeyMin = range[0].get<int>();
  settings.HideIntKeyMax = range[1].get<int>();
  settings.HideDoubleOffset =
      Require(value, file, "hideDoubleOffset", json::value_t::number_float, "a number").get<double>();
  settings.HideDoubleFactor =
      Require(value, file, "hideDoubleFactor", json::value_t::number_float, "a number").get<double>();
  if (settings.HideDoubleFactor == 0.0) throw engine::DataError(file, 0, "hideDoubleFactor", "a non-zero number");

  settings.Analytics = AnalyticsSettings::Parse(value, file);
  // Has to come before the service entries are set below, because it assigns the whole Sdk part
  // and would wipe them out.
  settings.Sdk = SDKConfigData::Parse(value, file);
  // The outside services' switches and keys are the analytics part's; one key per value.
  settings.Sdk.Analytics = {settings.Analytics.UseAnalytics, settings.Analytics.AnalyticsKey};
  settings.Sdk.Attribution = {settings.Analytics.UseAttribution, settings.Analytics.AttributionKey};
  settings.Sdk.CrashReporter = {settings.Analytics.UseCrashReporter, settings.Analytics.CrashReporterKey};
  return settings;
}

}  // namespace siege
