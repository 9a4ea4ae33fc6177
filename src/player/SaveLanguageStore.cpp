/*
 * Passes both calls unchanged to DataSaveHelper, so the caller's key names the entry read or
 * written.
 */
#include "src/player/SaveLanguageStore.h"

#include "src/player/DataSaveHelper.h"

namespace siege {

int SaveLanguageStore::GetInt(const std::string& key, int defaultValue) {
  return DataSaveHelper::GetInt(key, defaultValue);
}

void SaveLanguageStore::SetInt(const std::string& key, int value) { DataSaveHelper::SetInt(key, value); }

}  // namespace siege
