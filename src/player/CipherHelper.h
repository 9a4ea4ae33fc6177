// CipherHelper: the ciphers of the persistent data: AES-ECB with PKCS#7 on
// encryption and the ISO 10126 rule on decryption (only the last byte, the
// pad length, is examined), and standard Base64 without line breaks. The
// save file and the encrypted preference strings are built on it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace siege {

// A cipher or Base64 step failed (bad key length, bad padding, not Base64).
class CipherError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class CipherHelper {
public:
  static constexpr size_t BlockSize = 16;

  // The key must be 16 (AES-128) or 32 (AES-256) bytes; throws CipherError otherwise.
  static std::string EncryptEcb(std::string_view key, std::string_view plain);
  // Ciphertext must be whole blocks with a last byte of 1..16; throws CipherError otherwise.
  static std::string DecryptEcb(std::string_view key, std::string_view cipher);

  static std::string Base64Encode(std::string_view bytes);
  // Strict standard Base64 with "=" padding; anything else throws CipherError.
  static std::string Base64Decode(std::string_view text);
};

}  // namespace siege
