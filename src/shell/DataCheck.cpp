#include "src/shell/DataCheck.h"

#include "engine/core/AssetBundle.h"
#include "src/battle/AssetsBundles.h"
#include "src/settings/BuildSettings.h"
#include "src/shell/AssetTypes.h"
#include "src/shell/LevelTextCheck.h"
#include "src/shell/TableCrossCheck.h"

#include <filesystem>

namespace siege {

int DataCheck::Run(const std::string& assetsDir, std::ostream& out) {
  RegisterAssetTypes();
  int problems = 0;
  std::vector<std::string> bundles = engine::AssetBundle::List(assetsDir);
  // Bundles the game loads by name must exist even when nothing else lists them.
  for (AssetsBundles bundle : AllAssetsBundles) {
    std::string lower = engine::ToLower(ToString(bundle));
    if (std::find(bundles.begin(), bundles.end(), lower) == bundles.end()) {
      out << (std::filesystem::path(assetsDir) / "bundles" / lower).string()
          << ": a bundle folder with its manifest (missing)\n";
      ++problems;
    }
  }
  for (const std::string& name : bundles) {
    std::vector<engine::DataError> errors = engine::AssetBundle::Check(assetsDir, name);
    for (const engine::DataError& error : errors) {
      out << error.what() << "\n";
      ++problems;
    }
    // Texts are cross-checked only on a bundle that loads; its own errors come first.
    if (errors.empty() && name == engine::ToLower(ToString(AssetsBundles::Config))) {
      auto config = engine::AssetBundle::Load(assetsDir, name);
      const std::string folder = engine::AssetBundle::BundleDirectory(assetsDir, name);
      std::vector<std::string> lines = LevelTextCheck::Problems(*config, folder);
      std::vector<std::string> crossed = TableCrossCheck::Problems(*config, folder, assetsDir);
      lines.insert(lines.end(), crossed.begin(), crossed.end());
      for (const std::string& line : lines) {
        out << line << "\n";
        ++problems;
      }
    }
  }
  for (const std::string& line : TableCrossCheck::UiPackageProblems(assetsDir)) {
    out << line << "\n";
    ++problems;
  }
  // A data folder without build settings (a bundle-only fixture) is checked for its bundles alone.
  std::string settings = (std::filesystem::path(assetsDir) / "settings" / "build.json").string();
  try {
    if (std::filesystem::exists(settings)) BuildSettings::Load(settings);
  } catch (const engine::DataError& error) {
    out << error.what() << "\n";
    ++problems;
  }
  out << "checked " << bundles.size() << " bundles: " << problems << (problems == 1 ? " problem" : " problems") << "\n";
  return problems;
}

}  // namespace siege
