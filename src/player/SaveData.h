// SaveData: a few strings kept in the device's preference store with both the
// key and the value encrypted (AES-256-ECB under the build's preference key,
// as Base64). The ad waterfall keeps its watch counters here.
#pragma once

#include <string>

namespace siege {

class SaveData {
public:
  // The decrypted value, or `defaultData` when nothing is stored under the key.
  // A stored value that does not decrypt throws CipherError.
  static std::string GetSecretString(const std::string& key, const std::string& defaultData);
  static void SetSecretString(const std::string& key, const std::string& data);

  static std::string ConductEncryption(const std::string& text);
  static std::string ConductDecrypt(const std::string& text);
};

}  // namespace siege
