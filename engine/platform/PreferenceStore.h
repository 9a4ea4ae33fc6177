// PreferenceStore: the device's small key-value store (string keys, string
// values) kept in <data-dir>/prefs.json. It loads on first use and writes
// the whole file atomically after every change, so nothing set is lost when
// the process ends abruptly. A damaged file is kept aside, never overwritten.
#pragma once

#include "engine/core/ServiceSet.h"

#include <map>
#include <string>

namespace engine {

class PreferenceStore {
public:
  static constexpr const char* FileName = "prefs.json";

  std::string GetString(const std::string& key, const std::string& defaultValue = std::string());
  // Keys and values must be valid UTF-8 (std::invalid_argument otherwise).
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes pending changes; true when the file holds every value. A failed write
  // is logged and retried by the next change or Save().
  bool Save();

  // <data-dir>/prefs.json, for the data folder current when the store loaded.
  std::string FilePath();

private:
  void EnsureLoaded();
  void Load();
  void Changed();

  std::map<std::string, std::string> values;
  std::string path;
  bool loaded = false;
  bool dirty = false;
};

}  // namespace engine
