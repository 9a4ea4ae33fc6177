/*
 * Encode encrypts first and Base64-encodes second, so Decode has to undo the steps in the opposite
 * order; both take the key from the current build settings.
 */
#include "src/player/SaveCipher.h"

#include "src/player/CipherHelper.h"
#include "src/settings/BuildSettings.h"

#include <string_view>

namespace siege {

std::string SaveCipher::Encode(const std::string& text) {
  // The string_view made from these bytes borrows them.
  const auto& key = BuildSettings::Current().SaveFileKey;
  return CipherHelper::Base64Encode(
      CipherHelper::EncryptEcb(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()), text));
}

std::string SaveCipher::Decode(const std::string& text) {
  const auto& key = BuildSettings::Current().SaveFileKey;
  return CipherHelper::DecryptEcb(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()),
                                  CipherHelper::Base64Decode(text));
}

}  // namespace siege
