#include "analytics/AnalyticsTestSupport.h"
#include "engine/core/ServiceSet.h"
#include "src/analytics/HttpSender.h"
#include "src/analytics/SendDataSaveTool.h"
#include "src/analytics/TarvoloAnalysis.h"
#include "src/analytics/TimeHelper.h"
#include "src/player/PlayerDataServices.h"
#include "src/resources/ResourcesService.h"
#include "src/settings/BuildSettings.h"
#include "src/shell/AssetTypes.h"
#include "src/shell/GameController.h"
#include "src/ui/UiServices.h"
#include "tests/support/TestContext.h"
#include "tools/dev-services/DevServices.h"

#include <nlohmann/json.hpp>

#include <map>
#include <ostream>

namespace siege::test {
namespace {

using devservices::DevServices;

// What goes wrong with the network during the first run of the game.
struct NetworkFault {
  const char* Name;
  devservices::Faults Faults;
  // Nothing listens until the second run.
  bool ServerDown = false;
  // The first run speaks TLS to the plain HTTP port: every handshake fails.
  bool Tls = false;
  // Every request of the first run ends with this transfer error (a time-out, say).
  const char* TransferError = nullptr;
  // The fault only slows the answers down, so the first run still gets them.
  bool AnswersArrive = false;
};

void PrintTo(const NetworkFault& fault, std::ostream* out) { *out << fault.Name; }

devservices::Faults With(int status, bool garbage, bool drop, int delayMs) {
  devservices::Faults faults;
  faults.Status = status;
  faults.Garbage = garbage;
  faults.Drop = drop;
  faults.DelayMs = delayMs;
  return faults;
}

// The whole game on a bad network, then started again on a good one: it keeps running, says
// what failed, and every record and the progress of the first run are still there afterwards.
class NetworkFaultTest : public GameTest, public ::testing::WithParamInterface<NetworkFault> {
protected:
  static constexpr int StoredGold = 3333;
  static constexpr float FirstRunSeconds = 8.0f;

  void SetUp() override {
    GameTest::SetUp();
    engine::DeviceInfo::SetNetworkReachable(true);
    IAnalyticsDataStore::SetCurrent(nullptr);
    port = ClosedPort();
  }
  void TearDown() override {
    engine::WebRequest::SetTransport(nullptr);
    GameTest::TearDown();
    collector.reset();
    BuildSettings::SetPath("");
  }

  void StartCollector(const devservices::Faults& faults) {
    devservices::DevServicesOptions options;
    options.Port = port;
    options.SignOffsets = {4, 6, 9};
    options.InitialFaults = faults;
    collector = std::make_unique<DevServices>(options);
    collector->Start();
  }

  void Boot(const std::string& scheme) {
    std::string base = scheme + "://127.0.0.1:" + std::to_string(port);
    AnalyticsSettings settings;
    settings.AnalyticsBaseUrl = base + "/RK_Operate_Data/";
    settings.AnalyticsSignOffsets = {4, 6, 9};
    settings.AnalyticsSendInterval = 3.0f;
    settings.WebTimeSite = base + DevServices::PublicTimePath;
    settings.WebTimeSiteBackup = base + DevServices::TimePath;
    AnalyticsSettings::Override(settings);
    RegisterAssetTypes();
    engine::Object* root = engine::World::Create("GameController");
    root->AddComponent<ResourcesService>();
    root->AddComponent<GameController>();
  }

  // Frames at 60 Hz until `done` or the wall-clock limit; counts the frames run while a request was open.
  bool Play(const std::function<bool()>& done, double realSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      RunFrames(1);
      if (engine::WebRequest::RunningCount() > 0) {
        ++framesWhileWaiting;
        engine::WebRequest::WaitForActivity(1);
      }
    }
    return true;
  }

  static void Quit() {
    engine::World::Current().BroadcastApplicationQuit();
    siege::test::FreshContext();
  }

  // Copies per record (its body holds its id): every record must appear once.
  std::map<std::pair<std::string, std::string>, int> Arrived() {
    std::map<std::pair<std::string, std::string>, int> out;
    for (const auto& record : collector->Database().Records()) ++out[{record.InterfaceName, record.Body}];
    return out;
  }
  int Count(const std::string& interfaceName) {
    int count = 0;
    for (const auto& record : collector->Database().Records()) count += record.InterfaceName == interfaceName;
    return count;
  }
  // The custom records of one event name (the game sends its own events as custom records too).
  int CountEvent(const std::string& eventName) {
    int count = 0;
    for (const auto& record : collector->Database().Records()) {
      count += nlohmann::json::parse(record.Body).value("EventName", "") == eventName;
    }
    return count;
  }

  int port = 0;
  int framesWhileWaiting = 0;
  std::unique_ptr<DevServices> collector;
};

TEST_P(NetworkFaultTest, GameRunsOnAndDeliversEveryRecordOnceTheNetworkIsBack) {
  const NetworkFault& fault = GetParam();
  if (!fault.ServerDown) StartCollector(fault.Faults);
  if (fault.TransferError != nullptr) {
    engine::WebRequest::SetTransport(
        [&](engine::WebRequest& request) { request.Complete(0, "", fault.TransferError); });
  }
  {
    engine::LogCapture log;
    Boot(fault.Tls ? "https" : "http");
    ASSERT_TRUE(Play(
        [] {
          return engine::FindService<GameController>() && engine::FindService<GameController>()->LoadingFinished();
        },
        20.0));
    EXPECT_TRUE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Main))
        << "the menu is up whatever the network does";
    engine::Service<PlayerDataServices>().Gold.SetValue(StoredGold);
    engine::Service<TarvoloAnalysis>().SendCustomEvent("FirstRun", {"1"});
    float start = engine::Time::time;
    // Slow answers take wall-clock time, during which any number of frames may run.
    auto answered = [&] { return engine::Service<TarvoloAnalysis>().IsRegistered() && TimeHelper::IsGetWebTime(); };
    Play(
        [&] {
          return engine::Time::time - start >= FirstRunSeconds && !engine::Service<TarvoloAnalysis>().IsInSend() &&
                 (!fault.AnswersArrive || answered());
        },
        30.0);
    if (fault.AnswersArrive) {
      EXPECT_TRUE(engine::Service<TarvoloAnalysis>().IsRegistered());
      EXPECT_TRUE(TimeHelper::IsGetWebTime());
      EXPECT_GT(framesWhileWaiting, 10) << "the game goes on while the answers take their time";
    } else {
      EXPECT_FALSE(engine::Service<TarvoloAnalysis>().IsRegistered());
      EXPECT_FALSE(TimeHelper::IsGetWebTime());
      EXPECT_TRUE(log.Contains("Register error by code")) << "the log says what failed";
      if (collector) {
        EXPECT_EQ(collector->Database().RecordCount(), 0);
      }
    }
    Quit();
  }

  engine::WebRequest::SetTransport(nullptr);
  if (collector) {
    collector->SetFaults({});
  } else {
    StartCollector({});
  }
  Boot("http");
  ASSERT_TRUE(Play([&] { return Count("login") >= 2 && CountEvent("FirstRun") >= 1; }, 30.0));
  for (const auto& [key, count] : Arrived()) EXPECT_EQ(count, 1) << key.first << " " << key.second;
  EXPECT_EQ(Count("login"), 2);
  EXPECT_EQ(CountEvent("FirstRun"), 1);
  EXPECT_TRUE(TimeHelper::IsGetWebTime());
  EXPECT_EQ(engine::Service<PlayerDataServices>().Gold.Value(), StoredGold);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, NetworkFaultTest,
    ::testing::Values(NetworkFault{"NoServer", {}, true}, NetworkFault{"Http500", With(500, false, false, 0)},
                      NetworkFault{"Garbage", With(0, true, false, 0)},
                      NetworkFault{"DroppedConnection", With(0, false, true, 0)},
                      NetworkFault{"TlsRefused", {}, false, true},
                      NetworkFault{"TimedOut", {}, false, false, "Operation timed out after 60000 milliseconds"},
                      NetworkFault{"SlowReplies", With(0, false, false, 700), false, false, nullptr, true}),
    [](const ::testing::TestParamInfo<NetworkFault>& testCase) { return std::string(testCase.param.Name); });

// Replies that are too large or carry no usable time are refused, and the next good one is taken.
class NetworkReplyBoundsTest : public AnalyticsTest {};

TEST_F(NetworkReplyBoundsTest, OversizedReplyIsANetworkErrorNotAFullMemory) {
  ScriptedServer server({200, std::string(engine::WebRequest::MaxReplyBytes + 1, 'x'), 0});
  std::optional<std::string> error;
  bool networkError = false;
  engine::Service<HttpSender>().HttpGet(
      nullptr, server.BaseUrl() + "/big", nullptr,
      [&](HttpResponse& response) {
        networkError = response.IsNetworkError();
        error = response.ErrorMessage();
      },
      10);
  ASSERT_TRUE(RunUntil([&] { return error.has_value(); }));
  EXPECT_TRUE(networkError);
  EXPECT_NE(error->find("larger than"), std::string::npos) << *error;
}

TEST_F(NetworkReplyBoundsTest, ImplausibleTimesAreRefusedAndRetried) {
  const int64_t now = TimeHelper::ClientNowSeconds();
  const int64_t year = 365LL * TimeHelper::OneDayMax;
  const std::vector<std::string> refused = {
      "12",                             // a small number, not a time
      "0.5",                            // 1970
      std::to_string(now - 30 * year),  // long before this build existed
      std::to_string(now + 25 * year),  // decades ahead
      "-5",
      "4102444800.5",
      "9223372036854775807",
      "99999999999999999999999",
  };
  for (const std::string& body : refused) {
    SCOPED_TRACE(body);
    SetUp();
    ScriptedServer server({200, body, 0});
    AnalyticsSettings::Override(SettingsFor(server.BaseUrl()));
    engine::LogCapture log;
    TimeHelper::GetWebTime();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("时间格式错误"); }));
    EXPECT_FALSE(TimeHelper::IsGetWebTime());
    server.SetFallback({200, "2087960400.25", 0});  // 2036-03-01 05:00 UTC
    ASSERT_TRUE(RunUntil([] { return TimeHelper::IsGetWebTime(); }));
    EXPECT_EQ(TimeHelper::ClintNow(), 20360229);
    TearDown();
  }
}

}  // namespace
}  // namespace siege::test
