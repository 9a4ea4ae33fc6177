// TableCrossCheck: the checks of --check-data that need more than one table
// row at a time: level rows against the designs and the opponent strengths,
// property key and value lists, sound rows against the clips, texts as UTF-8,
// and the UI packages. Each problem names its file and line.
#pragma once

#include "engine/core/AssetBundle.h"

#include <string>
#include <vector>

namespace siege {

class TableCrossCheck {
public:
  // `config` is the loaded config bundle, `folder` its directory.
  static std::vector<std::string> Problems(const engine::BundleMainAsset& config, const std::string& folder,
                                           const std::string& assetsDir);
  // The UI packages under <assets>/ui, each loaded as the game loads it.
  static std::vector<std::string> UiPackageProblems(const std::string& assetsDir);
  // Whether `text` is well-formed UTF-8 (no stray, overlong or surrogate sequences).
  static bool IsUtf8(const std::string& text);

private:
  static void CheckLevels(const engine::BundleMainAsset& config, const std::string& folder,
                          std::vector<std::string>& problems);
  static void CheckProperties(const engine::BundleMainAsset& config, const std::string& folder,
                              std::vector<std::string>& problems);
  static void CheckSounds(const engine::BundleMainAsset& config, const std::string& folder,
                          const std::string& assetsDir, std::vector<std::string>& problems);
  static void CheckTexts(const engine::BundleMainAsset& config, const std::string& folder,
                         std::vector<std::string>& problems);
};

}  // namespace siege
