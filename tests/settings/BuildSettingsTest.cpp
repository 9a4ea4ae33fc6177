/*
 * Writes changed copies of the shipped settings file and follows them into the game. Broken files
 * are tried both in this process, where loading must throw, and through the built program, where
 * the exit code counts. Good files are followed through a start-up to the services that read them:
 * analytics, the SDK component, the time lookup, the save and the settings window.
 */
#include "support/GameTest.h"
#include "support/RunProgram.h"

#include "engine/core/DataError.h"
#include "engine/core/ServiceSet.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/HeadlessPlatform.h"
#include "src/ads/SDKConfig.h"
#include "src/analytics/TarvoloAnalysis.h"
#include "src/analytics/TimeHelper.h"
#include "src/battle/BattleAutoplay.h"
#include "src/player/PlayerDataServices.h"
#include "src/settings/AnalyticsSettings.h"
#include "src/settings/BuildSettings.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/GameLauncher.h"
#include "src/shell/SettingPorts.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace siege::test {
namespace {

using nlohmann::json;

class BuildSettingsTest : public GameTest {
protected:
  // The settings path is static and outlives the fixture, so it is reset here to keep one test's
  // file from reaching the next.
  void TearDown() override {
    BuildSettings::SetPath("");
    GameTest::TearDown();
  }

  // Tests start from the shipped file and alter single keys, so a failure comes from the altered
  // key and not from one left out. The file must exist, as the result is dereferenced unchecked.
  static json Shipped() {
    return json::parse(*engine::FileSystem::ReadFile(SIEGELINE_SOURCE_DATA_DIR "/settings/build.json"));
  }

  std::string Write(const std::string& name, const std::string& text) {
    std::string path = dataDir + "/" + name;
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // anyone gets the path.
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(BuildSettingsTest, BadSettingsFileEndsEveryKindOfRunWithExitCodeTwo) {
  json wrongKind = Shipped();
  // This file is valid JSON; only the type of one value is wrong, which parsing alone would not
  // catch.
  wrongKind["saveFileKey"] = 5;
  struct Case {
    const char* name;
    std::optional<std::string> text;  // none: the file does not exist
  };
  const std::vector<Case> cases = {
      {"missing", std::nullopt},
      {"not JSON", R"({"ProductName": )"},
      {"not an object", "[1, 2]"},
      {"a key of the wrong kind", wrongKind.dump()},
  };
  const std::vector<std::vector<std::string>> runs = {
      {"--headless", "--frames", "5"},
      {"--headless", "--autoplay", "--levels", "10001-10001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's index makes the file name, settings-0.json for the first. This works because c is
    // a reference into the vector; a copy would have an unrelated address.
    std::string path = dataDir + "/settings-" + std::to_string(&c - cases.data()) + ".json";
    // Write puts dataDir and the slash in front again, so they are cut off here.
    if (c.text) Write(path.substr(dataDir.size() + 1), *c.text);
    try {
      BuildSettings::Load(path);
      // This does not end the test, so the program runs below still report their exit codes.
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& error) {
      EXPECT_EQ(error.File(), path) << "the message names the file";
    }
    for (const auto& run : runs) {
      std::vector<std::string> arguments = {SIEGELINE_BUILD_DIR "/siegeline", "--data-dir", dataDir + "/run",
                                            "--settings", path};
      arguments.insert(arguments.end(), run.begin(), run.end());
      EXPECT_EQ(RunProgram(arguments), 2) << run[1];
    }
  }
}

TEST_F(BuildSettingsTest, OneSettingsFileReachesEveryReaderAlsoWhenTheBotPlays) {
  json settings = Shipped();
  settings["ProductName"] = "Probe Build";
  settings["Channel"] = "Mainland";
  settings["storeUrl"] = "https://probe.example.org/store";
  // The analytics and time addresses point at this machine, so the run contacts no real server.
  settings["AnalyticsBaseUrl"] = "http://127.0.0.1:1/RK_Operate_Data/";
  settings["WebTimeSite"] = "http://127.0.0.1:1/ts.php";
  settings["WebTimeSiteBackup"] = "http://127.0.0.1:1/RK_Server_Time/getServerTime.json";
  LaunchOptions options;
  options.Headless = true;
  options.Autoplay = true;
  options.LevelFrom = options.LevelTo = 10001;
  options.SettingsPath = Write("probe.json", settings.dump());
  engine::HeadlessPlatform platform;
  // The checks below read what this run leaves behind, so there is no point in going on if it
  // failed.
  ASSERT_EQ(GameLauncher::Run(Context(), platform, options), 0);

  EXPECT_EQ(AnalyticsSettings::Current().ProductName, "Probe Build");
  // The name is put in capitals without its space, then joined with platform and channel: "Probe
  // Build" becomes PROBEBUILD.
  EXPECT_EQ(engine::Service<TarvoloAnalysis>().AppName(), "PROBEBUILD-Android-Mainland");
  ASSERT_NE(engine::FindService<SDKConfig>(), nullptr) << "the facade made its component during start-up";
  EXPECT_EQ(engine::FindService<SDKConfig>()->Channel, SDKChannel::Mainland);
  EXPECT_EQ(engine::FindService<SDKConfig>()->SdkConfigData.StoreUrl, "https://probe.example.org/store");
  // Either address may come next, so both are accepted.
  std::string timeUrl = TimeHelper::NextWebTimeUrl();
  EXPECT_TRUE(timeUrl == settings["WebTimeSite"] || timeUrl == settings["WebTimeSiteBackup"]) << timeUrl;
}

TEST_F(BuildSettingsTest, EveryVersionShownOrStoredIsTheBuildsOwn) {
  json settings = Shipped();
  settings["version"] = "9.9.9";  // a stale key in an old file must not win over the build
  // The path has to be set before StartGame, so that the start-up reads the file with the stale
  // version.
  BuildSettings::SetPath(Write("old.json", settings.dump()));
  AutoplayLauncher::StartGame();
  EXPECT_EQ(BuildSettings::Current().Version, SIEGELINE_VERSION);
  EXPECT_EQ(engine::Service<PlayerDataServices>().LastLoadDataGameVersion.Value(), SIEGELINE_VERSION) << "the save";
  EXPECT_EQ(AnalyticsSettings::Current().AppVersion, SIEGELINE_VERSION) << "the analytics records";
  EXPECT_EQ(SettingPorts().Version(), SIEGELINE_VERSION) << "the settings window";
}

}  // namespace
}  // namespace siege::test
