// SignatureCheck: the collector's side of the analytics signature: rebuilds the
// signed text from a received form and compares digests. Written apart from
// the client so that a fault on either side shows up as a refused request.
#pragma once

#include <array>
#include <map>
#include <string>

namespace devservices {

class SignatureCheck {
public:
  explicit SignatureCheck(std::array<int, 3> offsetTable) : offsets(offsetTable) {}

  // The expected signature of `base` for an app name and a device time.
  std::string Expected(const std::string& base, const std::string& appName, const std::string& deviceTime) const;
  // Registration: every field but "sign", ordered by key, concatenated.
  bool CheckRegister(const std::multimap<std::string, std::string>& form) const;
  // Batch: app name + device time + user id.
  bool CheckBatch(const std::multimap<std::string, std::string>& form) const;

  static std::string Md5Hex(const std::string& text);

private:
  std::array<int, 3> offsets;
};

}  // namespace devservices
