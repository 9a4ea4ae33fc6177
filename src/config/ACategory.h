// ACategory: one table as a bundle asset, holding its rows and an index by id.
// ConfigService finds every category in the "Config" bundle, calls BeginInit
// and registers it under the row class it holds (ConfigType).
#pragma once

#include "engine/core/Asset.h"
#include "src/config/IConfig.h"

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace siege {

class ACategory : public engine::Asset {
public:
  virtual std::type_index ConfigType() const = 0;
  // The indexed rows, in table order.
  virtual std::vector<std::shared_ptr<IConfig>> GetAll() const = 0;
  // The row with `id`, or null.
  virtual std::shared_ptr<IConfig> TryGet(int id) const = 0;
  virtual void BeginInit();
  virtual void ClearData();

  // Rows by id, built by BeginInit.
  std::unordered_map<int, std::shared_ptr<IConfig>> dict;
};

}  // namespace siege
