// LevelTextCheck: cross-checks the level designs and the level table of the
// "Config" bundle against the language table: every name and tip a level
// shows exists in all eleven columns, translated and short enough for the
// battle's toast, and every defeat hint names a soldier kind. Part of
// --check-data.
#pragma once

#include "engine/core/AssetBundle.h"

#include <string>
#include <vector>

namespace siege {

class LevelTextCheck {
public:
  // Longest texts, in characters (code points), that the toast shows on one and two lines.
  static constexpr int MaxNameLength = 24;
  static constexpr int MaxTipLength = 90;

  // One line per problem; `folder` is the bundle's folder, named in the messages with the table's file.
  static std::vector<std::string> Problems(const engine::BundleMainAsset& config, const std::string& folder);
};

}  // namespace siege
