/*
 * Drives the analytics client over real HTTP against two kinds of local server: one with scripted
 * replies, and the development collector, which checks signatures and stores records. Attribution
 * data starts the registration, the registration yields a user id, and queued events then go out
 * in batches. Settings must point at the running server before the client gets its attribution
 * data. Time passes only while a test runs frames, so the tests wait on log lines, request counts
 * or database counts.
 */
#include "analytics/AnalyticsTestSupport.h"
#include "engine/core/ServiceSet.h"
#include "src/analytics/SendDataSaveTool.h"
#include "src/analytics/TarvoloAnalysis.h"
#include "tests/support/TestContext.h"
#include "tools/dev-services/CollectorDatabase.h"
#include "tools/dev-services/DevServices.h"
#include "tools/dev-services/SignatureCheck.h"

#include <nlohmann/json.hpp>

#include <chrono>

#include <set>

namespace siege::test {
namespace {

using devservices::CollectorDatabase;
using devservices::DevServices;
using devservices::StoredRecord;
// The null campaign is deliberate input: the registration form must carry it as an empty string.
constexpr const char* Organic = R"({"af_status":"Organic","install_time":"2026-01-01 10:00:00","campaign":null})";

class TarvoloProtocolTest : public AnalyticsTest {
protected:
  // The collector starts before its URL goes into the settings, so the client is given the address
  // of a running server. Its sign offsets have to match the client's, or registrations are
  // refused.
  void StartCollector(int port = 0, float sendInterval = 10.0f) {
    devservices::DevServicesOptions options;
    options.Port = port;
    options.SignOffsets = {4, 6, 9};
    collector = std::make_unique<DevServices>(options);
    collector->Start();
    AnalyticsSettings::Override(SettingsFor(collector->BaseUrl(), sendInterval));
  }

  // A failed ASSERT here returns from this helper only, and the calling test goes on.
  void Register() {
    engine::Service<TarvoloAnalysis>().AddAfData(Organic);
    ASSERT_TRUE(RunUntil([] { return engine::Service<TarvoloAnalysis>().IsRegistered(); }));
  }

  // The values "0" to count-1 are what ExpectEachOnce looks for later, so a test should queue once
  // per collector.
  void QueueLogins(int count) {
    for (int i = 0; i < count; ++i) engine::Service<TarvoloAnalysis>().SendCustomEvent("e", {std::to_string(i)});
    SendDataSaveTool::Flush();
  }

  // Every record arrived once: the custom events' first values are exactly 0..count-1.
  void ExpectEachOnce(int count) {
    // A multiset keeps repeats visible: if one of five records were stored twice, the size would
    // be 6 and the check below would fail.
    std::multiset<std::string> values;
    for (const auto& record : collector->Database().Records()) {
      auto json = nlohmann::json::parse(record.Body);
      if (json["InterfaceName"] == "custom_event") values.insert(json["Value1"].get<std::string>());
    }
    // The total together with one hit for each expected number also rules out foreign values, as
    // nothing is left over for them.
    ASSERT_EQ(values.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) EXPECT_EQ(values.count(std::to_string(i)), 1u) << i;
    EXPECT_EQ(collector->RejectedSignatures(), 0);
  }

  // Null until StartCollector runs; tests with a ScriptedServer leave it so. A second
  // StartCollector replaces the collector and its options.
  std::unique_ptr<DevServices> collector;
};

TEST_F(TarvoloProtocolTest, RegistrationSendsTheSignedFormAfterFiveSecondsAndSavesTheUserId) {
  ScriptedServer server({200, R"({"resultCode":0,"resultMessage":"","data":{"uId":"4242"}})", 0});
  AnalyticsSettings::Override(SettingsFor(server.BaseUrl()));
  engine::LogCapture log;
  // Text that does not parse must not keep the valid data after it from starting the registration.
  engine::Service<TarvoloAnalysis>().AddAfData("not json");
  engine::Service<TarvoloAnalysis>().AddAfData(Organic);
  EXPECT_TRUE(engine::Service<TarvoloAnalysis>().IsInSend());
  // Stops just short of the five-second delay, so a request sent too early would show in the
  // count.
  RunGameSeconds(4.8f);
  EXPECT_EQ(server.SeenCount(), 0u);
  ASSERT_TRUE(RunUntil([] { return engine::Service<TarvoloAnalysis>().IsRegistered(); }));

  SeenRequest request = server.Seen().at(0);
  EXPECT_EQ(request.Path, "/RK_Operate_Data/register.json");
  std::set<std::string> keys;
  for (const auto& [key, value] : request.Params) keys.insert(key);
  // Comparing the whole set of keys catches an extra field as well as a missing one.
  EXPECT_EQ(keys, (std::set<std::string>{"Ad",         "AdID",       "Adset",       "AdsetID",  "AppName",
                                         "AppVersion", "Campaign",   "CampaignID",  "Channel",  "CountryCode",
                                         "DeviceTime", "DeviceType", "InstallTime", "Language", "MediaSource",
                                         "OSVersion",  "Platform",   "WIFI",        "eId",      "sign"}));
  EXPECT_EQ(request.Params.find("eId")->second, engine::DeviceInfo::UniqueId());
  EXPECT_EQ(request.Params.find("InstallTime")->second, "2026-01-01 10:00:00");
  EXPECT_EQ(request.Params.find("Campaign")->second, "");
  EXPECT_EQ(request.Params.find("WIFI")->second, "1");
  // Verified with the collector's own check and offsets, so the client's signature is tested
  // against the receiving side.
  EXPECT_TRUE(devservices::SignatureCheck({4, 6, 9}).CheckRegister(request.Params));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Register Success"));
  EXPECT_EQ(engine::Service<TarvoloAnalysis>().TarvoloUserId(), "4242");
  // The id must reach the data store too, not just the service's memory, for a later session to
  // find it.
  EXPECT_EQ(IAnalyticsDataStore::Current().GetString(IAnalyticsDataStore::TarvoloUserIdKey, ""), "4242");
}

TEST_F(TarvoloProtocolTest, EmptyUserIdIsAnErrorAndTheNextTickTriesAgain) {
  // The constructor's reply is the fallback, used once the queue is empty. The first request
  // therefore gets the empty id queued below and the second gets "9", which makes two requests in
  // all.
  ScriptedServer server({200, R"({"resultCode":0,"data":{"uId":"9"}})", 0});
  server.Queue({200, R"({"resultCode":0,"data":{"uId":""}})", 0});
  AnalyticsSettings::Override(SettingsFor(server.BaseUrl()));
  engine::LogCapture log;
  engine::Service<TarvoloAnalysis>().AddAfData(Organic);
  ASSERT_TRUE(RunUntil([] { return engine::Service<TarvoloAnalysis>().IsRegistered(); }));
  EXPECT_EQ(server.SeenCount(), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Register error by response no user id!"));
  EXPECT_EQ(engine::Service<TarvoloAnalysis>().TarvoloUserId(), "9");
}

TEST_F(TarvoloProtocolTest, RegistrationGivesUpAfterSixAttemptsUntilTheNextAttributionData) {
  ScriptedServer server({500, "down", 0});
  AnalyticsSettings::Override(SettingsFor(server.BaseUrl()));
  engine::LogCapture log;
  engine::Service<TarvoloAnalysis>().AddAfData(Organic);
  // If tries came every five seconds, about nine would fit into 45 s, so a count of six shows that
  // the client stopped by itself and did not just run out of time.
  RunGameSeconds(45.0f);
  EXPECT_EQ(server.SeenCount(), 6u);
  EXPECT_FALSE(engine::Service<TarvoloAnalysis>().IsInSend());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Register error by code 500, Http Error: 500, Message: 500 Internal Server Error"));
  // The server is healthy from here on, but only new attribution data starts another round. Its
  // first try succeeds, which makes request number seven.
  server.SetFallback({200, R"({"resultCode":0,"data":{"uId":"77"}})", 0});
  engine::Service<TarvoloAnalysis>().AddAfData(Organic);
  ASSERT_TRUE(RunUntil([] { return engine::Service<TarvoloAnalysis>().IsRegistered(); }));
  EXPECT_EQ(server.SeenCount(), 7u);
}

TEST_F(TarvoloProtocolTest, MismatchedSignatureOffsetsAreRefusedByTheCollector) {
  StartCollector();
  AnalyticsSettings settings = SettingsFor(collector->BaseUrl());
  settings.AnalyticsSignOffsets = {1, 2, 3};
  // Replaces the matching settings that StartCollector installed; the URL stays the same, so the
  // signature is the only thing that can fail.
  AnalyticsSettings::Override(settings);
  engine::LogCapture log;
  engine::Service<TarvoloAnalysis>().AddAfData(Organic);
  // Waits for the refusal in the log, because waiting for the registration would just run into the
  // time limit.
  ASSERT_TRUE(RunUntil([&] { return log.Contains("Register error by code 1001, sign error"); }));
  EXPECT_FALSE(engine::Service<TarvoloAnalysis>().IsRegistered());
}

TEST_F(TarvoloProtocolTest, QueuedRecordsArriveSignedAndOnceAfterRegistration) {
  StartCollector();
  // Queued before there is a user id. Sixty records need two batches, 50 and then 10, so the log
  // line for 10 marks the end of the delivery.
  QueueLogins(60);
  engine::LogCapture log;
  Register();
  // The collector stores a batch before the client reads the reply.
  ASSERT_TRUE(RunUntil([&] { return log.Contains(engine::LogLevel::Info, "发送10条数据成功"); }, 20.0));
  ExpectEachOnce(60);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "发送50条数据成功"));
  // An empty optional means the client holds no batch that it would send again.
  EXPECT_FALSE(SendDataSaveTool::GetSendData().has_value());
}

TEST_F(TarvoloProtocolTest, ThreeFailedPostsStopTheBatchAndTheNextBatchDelivers) {
  StartCollector();
  Register();
  devservices::Faults faults;
  faults.Status = 500;
  // Exactly three requests fail, which uses up one batch's tries. The path prefix keeps other
  // requests from consuming the count.
  faults.Count = 3;
  faults.PathPrefix = DevServices::BatchPath;
  collector->SetFaults(faults);
  QueueLogins(5);
  engine::LogCapture log;
  // The message reports five records failed after three tries. The first post counts as one of
  // them, so only retries 1 and 2 are logged and a third must not appear.
  ASSERT_TRUE(RunUntil([&] { return log.Contains("重试3次,发送5条数据失败"); }, 20.0));
  EXPECT_EQ(collector->RequestCount(DevServices::BatchPath), 3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "重试第1次"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "重试第2次"));
  EXPECT_FALSE(log.Contains("重试第3次"));
  EXPECT_EQ(collector->Database().RecordCount(), 0);
  // The records stayed queued, so the next batch is the fourth post, the first one past the
  // faults, and it delivers all five.
  ASSERT_TRUE(RunUntil([&] { return collector->Database().RecordCount() == 5; }, 20.0));
  EXPECT_EQ(collector->RequestCount(DevServices::BatchPath), 4);
  ExpectEachOnce(5);
}

TEST_F(TarvoloProtocolTest, LostRepliesBackOffAndTheCollectorStoresEachRecordOnce) {
  // A send interval of 2 s instead of 10 s gives the client more chances to post too often.
  StartCollector(0, 2.0f);
  Register();
  devservices::Faults faults;
  faults.DropAfterStore = true;  // the batch is stored, then its reply is lost
  faults.PathPrefix = DevServices::BatchPath;
  collector->SetFaults(faults);
  QueueLogins(5);
  // Three wall-clock seconds of game frames as fast as they run: hundreds of game seconds, so
  // retries paced by game time alone would post again and again.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  RunUntil([&] { return std::chrono::steady_clock::now() > end; }, 4.0, 1.0f);
  // Taken before the faults are lifted; the wait further down needs at least one post beyond this
  // number.
  const int posts = collector->RequestCount(DevServices::BatchPath);
  EXPECT_GE(posts, 1);
  // Waits of 1 s, then 2 s, then 4 s allow three posts in three seconds (one more on a slow
  // machine); paced by game time alone there are hundreds.
  EXPECT_LE(posts, 4) << "the posts back off";
  EXPECT_GT(engine::Service<TarvoloAnalysis>().BackoffRemainingSeconds(), 0.0);
  // The same batch may have been stored by several posts, yet each record must be there once.
  ExpectEachOnce(5);

  collector->SetFaults({});
  ASSERT_TRUE(RunUntil(
      [&] {
        // A higher request count alone is not enough, because the collector counts a post before
        // the client has handled the reply. An idle client with no wait left shows that the reply
        // was taken in.
        return !engine::Service<TarvoloAnalysis>().IsInSend() &&
               engine::Service<TarvoloAnalysis>().BackoffRemainingSeconds() == 0.0 &&
               collector->RequestCount(DevServices::BatchPath) > posts;
      },
      15.0));
  // Longer than the 2 s send interval, so a batch wrongly kept in the queue would have time to go
  // out again.
  RunGameSeconds(5.0f);
  ExpectEachOnce(5);
  auto left = SendDataSaveTool::GetSendData();
  EXPECT_TRUE(!left || left->empty()) << "the delivered batch is gone from the queue";
}

TEST_F(TarvoloProtocolTest, CollectorKeepsEveryRecordWithoutAnIdAndEachIdOnce) {
  CollectorDatabase database(":memory:");
  const std::string user = database.RegisterUser("device", "APP", "{}");
  const std::vector<StoredRecord> batch = {
      {user, "login", 1, R"({"a":1})", "id-1"},
      {user, "login", 1, R"({"a":1})", ""},  // an older client: no id
      {user, "login", 1, R"({"a":1})", ""},
  };
  // The first call stores three records. The second skips "id-1" and adds the two without an id,
  // so "id-1" is found once and the empty id 2 + 2 = 4 times.
  ASSERT_TRUE(database.AddRecords(user, "APP", batch));
  ASSERT_TRUE(database.AddRecords(user, "APP", batch));  // the same batch sent again
  std::multiset<std::string> ids;
  for (const StoredRecord& record : database.Records()) ids.insert(record.RecordId);
  EXPECT_EQ(ids.count("id-1"), 1u);
  EXPECT_EQ(ids.count(""), 4u) << "records without an id cannot be told apart, so all are kept";
}

TEST_F(TarvoloProtocolTest, FaultyRepliesKeepTheRecordsUntilTheCollectorAnswers) {
  struct Case {
    const char* name;
    devservices::Faults faults;
  };
  // Each case sets a single kind of fault and no count, so the fault lasts until the test clears
  // it.
  std::vector<Case> cases(3);
  cases[0] = {"HTTP 500", {}};
  cases[0].faults.Status = 500;
  cases[1] = {"garbage", {}};
  cases[1].faults.Garbage = true;
  cases[2] = {"dropped", {}};
  cases[2].faults.Drop = true;
  for (Case& c : cases) {
    // Each case runs its own SetUp and TearDown inside the body, so records and settings of one
    // round cannot satisfy the next.
    SetUp();
    StartCollector();
    Register();
    // Limits the fault to batch posts.
    c.faults.PathPrefix = DevServices::BatchPath;
    collector->SetFaults(c.faults);
    QueueLogins(7);
    engine::LogCapture log;
    ASSERT_TRUE(RunUntil([&] { return log.Contains("发送7条数据失败"); })) << c.name;
    // Several more send intervals pass with the fault still on; the records must neither arrive
    // nor be given up.
    RunGameSeconds(30.0f);
    EXPECT_EQ(collector->Database().RecordCount(), 0) << c.name;
    collector->SetFaults({});
    ASSERT_TRUE(RunUntil([&] { return collector->Database().RecordCount() == 7; }, 20.0)) << c.name;
    ExpectEachOnce(7);
    collector.reset();
    TearDown();
  }
}

TEST_F(TarvoloProtocolTest, CollectorDownKeepsRecordsOnDiskAcrossARestart) {
  // A fixed port lets the second collector listen where the first one did.
  int port = ClosedPort();
  StartCollector(port);
  Register();
  // Stopped after the registration but before the events are queued, so none of them can be
  // delivered in the first session.
  collector->Stop();
  QueueLogins(12);
  RunGameSeconds(40.0f);
  EXPECT_EQ(collector->Database().RecordCount(), 0);
  // The game ends and starts again; the collector is back on the same port.
  siege::test::FreshContext();
  // SetUp does not run again for the second context, so the test adds the network pump itself.
  engine::World::Create("NetworkPump")->AddComponent<NetworkPump>();
  StartCollector(port);
  // The new collector is told about the device directly, since this session gets no attribution
  // data from the test.
  collector->Database().RegisterUser(engine::DeviceInfo::UniqueId(), "x", "{}");
  // Asking for the service is all the test does here; the user id and the twelve records have to
  // come from what the first session saved.
  engine::Service<TarvoloAnalysis>();
  ASSERT_TRUE(RunUntil([&] { return collector->Database().RecordCount() == 12; }, 20.0));
  ExpectEachOnce(12);
}

}  // namespace
}  // namespace siege::test
