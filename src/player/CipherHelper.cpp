/*
 * Encrypts and decrypts byte strings with AES in ECB mode and converts bytes to and from Base64
 * text. Run does the block work, through mbedTLS in the browser build and OpenSSL elsewhere, and
 * knows nothing of padding: EncryptEcb adds it before and DecryptEcb removes it after. Both builds
 * therefore give the same bytes. Failures are thrown as CipherError.
 */
#include "src/player/CipherHelper.h"

#ifdef __EMSCRIPTEN__
#include <mbedtls/aes.h>
#else
#include <openssl/evp.h>
#endif

#include <memory>

namespace siege {
namespace {

#ifdef __EMSCRIPTEN__
// The browser build carries mbedTLS's AES (a few kilobytes) instead of all of libcrypto.
void CipherFor(std::string_view key) {
  // The key length selects AES-128 or AES-256; a 24-byte key is refused in both builds.
  if (key.size() != 16 && key.size() != 32) throw CipherError("AES key must be 16 or 32 bytes");
}

std::string Run(std::string_view key, std::string_view input, bool encrypt) {
  CipherFor(key);
  mbedtls_aes_context context;
  mbedtls_aes_init(&context);
  const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
  const unsigned keyBits = static_cast<unsigned>(key.size() * 8);
  // AES uses different round keys for each direction, so this choice must agree with the mode
  // passed to the block call below.
  const int set = encrypt ? mbedtls_aes_setkey_enc(&context, keyBytes, keyBits)
                          : mbedtls_aes_setkey_dec(&context, keyBytes, keyBits);
  if (set != 0) {
    // The context has no owner that frees it, so any new exit after the init needs its own free
    // call.
    mbedtls_aes_free(&context);
    throw CipherError("cannot initialise the cipher");
  }
  std::string output(input.size(), '\0');
  const int mode = encrypt ? MBEDTLS_AES_ENCRYPT : MBEDTLS_AES_DECRYPT;
  // Each call handles exactly one block, so the input must be whole blocks. EncryptEcb pads to
  // that and DecryptEcb checks it.
  for (size_t offset = 0; offset < input.size(); offset += CipherHelper::BlockSize) {
    if (mbedtls_aes_crypt_ecb(&context, mode, reinterpret_cast<const unsigned char*>(input.data() + offset),
                              reinterpret_cast<unsigned char*>(output.data() + offset)) != 0) {
      mbedtls_aes_free(&context);
      throw CipherError("the cipher failed");
    }
  }
  mbedtls_aes_free(&context);
  return output;
}
#else
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const EVP_CIPHER* CipherFor(std::string_view key) {
  if (key.size() == 16) return EVP_aes_128_ecb();
  if (key.size() == 32) return EVP_aes_256_ecb();
  throw CipherError("AES key must be 16 or 32 bytes");
}

// Runs one whole cipher pass; padding is done by the callers' rules, never by OpenSSL.
std::string Run(std::string_view key, std::string_view input, bool encrypt) {
  const EVP_CIPHER* cipher = CipherFor(key);
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!context) throw CipherError("cannot create a cipher context");
  const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
  // There is no IV because ECB takes none. Padding has to be switched off, or OpenSSL would add a
  // second one when encrypting and strip the padding DecryptEcb expects to find.
  if (EVP_CipherInit_ex(context.get(), cipher, nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) {
    throw CipherError("cannot initialise the cipher");
  }
  // One block of spare room for the cipher calls; the resize below cuts the string to what was
  // written.
  std::string output(input.size() + CipherHelper::BlockSize, '\0');
  int written = 0;
  int finalWritten = 0;
  auto* out = reinterpret_cast<unsigned char*>(output.data());
  if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1) {
    throw CipherError("the cipher failed");
  }
  output.resize(static_cast<size_t>(written) + static_cast<size_t>(finalWritten));
  return output;
}
#endif

// Returns -1 for characters outside the alphabet, '=' included, so callers deal with padding
// themselves.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string CipherHelper::EncryptEcb(std::string_view key, std::string_view plain) {
  // The padding is 1 to 16 bytes, each holding its own count: 5 bytes of text get 11 bytes of
  // value 11. Text that already fills its blocks gets a whole extra block, so the last byte is a
  // count in every case.
  size_t pad = BlockSize - plain.size() % BlockSize;
  std::string padded(plain);
  padded.append(pad, static_cast<char>(pad));
  return Run(key, padded, true);
}

std::string CipherHelper::DecryptEcb(std::string_view key, std::string_view cipher) {
  // Called for its check alone, so a wrong key length is reported ahead of a wrong ciphertext
  // length.
  CipherFor(key);
  if (cipher.empty() || cipher.size() % BlockSize != 0) throw CipherError("ciphertext is not whole blocks");
  std::string plain = Run(key, cipher, false);
  // The cast keeps bytes from 0x80 up positive before they widen to size_t. The text is not empty
  // here, and a count of at most one block cannot exceed its size.
  size_t pad = static_cast<unsigned char>(plain.back());
  if (pad == 0 || pad > BlockSize) throw CipherError("bad padding");
  plain.resize(plain.size() - pad);
  return plain;
}

std::string CipherHelper::Base64Encode(std::string_view bytes) {
  static constexpr const char* Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve(4 * ((bytes.size() + 2) / 3));
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t left = bytes.size() - i;
    // Without the unsigned cast a negative char would spread ones over the upper bits of the
    // group. "Hi" gives the group 0x486900, whose six-bit parts 18, 6 and 36 become "SGk",
    // followed by '=' for the absent third byte.
    uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (left > 1) group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (left > 2) group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 2]));
    text += Alphabet[(group >> 18) & 0x3F];
    text += Alphabet[(group >> 12) & 0x3F];
    text += left > 1 ? Alphabet[(group >> 6) & 0x3F] : '=';
    text += left > 2 ? Alphabet[group & 0x3F] : '=';
  }
  return text;
}

std::string CipherHelper::Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) throw CipherError("Base64 text length is not a multiple of 4");
  size_t padding = 0;
  if (!text.empty() && text.back() == '=') ++padding;
  if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
  // Only '=' in the last two places counts as padding; one further forward fails here, as does
  // "ab=c".
  for (size_t i = 0; i < text.size() - padding; ++i) {
    if (Base64Value(text[i]) < 0) throw CipherError("not Base64 text");
  }
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t group = 0;
    for (size_t j = 0; j < 4; ++j) {
      // '=' adds zero bits to keep the group at 24 bits, and the resize at the end drops the bytes
      // this creates: "SGk=" decodes to 'H', 'i' and a zero, then is cut to 2 bytes.
      int value = text[i + j] == '=' ? 0 : Base64Value(text[i + j]);
      group = (group << 6) | static_cast<uint32_t>(value);
    }
    bytes.push_back(static_cast<char>((group >> 16) & 0xFF));
    bytes.push_back(static_cast<char>((group >> 8) & 0xFF));
    bytes.push_back(static_cast<char>(group & 0xFF));
  }
  bytes.resize(bytes.size() - padding);
  return bytes;
}

}  // namespace siege
