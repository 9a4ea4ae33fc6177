/*
 * Recomputes the MD5 signature of a received form and compares it with the form's "sign" field.
 * Each check joins its own field values into a base text; Expected then works three app-name
 * characters into that text, at places set by the offset table, and hashes the result.
 */
#include "tools/dev-services/SignatureCheck.h"

#include <openssl/evp.h>

#include <algorithm>

namespace devservices {
namespace {

std::string Field(const std::multimap<std::string, std::string>& form, const std::string& key) {
  auto it = form.find(key);
  return it == form.end() ? std::string() : it->second;
}

}  // namespace

std::string SignatureCheck::Md5Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
  char hex[2 * EVP_MAX_MD_SIZE + 1];
  for (unsigned int i = 0; i < size; ++i) snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  return std::string(hex, 2 * size);
}

std::string SignatureCheck::Expected(const std::string& base, const std::string& appName,
                                     const std::string& deviceTime) const {
  std::string text = base;
  if (appName.empty()) return Md5Hex(text);
  // The last three characters of the device time each pick an app-name character; a missing or
  // non-digit one counts as 0, and too large a digit takes the name's last character. With base
  // "abcdef", name "Game", time ending "129" and offsets 1, 2, 0 the text becomes "aabcdef",
  // "aabcdmef", then "aabcdmefe".
  for (int i = 0; i < 3; ++i) {
    int digit = 0;
    int at = static_cast<int>(deviceTime.size()) - 3 + i;
    if (at >= 0 && deviceTime[at] >= '0' && deviceTime[at] <= '9') digit = deviceTime[at] - '0';
    char picked = appName[std::min<size_t>(digit, appName.size() - 1)];
    int length = static_cast<int>(text.size());
    // The first offset counts from the front, the others from the end of the already lengthened
    // text.
    int position = i == 0 ? std::min(offsets[0], length) : std::max(length - offsets[i], 0);
    text.insert(static_cast<size_t>(std::clamp(position, 0, length)), 1, picked);
  }
  return Md5Hex(text);
}

bool SignatureCheck::CheckRegister(const std::multimap<std::string, std::string>& form) const {
  // A multimap iterates its keys in byte order, which is the order the client signs in.
  std::string base;
  for (const auto& [key, value] : form) {
    if (key != "sign") base += value;
  }
  return Field(form, "sign") == Expected(base, Field(form, "AppName"), Field(form, "DeviceTime"));
}

bool SignatureCheck::CheckBatch(const std::multimap<std::string, std::string>& form) const {
  std::string base = Field(form, "AppName") + Field(form, "DeviceTime") + Field(form, "uId");
  return Field(form, "sign") == Expected(base, Field(form, "AppName"), Field(form, "DeviceTime"));
}

}  // namespace devservices
