// LevelCampaign: every level source under data/levels/ compiled together:
// checks that ids and running numbers form one campaign, then writes the
// level designs and the level table. Drives `siegeline --build-levels`.
#pragma once

#include "src/levels/LevelSource.h"

#include <ostream>
#include <string>
#include <vector>

namespace siege {

class LevelCampaign {
public:
  static constexpr const char* SourceExtension = ".level";
  static constexpr const char* DesignsFile = "bundles/config/LevelConfigCategory.json";
  static constexpr const char* TableFile = "bundles/config/LevelInfoConfig.tsv";

  // All sources of `levelsDir`, in running-number order; a bad source or a gap in the
  // numbering throws engine::DataError.
  static std::vector<LevelSource> LoadAll(const std::string& levelsDir);
  // The text of LevelConfigCategory.json and LevelInfoConfig.tsv for `levels`.
  static std::string DesignsText(const std::vector<LevelSource>& levels);
  static std::string TableText(const std::vector<LevelSource>& levels);
  // Compiles `assetsDir`/levels into the two files under `assetsDir`; returns the exit code.
  static int Build(const std::string& assetsDir, std::ostream& out);
};

}  // namespace siege
