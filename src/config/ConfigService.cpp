/*
 * Indexes the loaded tables by row class. PreLoad fills a local map and installs it only at the
 * end, so a duplicate id or table throws with the previous map still in place.
 */
#include "src/config/ConfigService.h"

#include "engine/core/ServiceSet.h"
#include "src/config/DuplicateKeyError.h"

namespace siege {

void ConfigService::PreLoad(const std::vector<std::shared_ptr<engine::Asset>>& assets) {
  std::unordered_map<std::type_index, std::shared_ptr<ACategory>> tables;
  for (const auto& asset : assets) {
    auto category = std::dynamic_pointer_cast<ACategory>(asset);
    // Null entries and assets of other kinds are skipped.
    if (!category) continue;
    category->BeginInit();
    auto [existing, added] = tables.emplace(category->ConfigType(), category);
    // The first table stays in the map, so the message can name both.
    if (!added) {
      throw DuplicateKeyError("two tables for one row class: '" + existing->second->name + "' and '" + category->name +
                              "'");
    }
  }
  allConfig = std::move(tables);
}

std::shared_ptr<ACategory> ConfigService::GetCategory(std::type_index type) const {
  auto it = allConfig.find(type);
  return it == allConfig.end() ? nullptr : it->second;
}

}  // namespace siege
