// ConfigList<T>: a list column of a table row. Rows are shared and read-only,
// and a cloned row shares its lists with the row it was cloned from, so the
// list is an immutable vector behind a shared pointer with a vector-like read
// interface.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

namespace siege {

template <typename T>
class ConfigList {
public:
  using value_type = T;
  using const_iterator = typename std::vector<T>::const_iterator;

  ConfigList() = default;
  ConfigList(std::vector<T> values) : items(std::make_shared<const std::vector<T>>(std::move(values))) {}
  ConfigList(std::initializer_list<T> values) : ConfigList(std::vector<T>(values)) {}

  size_t size() const { return Vector().size(); }
  bool empty() const { return Vector().empty(); }
  const T& operator[](size_t index) const { return Vector()[index]; }
  // Throws std::out_of_range, as a short list must fail where a row needs more elements.
  const T& at(size_t index) const { return Vector().at(index); }
  const_iterator begin() const { return Vector().begin(); }
  const_iterator end() const { return Vector().end(); }

  const std::vector<T>& Vector() const { return items ? *items : Empty(); }
  operator const std::vector<T>&() const { return Vector(); }
  // True when both lists are the very same storage (a clone and its source).
  bool SharesStorageWith(const ConfigList& other) const { return items != nullptr && items == other.items; }

  friend bool operator==(const ConfigList& a, const ConfigList& b) { return a.Vector() == b.Vector(); }
  friend bool operator==(const ConfigList& a, const std::vector<T>& b) { return a.Vector() == b; }

private:
  static const std::vector<T>& Empty() {
    static const std::vector<T> empty;
    return empty;
  }

  std::shared_ptr<const std::vector<T>> items;
};

}  // namespace siege
