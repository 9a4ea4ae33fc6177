/*
 * Answers tuning questions from plain maps and reads the guide table out of the shipped bundle.
 * LoadShippedGuides goes from the bundle's manifest to the file it lists and on to
 * GuideConfigs::Parse; a table placed in Guides is what GetGuideMeg searches. A missing entry has
 * its own answer in each lookup: 0, a fixed count or null.
 */
#include "tests/player/StaticProgressionTuning.h"

#include "engine/core/AppPaths.h"
#include "engine/core/AssetBundle.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

#include <filesystem>
#include <optional>

namespace siege {

// Null means there is no bundle, no usable manifest or no matching entry. Once the entry is found,
// a file that cannot be read or parsed throws DataError instead.
std::shared_ptr<const GuideConfigs> StaticProgressionTuning::LoadShippedGuides() {
  const std::string& assets = engine::AppPaths::AssetsDir();
  if (!engine::AssetBundle::Exists(assets, GuideBundle)) return nullptr;
  std::filesystem::path directory = engine::AssetBundle::BundleDirectory(assets, GuideBundle);
  std::string manifestPath = (directory / "gameconfig.json").string();
  std::optional<std::string> text = engine::FileSystem::ReadFile(manifestPath);
  // Parsing without exceptions turns a missing or broken manifest into a discarded value, which
  // the is_object check then answers with null.
  nlohmann::json manifest = nlohmann::json::parse(text.value_or(""), nullptr, false);
  if (!manifest.is_object() || !manifest.contains("assets") || !manifest.at("assets").is_array()) return nullptr;
  // Only this entry is read here, so the guides do not wait for every tuning type's loader.
  for (const nlohmann::json& item : manifest.at("assets")) {
    if (!item.is_object() || item.value("key", "") != GuideAsset || !item.contains("file")) continue;
    std::string path = (directory / item.at("file").get<std::string>()).string();
    std::optional<std::string> guides = engine::FileSystem::ReadFile(path);
    if (!guides) throw engine::DataError(path, 0, "", "a readable guide file");
    nlohmann::json value = nlohmann::json::parse(*guides, nullptr, false);
    if (value.is_discarded()) throw engine::DataError(path, 0, "", "JSON text");
    return GuideConfigs::Parse(value, path);
  }
  return nullptr;
}

int StaticProgressionTuning::GetDefaultSkin(SkinType slot) const {
  auto it = DefaultSkin.find(slot);
  if (it != DefaultSkin.end()) return it->second;
  engine::Log::Error("GetDefaultSkin\n未配置数据:::{0}", EnumName(slot));
  return 0;
}

// A slot without a value is an ordinary case here and is not logged, unlike in GetDefaultSkin.
int StaticProgressionTuning::GetSkinADCount(SkinType slot) const {
  auto it = SkinADCount.find(slot);
  return it == SkinADCount.end() ? MissingSkinADCount : it->second;
}

// The pointer leads into the table held by Guides, so it must not outlive that table. Passing
// false for isLog lets a caller ask whether a guide exists without logging an error.
const GuideConfig* StaticProgressionTuning::GetGuideMeg(GuideType type, bool isLog) const {
  if (Guides) {
    auto it = Guides->AllGuide.find(type);
    if (it != Guides->AllGuide.end()) return &it->second;
  }
  if (isLog) engine::Log::Error("没有配置:\n{0}", EnumName(type));
  return nullptr;
}

}  // namespace siege
