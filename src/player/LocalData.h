// LocalData<T>: one typed entry of the save object, bound to a key. It reads
// the object once per store generation and caches the value; every write goes
// straight into the object (never to disk). Services own their entries.
#pragma once

#include "src/player/DataSaveHelper.h"

#include <string>
#include <utility>

namespace siege {

template <typename T>
class LocalData {
public:
  LocalData(std::string key, T defaultValue) : Key(std::move(key)), DefaultValue(std::move(defaultValue)) {}
  virtual ~LocalData() = default;
  LocalData(const LocalData&) = delete;
  LocalData& operator=(const LocalData&) = delete;

  const std::string Key;
  const T DefaultValue;

  // The value, read afresh from the save object after a generation change.
  const T& Value() {
    if (CheckGetData()) value = LoadValue();
    return value;
  }
  // Caches the value and writes it into the save object at once.
  void SetValue(T newValue) {
    value = std::move(newValue);
    SaveValue(value);
  }

  // Brings the stamp up to the store generation; true when the entry must read again.
  bool CheckGetData() {
    if (!DataSaveHelper::CheckGetData(stamp)) return false;
    stamp = DataSaveHelper::IsGetDataValue();
    return true;
  }

  virtual T LoadValue() = 0;
  virtual void SaveValue(const T& newValue) = 0;
  virtual std::string ToString(const std::string& format) { return ToText(Value(), format); }

protected:
  static std::string ToText(const T& item, const std::string&) {
    if constexpr (std::is_same_v<T, std::string>) {
      return item;
    } else if constexpr (std::is_same_v<T, bool>) {
      return item ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<T>) {
      return std::to_string(item);
    } else {
      return ToSaveText(item);
    }
  }

  T value = DefaultValue;
  int stamp = 0;
};

// A collection or record entry: changed in place through Mutable(), written back by Save().
template <typename T>
class LocalDataGroup : public LocalData<T> {
public:
  using LocalData<T>::LocalData;

  // The cached object for in-place changes; they reach the save object only through Save().
  T& Mutable() {
    this->Value();
    return this->value;
  }
  void Save() { this->SaveValue(this->Value()); }
};

}  // namespace siege
