// HideLocalData<THide, T>: a save entry whose cached value stays scrambled in
// memory (a HideValue); the save object holds the plain value.
#pragma once

#include "src/player/HideValue.h"
#include "src/player/LocalDataKinds.h"

#include <memory>
#include <string>

namespace siege {

// Value() and SetValue() hide the base's non-virtual versions, so call them on this type: through
// a LocalData reference the base pair runs and caches the plain number.
template <typename THide, typename T>
class HideLocalData : public LocalData<T> {
public:
  using LocalData<T>::LocalData;

  T Value() {
    // CheckGetData() stands first because it must run on every call to bring the stamp up to date;
    // a null hidden forces the first load even when the stamp already matches.
    if (this->CheckGetData() || !hidden) hidden = GetValue(this->LoadValue());
    return hidden->Value();
  }
  void SetValue(T newValue) {
    if (hidden) {
      hidden->SetValue(newValue);
    } else {
      // Only the stamp update matters here: without it the next Value() could reload a number that
      // was just set.
      this->CheckGetData();
      hidden = GetValue(newValue);
    }
    this->SaveValue(newValue);
  }
  // The scrambled form held in memory (for tests and diagnostics).
  T ScrambledValue() {
    Value();
    return hidden->SaveValue();
  }

  // Runs on first use, not in the constructor, so building an entry does not yet ask HideInt for
  // its key.
  virtual std::unique_ptr<THide> GetValue(T plain) { return std::make_unique<THide>(plain); }

private:
  std::unique_ptr<THide> hidden;
};

class HideLocalDataInt : public HideLocalData<HideInt, int> {
public:
  using HideLocalData<HideInt, int>::HideLocalData;
  int LoadValue() override { return DataSaveHelper::GetInt(Key, DefaultValue); }
  void SaveValue(const int& newValue) override { DataSaveHelper::SetInt(Key, newValue); }
  // Overridden because the base ToString() would read the base's own cache.
  std::string ToString(const std::string&) override { return std::to_string(Value()); }
  operator int() { return Value(); }
  operator std::string() { return std::to_string(Value()); }
};

class HideLocalDataDouble : public HideLocalData<HideDouble, double> {
public:
  HideLocalDataDouble(std::string key, int defaultValue)
      : HideLocalData<HideDouble, double>(std::move(key), defaultValue) {}
  double LoadValue() override { return DataSaveHelper::GetDouble(Key, DefaultValue); }
  void SaveValue(const double& newValue) override { DataSaveHelper::SetDouble(Key, newValue); }
  std::string ToString(const std::string& format) override { return FormatFixed(Value(), format); }
  operator double() { return Value(); }
  operator std::string() { return FormatFixed(Value(), "f0"); }
};

}  // namespace siege
