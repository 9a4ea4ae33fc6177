/*
 * Each opener picks one address from the settings and leaves the empty check and the launch to
 * Open. SDKConfig::Ensure makes the settings component when there is none.
 */
#include "src/ads/SdkTool.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/OpenUrl.h"
#include "src/ads/SDKConfig.h"

namespace siege {

// The word in what only completes the warning, as in "the build settings name no store page
// address".
bool SdkTool::Open(const std::string& url, const char* what) {
  if (url.empty()) {
    engine::Log::Warning("the build settings name no {0} address", what);
    return false;
  }
  return engine::OpenUrl::Open(url);
}

bool SdkTool::OpenRate() { return Open(SDKConfig::Ensure().SdkConfigData.StoreUrl, "store page"); }

bool SdkTool::OpenPrivacyPolicy() { return Open(SDKConfig::Ensure().SdkConfigData.PrivacyPolicyUrl, "privacy policy"); }

bool SdkTool::OpenUserAgreement() { return Open(SDKConfig::Ensure().SdkConfigData.UserAgreementUrl, "user agreement"); }

std::string SdkTool::GetCountry() { return engine::DeviceInfo::Country(); }

}  // namespace siege
