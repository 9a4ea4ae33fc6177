// SdkTool: small device helpers: the store page of this game, the publisher's
// policy pages (addresses from the build settings, opened in the browser) and
// the country of the device's locale.
#pragma once

#include <string>

namespace siege {

class SdkTool {
public:
  // Each returns false, with a warning, when the build settings name no address or it cannot be opened.
  static bool OpenRate();
  static bool OpenPrivacyPolicy();
  static bool OpenUserAgreement();

  // Two upper-case letters as the locale gives them ("US" when it names none).
  static std::string GetCountry();

private:
  static bool Open(const std::string& url, const char* what);
};

}  // namespace siege
