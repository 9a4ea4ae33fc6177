// SaveCipher: the text cipher of the save file and the exported save: Base64
// of AES-128-ECB (PKCS#7) of the text's UTF-8 bytes under the build's save key.
#pragma once

#include <string>

namespace siege {

class SaveCipher {
public:
  static std::string Encode(const std::string& text);
  // Reverses Encode; throws CipherError on bad input.
  static std::string Decode(const std::string& text);
};

}  // namespace siege
