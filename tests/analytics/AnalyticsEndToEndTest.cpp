/*
 * Boots the real game objects against a local collector and checks that analytics records travel
 * from the game to the server's database exactly once. BootGame points the settings at the
 * collector and creates the root object; Play then runs frames and serves web requests until a
 * condition holds. The first test covers a fresh start with the server up. The second starts with
 * nothing listening, quits, and boots again with the server on the same port, so undelivered
 * records have to survive the restart.
 */
#include "analytics/AnalyticsTestSupport.h"
#include "engine/core/ServiceSet.h"
#include "src/analytics/SendDataSaveTool.h"
#include "src/analytics/TarvoloAnalysis.h"
#include "src/analytics/TarvoloAnalysisTool.h"
#include "src/analytics/TimeHelper.h"
#include "src/resources/ResourcesService.h"
#include "src/settings/BuildSettings.h"
#include "src/shell/AssetTypes.h"
#include "src/shell/GameController.h"
#include "tests/support/TestContext.h"
#include "tools/dev-services/DevServices.h"

#include <nlohmann/json.hpp>

#include <map>

namespace siege::test {
namespace {

using devservices::DevServices;

// The whole game started as the launcher does, against dev-services on loopback.
class AnalyticsEndToEndTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::DeviceInfo::SetNetworkReachable(true);
    IAnalyticsDataStore::SetCurrent(nullptr);
  }
  void TearDown() override {
    // The game is torn down while the collector still exists, because the member is destroyed only
    // with the fixture, after TearDown.
    GameTest::TearDown();
    BuildSettings::SetPath("");
  }

  void StartCollector(int port = 0) {
    devservices::DevServicesOptions options;
    options.Port = port;
    // These offsets have to match the ones in BootGame, since the first test expects no rejected
    // signature. Change both places together.
    options.SignOffsets = {4, 6, 9};
    // Puts the server clock two minutes off, so a game that merely kept its local time would fail
    // the offset check of 120 give or take 2.
    options.TimeOffsetSeconds = 120;
    collector = std::make_unique<DevServices>(options);
    collector->Start();
  }

  void BootGame(const std::string& baseUrl) {
    AnalyticsSettings settings;
    settings.AnalyticsBaseUrl = baseUrl + "/RK_Operate_Data/";
    settings.AnalyticsSignOffsets = {4, 6, 9};
    settings.AnalyticsSendInterval = BatchInterval;
    settings.WebTimeSite = baseUrl + DevServices::PublicTimePath;
    settings.WebTimeSiteBackup = baseUrl + DevServices::TimePath;
    // The override has to come before the components are added, so that the starting game already
    // finds the loopback addresses and the short interval.
    AnalyticsSettings::Override(settings);
    RegisterAssetTypes();
    engine::Object* root = engine::World::Create("GameController");
    root->AddComponent<ResourcesService>();
    root->AddComponent<GameController>();
  }

  // Game frames at 60 Hz until `done` or the wall-clock limit.
  bool Play(const std::function<bool()>& done, double realSeconds) {
    // The limit is in wall-clock time, because replies arrive in real time however fast the frames
    // step game time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      // The condition is tested before the deadline, so one that became true in the last frame
      // still counts. Running out of time returns false and leaves the verdict to the caller.
      if (std::chrono::steady_clock::now() > deadline) return false;
      RunFrames(1);
      if (engine::WebRequest::RunningCount() > 0) engine::WebRequest::WaitForActivity(1);
    }
    return true;
  }

  // Copies per record (its body holds its id): every record must appear once.
  std::map<std::pair<std::string, std::string>, int> Arrived() {
    std::map<std::pair<std::string, std::string>, int> out;
    for (const auto& record : collector->Database().Records()) ++out[{record.InterfaceName, record.Body}];
    return out;
  }

  // Kept short so that a batch goes out within a test's time limit. It also enters the delivery
  // bound in the first test.
  static constexpr float BatchInterval = 3.0f;
  std::unique_ptr<DevServices> collector;
};

TEST_F(AnalyticsEndToEndTest, FreshGameGetsTimeRegistersAndDeliversItsRecordsOnce) {
  StartCollector();
  BootGame(collector->BaseUrl());
  ASSERT_TRUE(Play(
      [] { return engine::FindService<GameController>() && engine::FindService<GameController>()->LoadingFinished(); },
      10.0));
  ASSERT_TRUE(Play([] { return TimeHelper::IsGetWebTime(); }, 10.0));
  EXPECT_NEAR(TimeHelper::WebTimeOffset(), 120, 2);
  ASSERT_TRUE(Play([] { return engine::Service<TarvoloAnalysis>().IsRegistered(); }, 10.0));

  // The game's own events may still wait to be written, one a second, ahead of these two.
  const size_t ahead = SendDataSaveTool::PendingCount();
  engine::Service<TarvoloAnalysis>().SendCustomEvent("Level", {"1", "2"});
  engine::Service<TarvoloAnalysis>().SendClickAdButton("StartGame", "Video", true);
  // Within one batch interval of the records reaching the disk, the collector holds them.
  float start = engine::Time::time;
  auto holds = [&](const std::string& interfaceName, const std::string& eventName) {
    for (const auto& record : collector->Database().Records()) {
      auto body = nlohmann::json::parse(record.Body);
      // A body without an EventName yields the empty default, which is why login and ad_request
      // are looked up with an empty name.
      if (record.InterfaceName == interfaceName && body.value("EventName", "") == eventName) return true;
    }
    return false;
  };
  ASSERT_TRUE(
      Play([&] { return holds("login", "") && holds("custom_event", "Level") && holds("ad_request", ""); }, 15.0));
  // Records are written one after another, then wait at most one batch interval, with a second to
  // spare. With 3 records ahead and one written a second, that is (3 + 2) * 1 + 3 + 1 = 9 game
  // seconds.
  EXPECT_LE(engine::Time::time - start,
            static_cast<float>(ahead + 2) * SendDataSaveTool::WriteIntervalSeconds + BatchInterval + 1.0f);

  auto arrived = Arrived();
  std::map<std::string, int> kinds;
  for (const auto& [key, count] : arrived) {
    EXPECT_EQ(count, 1) << key.first << " " << key.second;
    ++kinds[key.first];
  }
  EXPECT_EQ(kinds["login"], 1);
  // Only a lower bound, because the game may send custom events of its own besides Level.
  EXPECT_GE(kinds["custom_event"], 1);
  EXPECT_EQ(kinds["ad_request"], 1);
  EXPECT_EQ(collector->RejectedSignatures(), 0);
  EXPECT_EQ(engine::Service<TarvoloAnalysisTool>().LoginTimeCount(), 1);
}

TEST_F(AnalyticsEndToEndTest, CollectorDownAtFirstRunDeliversAfterARestart) {
  int port = ClosedPort();
  BootGame("http://127.0.0.1:" + std::to_string(port));
  // The condition never holds, so this runs for the full two seconds, and the false it returns is
  // expected.
  Play([] { return false; }, 2.0);
  EXPECT_FALSE(TimeHelper::IsGetWebTime());
  EXPECT_FALSE(engine::Service<TarvoloAnalysis>().IsRegistered());
  // Ends the first run as a real exit would, before its context is replaced.
  engine::World::Current().BroadcastApplicationQuit();

  // Second run, the servers are up: registration is tried again and the first run's login arrives.
  siege::test::FreshContext();
  StartCollector(port);
  BootGame(collector->BaseUrl());
  auto logins = [&] {
    int count = 0;
    for (const auto& record : collector->Database().Records()) count += record.InterfaceName == "login";
    return count;
  };
  // Waits for two or more, so that a surplus login also ends the wait and is then reported by the
  // exact check below.
  ASSERT_TRUE(Play([&] { return logins() >= 2; }, 20.0));
  auto arrived = Arrived();
  for (const auto& [key, count] : arrived) EXPECT_EQ(count, 1) << key.first;
  // Together with the check for single copies this proves two different logins, one from each run,
  // and not one delivered twice.
  EXPECT_EQ(logins(), 2);
  EXPECT_TRUE(TimeHelper::IsGetWebTime());
  // The count of 2 shows that the login counter carried over from the first run.
  EXPECT_EQ(engine::Service<TarvoloAnalysisTool>().LoginTimeCount(), 2);
}

}  // namespace
}  // namespace siege::test
