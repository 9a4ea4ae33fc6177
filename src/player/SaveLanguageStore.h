// SaveLanguageStore: keeps the chosen language in the save object (entry
// "101"), so it travels with the save file. Plugged into LanguageHelper when
// the save store has loaded.
#pragma once

#include "src/config/ILanguageStore.h"

namespace siege {

class SaveLanguageStore : public ILanguageStore {
public:
  int GetInt(const std::string& key, int defaultValue) override;
  void SetInt(const std::string& key, int value) override;
};

}  // namespace siege
