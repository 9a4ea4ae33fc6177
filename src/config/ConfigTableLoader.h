// ConfigTableLoader: turns a tab-separated table file into the category of its
// row class. The first line must name the row class's columns in order; every
// later non-empty line is one row with exactly that many cells. Any fault
// throws engine::DataError naming the file, the line and the column.
#pragma once

#include "engine/core/Asset.h"
#include "src/config/ACategory.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace siege {

class ConfigTableLoader {
public:
  // Bundle entry of type "table": {"key", "type": "table", "row": <row class>, "file": <file.tsv>}.
  static std::shared_ptr<engine::Asset> Load(const engine::AssetEntry& entry);
  // Parses the text of a table of the row class named `rowName` ("SkinConfig");
  // `path` is the file named in errors. The category comes back indexed.
  static std::shared_ptr<ACategory> Parse(const std::string& rowName, std::string_view text, const std::string& path);
  // The row class names a table entry may give, in a fixed order.
  static std::vector<std::string> RowNames();
};

}  // namespace siege
