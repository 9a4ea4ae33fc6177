// The kinds of save entries: integers, booleans, texts and doubles stored as
// plain members; lists, dictionaries and records stored as JSON text.
#pragma once

#include "src/player/LocalData.h"

#include <fmt/format.h>

#include <map>
#include <string>
#include <vector>

namespace siege {

// Formats a number with a fixed-point format such as "f0" or "F2"; other formats give the plain text.
std::string FormatFixed(double value, const std::string& format);

// The base's Value() calls LoadValue() only after a generation change, while SetValue() calls
// SaveValue() every time; each kind here supplies its own DataSaveHelper pair for the two.
class LocalDataInt : public LocalData<int> {
public:
  using LocalData<int>::LocalData;
  int LoadValue() override { return DataSaveHelper::GetInt(Key, DefaultValue); }
  void SaveValue(const int& newValue) override { DataSaveHelper::SetInt(Key, newValue); }
  operator int() { return Value(); }
  operator std::string() { return std::to_string(Value()); }
};

class LocalDataBool : public LocalData<bool> {
public:
  using LocalData<bool>::LocalData;
  bool LoadValue() override { return DataSaveHelper::GetBool(Key, DefaultValue); }
  void SaveValue(const bool& newValue) override { DataSaveHelper::SetBool(Key, newValue); }
  // Explicit, so a flag cannot slip into arithmetic or an int parameter as 0 or 1; conditions
  // still convert it.
  explicit operator bool() { return Value(); }
};

class LocalDataString : public LocalData<std::string> {
public:
  using LocalData<std::string>::LocalData;
  std::string LoadValue() override { return DataSaveHelper::GetString(Key, DefaultValue); }
  void SaveValue(const std::string& newValue) override { DataSaveHelper::SetString(Key, newValue); }
  operator std::string() { return Value(); }
};

class LocalDataDouble : public LocalData<double> {
public:
  // The default is a whole number: a fraction passed here loses its decimals before it widens to
  // double.
  LocalDataDouble(std::string key, int defaultValue) : LocalData<double>(std::move(key), defaultValue) {}
  double LoadValue() override { return DataSaveHelper::GetDouble(Key, DefaultValue); }
  void SaveValue(const double& newValue) override { DataSaveHelper::SetDouble(Key, newValue); }
  std::string ToString(const std::string& format) override { return FormatFixed(Value(), format); }
  operator double() { return Value(); }
  // Fixed at no decimals, so 12.6 reads "13"; ToString() with a format such as "f1" keeps the
  // fraction.
  operator std::string() { return FormatFixed(Value(), "f0"); }
};

// Save() reads through Value(), so a generation change between Mutable() and Save() reloads the
// list and drops the edits; finish both within one generation.
template <typename T>
class LocalDataList : public LocalDataGroup<std::vector<T>> {
public:
  using LocalDataGroup<std::vector<T>>::LocalDataGroup;
  // this-> is required because Key and DefaultValue live in a base that depends on T, where plain
  // names are not looked up.
  std::vector<T> LoadValue() override { return DataSaveHelper::GetList(this->Key, this->DefaultValue); }
  void SaveValue(const std::vector<T>& newValue) override { DataSaveHelper::SetList(this->Key, newValue); }
};

template <typename K, typename V>
class LocalDataDic : public LocalDataGroup<std::map<K, V>> {
public:
  using LocalDataGroup<std::map<K, V>>::LocalDataGroup;
  std::map<K, V> LoadValue() override { return DataSaveHelper::GetDic(this->Key, this->DefaultValue); }
  void SaveValue(const std::map<K, V>& newValue) override { DataSaveHelper::SetDic(this->Key, newValue); }
};

// T must be copyable, since the cache starts as a copy of DefaultValue, and ToSaveText() must
// accept it for the inherited ToString().
template <typename T>
class LocalDataCus : public LocalDataGroup<T> {
public:
  using LocalDataGroup<T>::LocalDataGroup;
  T LoadValue() override { return DataSaveHelper::GetRecord(this->Key, this->DefaultValue); }
  void SaveValue(const T& newValue) override { DataSaveHelper::SetRecord(this->Key, newValue); }
};

}  // namespace siege
