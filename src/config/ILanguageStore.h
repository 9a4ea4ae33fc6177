// ILanguageStore: where LanguageHelper keeps the chosen language, an integer
// entry of the save store under a string key. The save store plugs in its own
// implementation; until then the in-memory one below is used.
#pragma once

#include <string>
#include <unordered_map>

namespace siege {

class ILanguageStore {
public:
  virtual ~ILanguageStore() = default;
  // The stored value of `key`, or `defaultValue` when nothing is stored.
  virtual int GetInt(const std::string& key, int defaultValue) = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
};

class InMemoryLanguageStore : public ILanguageStore {
public:
  int GetInt(const std::string& key, int defaultValue) override {
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
  }
  void SetInt(const std::string& key, int value) override { values[key] = value; }

private:
  std::unordered_map<std::string, int> values;
};

}  // namespace siege
