// ConfigService: the registry of every loaded table, keyed by the row class it
// holds. The start-up calls PreLoad first; from then on services and windows
// look rows up by row class and integer id. Rows are shared and read-only.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/ServiceSet.h"
#include "src/config/ACategory.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace siege {

class ConfigService {
public:
  // Loads the "Config" bundle through the resource service and registers its tables.
  void PreLoad();
  // Clears the registry, then indexes (BeginInit) and registers every table
  // among `assets` in order; other assets are ignored. Two tables of one row
  // class throw DuplicateKeyError, and the previous registry stays.
  void PreLoad(const std::vector<std::shared_ptr<engine::Asset>>& assets);

  // The row with `id`, or null when the table has no such id. Throws
  // std::runtime_error("ConfigComponent not found key: siege::<T>") when no
  // table holds T.
  template <typename T>
  std::shared_ptr<T> Get(int id) const {
    return std::dynamic_pointer_cast<T>(RequireCategory<T>().TryGet(id));
  }
  // As Get, but a missing table also gives null.
  template <typename T>
  std::shared_ptr<T> TryGet(int id) const {
    std::shared_ptr<ACategory> category = GetCategory(typeid(T));
    return category ? std::dynamic_pointer_cast<T>(category->TryGet(id)) : nullptr;
  }
  // Every row in table order; a missing table throws as Get does.
  template <typename T>
  std::vector<std::shared_ptr<T>> GetAll() const {
    std::vector<std::shared_ptr<T>> rows;
    for (const auto& row : RequireCategory<T>().GetAll()) rows.push_back(std::dynamic_pointer_cast<T>(row));
    return rows;
  }
  template <typename T>
  std::vector<std::shared_ptr<T>> GetAllList() const {
    return GetAll<T>();
  }

  // The table holding rows of `type`, or null.
  std::shared_ptr<ACategory> GetCategory(std::type_index type) const;

  // The fully qualified name used in the missing-table message, "siege::SkinConfig".
  template <typename T>
  static std::string FullName() {
    return "siege::" + std::string(T::TypeName);
  }

private:
  friend class engine::ServiceSet;
  ConfigService() = default;

  template <typename T>
  const ACategory& RequireCategory() const {
    std::shared_ptr<ACategory> category = GetCategory(typeid(T));
    if (!category) throw std::runtime_error("ConfigComponent not found key: " + FullName<T>());
    return *category;
  }

  std::unordered_map<std::type_index, std::shared_ptr<ACategory>> allConfig;
};

}  // namespace siege
