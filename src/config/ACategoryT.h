// ACategoryT<T>: a table of rows of class T. Data holds the rows in table
// order as the loader read them; BeginInit indexes them by Id and refuses a
// duplicate id. The eleven tables derive from it (ConfigCategories.h).
#pragma once

#include "src/config/ACategory.h"
#include "src/config/DuplicateKeyError.h"

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace siege {

template <typename T>
class ACategoryT : public ACategory {
public:
  using RowType = T;

  std::type_index ConfigType() const override { return typeid(T); }

  // Builds a new index from Data; on a duplicate id throws DuplicateKeyError
  // and keeps the previous index.
  void BeginInit() override {
    std::unordered_map<int, std::shared_ptr<IConfig>> index;
    std::vector<std::shared_ptr<T>> order;
    index.reserve(Data.size());
    order.reserve(Data.size());
    for (const auto& row : Data) {
      if (!row) continue;
      if (!index.emplace(row->Id, row).second) {
        throw DuplicateKeyError("duplicate Id " + std::to_string(row->Id) + " in table " + std::string(T::TypeName));
      }
      order.push_back(row);
    }
    dict = std::move(index);
    indexed = std::move(order);
  }

  std::shared_ptr<IConfig> TryGet(int id) const override {
    auto it = dict.find(id);
    return it == dict.end() ? nullptr : it->second;
  }

  std::vector<std::shared_ptr<IConfig>> GetAll() const override {
    return std::vector<std::shared_ptr<IConfig>>(indexed.begin(), indexed.end());
  }

  // Typed forms of TryGet and GetAll.
  std::shared_ptr<T> TryGetRow(int id) const { return std::static_pointer_cast<T>(TryGet(id)); }
  const std::vector<std::shared_ptr<T>>& GetAllRows() const { return indexed; }

  std::vector<std::shared_ptr<T>> Data;

private:
  std::vector<std::shared_ptr<T>> indexed;
};

}  // namespace siege
