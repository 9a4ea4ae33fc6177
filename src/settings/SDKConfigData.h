// SDKConfigData: the record of build settings the outside services read:
// identity, channel, platform and area, the store and policy addresses, each
// service's switch and key, and how the simulated ad network and sign-in
// behave. Part of the one build settings record (BuildSettings); every key is
// optional. The analytics, attribution and crash-reporter switches and keys are
// the analytics part's ("UseAnalytics", "AnalyticsKey", ...).
#pragma once

#include "engine/services/AdNetworkSettings.h"
#include "engine/services/SocialSignIn.h"
#include "src/settings/SDKTypes.h"

#include <nlohmann/json.hpp>

#include <string>

namespace siege {

struct SDKServiceSettings {
  bool Enabled = false;
  std::string Key;
};

class SDKConfigData {
public:
  // 0 selects the mainland logo, any other value the overseas one.
  int AreaInfo = static_cast<int>(siege::AreaInfo::Overseas);
  std::string ProductName;
  std::string PackageName;
  std::string iOSAppId;
  SDKChannel Channel = SDKChannel::GooglePlay;
  SDKPlatform Platform = SDKPlatform::PC;

  std::string StoreUrl;
  std::string PrivacyPolicyUrl;
  std::string UserAgreementUrl;

  // The simulated ad network and sign-in are part of every desktop build, so they start switched on
  // like analytics and crash reporting; the rest are off unless the file enables them.
  SDKServiceSettings AdNetwork{true, ""};
  SDKServiceSettings Attribution;
  SDKServiceSettings Analytics{true, ""};
  SDKServiceSettings CrashReporter{true, ""};
  SDKServiceSettings Social{true, ""};
  SDKServiceSettings CloudSave;
  SDKServiceSettings NetworkTime;

  engine::AdNetworkSettings AdSimulation;
  engine::SocialSignInSettings SignInSimulation;

  // Reads the keys of a settings object; a key of the wrong kind throws engine::DataError.
  static SDKConfigData Parse(const nlohmann::json& value, const std::string& file);
};

}  // namespace siege
