/*
 * Stores strings in the preference store under encrypted names, with writing and reading sharing
 * one key and one pair of helpers. Lookup depends on the encryption being deterministic: the same
 * name must give the same stored name each time.
 */
#include "src/player/SaveData.h"

#include "engine/core/ServiceSet.h"
#include "engine/platform/PreferenceStore.h"
#include "src/player/CipherHelper.h"
#include "src/settings/BuildSettings.h"

namespace siege {

std::string SaveData::GetSecretString(const std::string& key, const std::string& defaultData) {
  std::string stored = engine::Service<engine::PreferenceStore>().GetString(ConductEncryption(key), std::string());
  // Empty means absent here: padding makes even an empty text encrypt to a non-empty one.
  return stored.empty() ? defaultData : ConductDecrypt(stored);
}

void SaveData::SetSecretString(const std::string& key, const std::string& data) {
  engine::Service<engine::PreferenceStore>().SetString(ConductEncryption(key), ConductEncryption(data));
}

std::string SaveData::ConductEncryption(const std::string& text) {
  return CipherHelper::Base64Encode(CipherHelper::EncryptEcb(BuildSettings::Current().PreferenceKey, text));
}

std::string SaveData::ConductDecrypt(const std::string& text) {
  return CipherHelper::DecryptEcb(BuildSettings::Current().PreferenceKey, CipherHelper::Base64Decode(text));
}

}  // namespace siege
