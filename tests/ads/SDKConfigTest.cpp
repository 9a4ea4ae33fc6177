/*
 * Checks how build settings JSON becomes an SDKConfigData record, and how the SDK component and
 * the tool functions act on it. Parsing is tried on the shipped settings, on a filled and an empty
 * object, and on bad values. The later tests publish a record as a service, open pages from it and
 * create the component from a settings file. The URL launcher, the settings path and the locale
 * outlive a test body, so what a test changes there is put back.
 */
#include "engine/core/DataError.h"
#include "engine/core/ServiceSet.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/OpenUrl.h"
#include "src/ads/SDKConfig.h"
#include "src/ads/SdkTool.h"
#include "src/settings/BuildSettings.h"
#include "support/GameTest.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace siege::test {
namespace {

using nlohmann::json;

class SDKConfigTest : public GameTest {
protected:
  void TearDown() override {
    // The launcher installed by a test captures that test's local vector by reference. It must be
    // removed here, because the vector is gone once the body returns.
    engine::OpenUrl::SetLauncher(nullptr);
    GameTest::TearDown();
  }
};

TEST_F(SDKConfigTest, ShippedSettingsParseWithOpenableAddresses) {
  SDKConfigData data = BuildSettings::Current().Sdk;
  EXPECT_FALSE(data.PackageName.empty());
  EXPECT_TRUE(data.AdNetwork.Enabled);
  EXPECT_FALSE(data.AdSimulation.Instant) << "the shipped build shows real-length ads";
  for (const std::string& url : {data.StoreUrl, data.PrivacyPolicyUrl, data.UserAgreementUrl}) {
    EXPECT_TRUE(engine::OpenUrl::IsAllowed(url)) << url;
  }
}

TEST_F(SDKConfigTest, ReadsEveryKeyAndDefaultsWhatIsAbsent) {
  // The two service switches are the opposite of their defaults: adNetwork is on and cloudSave off
  // when absent. A parser that ignored either key would fail below. The whole number 2 for
  // loadDelaySeconds must also be accepted as 2.0.
  json file = {
      {"areaInfo", 0},
      {"ProductName", "P"},
      {"Channel", "Mainland"},
      {"sdkPlatform", "Android"},
      {"storeUrl", "https://example.org/store"},
      {"services", {{"adNetwork", {{"enabled", false}, {"key", "k1"}}}, {"cloudSave", {{"enabled", true}}}}},
      {"adSimulation", {{"fillRate", 0.25}, {"loadDelaySeconds", 2}, {"failureMode", "no_fill"}, {"instant", true}}},
      {"signInSimulation", {{"failureMode", "cancel"}, {"email", "a@example.org"}}}};
  SDKConfigData data = SDKConfigData::Parse(file, "build.json");
  EXPECT_EQ(data.AreaInfo, 0);
  EXPECT_EQ(data.ProductName, "P");
  EXPECT_EQ(data.Channel, SDKChannel::Mainland);
  EXPECT_EQ(data.Platform, SDKPlatform::Android);
  EXPECT_EQ(data.StoreUrl, "https://example.org/store");
  EXPECT_FALSE(data.AdNetwork.Enabled);
  EXPECT_EQ(data.AdNetwork.Key, "k1");
  EXPECT_TRUE(data.CloudSave.Enabled);
  EXPECT_DOUBLE_EQ(data.AdSimulation.FillRate, 0.25);
  EXPECT_DOUBLE_EQ(data.AdSimulation.LoadDelaySeconds, 2.0);
  EXPECT_EQ(data.AdSimulation.FailureMode, engine::AdNetworkFailureMode::NoFill);
  EXPECT_TRUE(data.AdSimulation.Instant);
  EXPECT_EQ(data.SignInSimulation.FailureMode, engine::SocialSignInFailureMode::Cancel);
  EXPECT_EQ(data.SignInSimulation.Email, "a@example.org");

  // An empty object is valid input: no key is required, and each service falls back to its own
  // default.
  SDKConfigData empty = SDKConfigData::Parse(json::object(), "build.json");
  EXPECT_TRUE(empty.Analytics.Enabled && empty.CrashReporter.Enabled && empty.AdNetwork.Enabled);
  EXPECT_FALSE(empty.Attribution.Enabled || empty.CloudSave.Enabled);
  EXPECT_TRUE(empty.Analytics.Key.empty());
  EXPECT_DOUBLE_EQ(empty.AdSimulation.InitDelaySeconds, engine::AdNetworkSettings::DefaultInitDelaySeconds);
  EXPECT_DOUBLE_EQ(empty.AdSimulation.LengthSeconds, engine::AdNetworkSettings::DefaultLengthSeconds);
}

TEST_F(SDKConfigTest, BadValuesStopWithTheirKey) {
  struct Case {
    json file;
    std::string field;
  };
  // The expected field is the dotted path down to the bad value, as in services.adNetwork.enabled.
  // When a whole section has the wrong type, as with "adSimulation": "fast", the path stops at the
  // section. The cases cover values out of range, unknown words, wrong JSON types and addresses
  // that may not be opened.
  const std::vector<Case> cases = {
      {{{"adSimulation", {{"fillRate", 1.5}}}}, "adSimulation.fillRate"},
      {{{"adSimulation", {{"loadDelaySeconds", -1}}}}, "adSimulation.loadDelaySeconds"},
      {{{"adSimulation", {{"failureMode", "sometimes"}}}}, "adSimulation.failureMode"},
      {{{"adSimulation", "fast"}}, "adSimulation"},
      {{{"storeUrl", "javascript:alert(1)"}}, "storeUrl"},
      {{{"privacyPolicyUrl", "file:///etc/passwd"}}, "privacyPolicyUrl"},
      {{{"userAgreementUrl", "https://example.org/a b"}}, "userAgreementUrl"},
      {{{"areaInfo", 3}}, "areaInfo"},
      {{{"Channel", 1}}, "Channel"},
      {{{"services", {{"adNetwork", {{"enabled", "yes"}}}}}}, "services.adNetwork.enabled"},
      {{{"signInSimulation", {{"failureMode", "maybe"}}}}, "signInSimulation.failureMode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.dump());
    try {
      SDKConfigData::Parse(c.file, "build.json");
      // Reached only when Parse did not throw. The failure is recorded without leaving the loop,
      // so the remaining cases still run. An exception of another type is not caught here and ends
      // the test as failed.
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& error) {
      EXPECT_EQ(error.Field(), c.field);
      EXPECT_EQ(error.File(), "build.json");
    }
  }
}

TEST_F(SDKConfigTest, StoreAndPolicyPagesOpenTheirSettingsAddressInTheBrowser) {
  std::vector<std::vector<std::string>> launched;
  // Stands in for starting a browser: it records the argument list and reports success, so no
  // process is started.
  engine::OpenUrl::SetLauncher([&](const std::vector<std::string>& arguments) {
    launched.push_back(arguments);
    return true;
  });
  SDKConfigData data;
  data.StoreUrl = "https://example.org/store";
  data.PrivacyPolicyUrl = "https://example.org/privacy";
  SDKConfig::Create(data);
  EXPECT_TRUE(SdkTool::OpenRate());
  EXPECT_TRUE(SdkTool::OpenPrivacyPolicy());
  // The record has no user agreement address, so the call returns false and must not reach the
  // launcher. That is why the list below holds two entries after three calls.
  EXPECT_FALSE(SdkTool::OpenUserAgreement()) << "no address configured";
  EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", "https://example.org/store"},
                                                             {"xdg-open", "https://example.org/privacy"}}));
}

TEST_F(SDKConfigTest, ComponentPublishesItselfAndEnsureMakesOneFromTheSettingsRecord) {
  EXPECT_EQ(engine::FindService<SDKConfig>(), nullptr);
  std::string path = dataDir + "/settings.json";
  json file = json::parse(*engine::FileSystem::ReadFile(BuildSettings::Path()));
  file["Channel"] = "AppStore";
  file["ProductName"] = "From file";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Ensure reads it.
  std::ofstream(path) << file.dump();
  BuildSettings::SetPath(path);
  // No component exists yet, so Ensure builds one from the file the path points to now. The path
  // must stay overridden until this call returns.
  SDKConfig& config = SDKConfig::Ensure();
  BuildSettings::SetPath("");
  EXPECT_EQ(BuildSettings::Path(),
            (std::filesystem::path(engine::AppPaths::AssetsDir()) / "settings" / "build.json").string());
  EXPECT_EQ(engine::FindService<SDKConfig>(), &config);
  EXPECT_EQ(config.Channel, SDKChannel::AppStore);
  EXPECT_EQ(config.SdkConfigData.ProductName, "From file");
  // The path has been reset by now, yet Ensure returns the existing component instead of building
  // another from the shipped file.
  EXPECT_EQ(&SDKConfig::Ensure(), &config);
}

TEST_F(SDKConfigTest, CountryComesFromTheLocale) {
  const char* saved = std::getenv("LC_ALL");
  // Copied because setenv may invalidate the pointer that getenv returned.
  std::string previous = saved ? saved : "";
  setenv("LC_ALL", "de_AT.UTF-8", 1);
  // Language and country differ in this locale, so returning the language part, DE, would be
  // noticed.
  EXPECT_EQ(SdkTool::GetCountry(), "AT");
  // A variable that was unset is removed again, not left behind as an empty one.
  if (saved) {
    setenv("LC_ALL", previous.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

}  // namespace
}  // namespace siege::test
