/*
 * Covers the path from a tracking call to the stored record, along with the signatures and the
 * reading of replies. TarvoloAnalysis turns a call into a JSON record in SendDataSaveTool's queue,
 * and QueuedRecords drains that queue so a test can compare fields. The settings name a port with
 * no listener, so uploads cannot succeed and the records remain for the test to read. Signatures
 * are checked with the dev services' own SignatureCheck, and replies go through a real HttpSender
 * before they are converted.
 */
#include "analytics/AnalyticsTestSupport.h"
#include "engine/core/ServiceSet.h"
#include "src/analytics/SendDataSaveTool.h"
#include "src/analytics/TarvoloAnalysis.h"
#include "src/analytics/TarvoloAnalysisTool.h"
#include "src/analytics/TimeHelper.h"
#include "tests/support/TestContext.h"
#include "tools/dev-services/SignatureCheck.h"

#include <nlohmann/json.hpp>

#include <set>

namespace siege::test {
namespace {

using nlohmann::json;

class TarvoloAnalysisTest : public AnalyticsTest {
protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    AnalyticsSettings::Override(SettingsFor("http://127.0.0.1:" + std::to_string(ClosedPort())));
  }

  // Every record queued so far, in order, as JSON.
  static std::vector<json> QueuedRecords() {
    SendDataSaveTool::Flush();
    std::vector<json> out;
    while (auto batch = SendDataSaveTool::GetSendData()) {
      for (const std::string& line : *batch) out.push_back(json::parse(line));
      // Needed to move on: an unconfirmed batch is returned again, and the loop would never end.
      // It also means that a second call of this helper sees only newer records.
      SendDataSaveTool::SendDataSuccess();
    }
    return out;
  }

  void Restart() {
    siege::test::FreshContext();
    // The fresh context replaces the world, and the pump object with it, so a pump is created
    // again.
    SetUpPump();
  }
  static void SetUpPump() {
    engine::Object* pump = engine::World::Create("NetworkPump");
    pump->AddComponent<NetworkPump>();
  }
};

TEST_F(TarvoloAnalysisTest, SignatureInsertsAppNameCharactersPickedByTheLastThreeDigits) {
  struct Case {
    std::string text, appName, deviceTime;
    // The first offset counts from the start, the other two from the end of the text as it has
    // grown so far.
    std::array<int, 3> offsets;
    std::string expected;
  };
  // With 907 and an 8-character name, 9 is cut to the last index, 7. Offsets 2, 3 and 1 then give
  // 01H23456789, 01H23456A789 and 01H23456A78H9 in turn. For "xy" with offsets of 50, H goes to
  // the end, A to the start and the second H before it: HAxyH.
  const std::vector<Case> cases = {
      // 9, 0 and 7 with an 8-character name pick indices 7, 0 and 7.
      {"0123456789", "ABCDEFGH", "1700000000907", {2, 3, 1}, "01H23456A78H9"},
      {"0123456789", "ABCDEFGH", "1700000000123", {0, 0, 0}, "B0123456789CD"},
      // Offsets beyond either end insert at the end and at the start.
      {"xy", "ABCDEFGH", "907", {50, 50, 50}, "HAxyH"},
      {"", "AB", "999", {1, 1, 1}, "BBB"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TarvoloAnalysis::InsertSignChars(c.text, c.appName, c.deviceTime, c.offsets), c.expected) << c.deviceTime;
  }
  EXPECT_EQ(TarvoloAnalysisTool::GetMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(TarvoloAnalysisTool::GetMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(TarvoloAnalysisTool::GetMD5("攻城"), "31a35beee804e183f44590a267c210d7");
}

TEST_F(TarvoloAnalysisTest, SignatureOfAFormIsWhatTheCollectorExpects) {
  TarvoloAnalysis& analysis = engine::Service<TarvoloAnalysis>();
  EXPECT_EQ(analysis.AppName(), "SIEGELINE-Android-GooglePlay");
  // The checker gets its offsets from the current settings, since both sides must insert at the
  // same places to agree.
  devservices::SignatureCheck check(AnalyticsSettings::Current().AnalyticsSignOffsets);
  // Keys sort by code unit: upper case before lower case.
  HttpSender::Form form = {
      {"b", "2"}, {"a", "1"}, {"B", "3"}, {"AppName", analysis.AppName()}, {"DeviceTime", "1700000000907"}};
  std::multimap<std::string, std::string> received(form.begin(), form.end());
  received.emplace("sign", analysis.GetSign(form));
  EXPECT_TRUE(check.CheckRegister(received));
  received.find("a")->second = "changed";
  EXPECT_FALSE(check.CheckRegister(received));

  std::string time = "1700000000042";
  std::multimap<std::string, std::string> batch = {
      {"uId", "100001"}, {"AppName", analysis.AppName()}, {"DeviceTime", time}};
  // Here the signed text is given directly: AppName, DeviceTime and uId joined without separators,
  // while the form stays empty.
  batch.emplace("sign", analysis.GetSign({}, analysis.AppName() + time + "100001", time));
  EXPECT_TRUE(check.CheckBatch(batch));
}

TEST_F(TarvoloAnalysisTest, RecordsCarryTheirInterfaceFieldsAndDeviceTime) {
  TarvoloAnalysis& a = engine::Service<TarvoloAnalysis>();
  struct Case {
    std::function<void()> send;
    json fields;
  };
  const std::vector<Case> cases = {
      {[&] { a.SendLogin(); }, {{"InterfaceName", "login"}, {"AppVersion", SIEGELINE_VERSION}}},
      {[&] { a.SendGameTime(); }, {{"InterfaceName", "game_time"}}},
      {[&] {
         // Seven values go in and five come out; there is no Value6 or Value7 in the record.
         a.SendCustomEvent("Boss", {"1", "2", "3", "4", "5", "6", "7"});
       },
       {{"InterfaceName", "custom_event"},
        {"InstallDay", 0},
        {"LoginDay", 0},
        {"GameTime", 0.0},
        {"EventName", "Boss"},
        {"Value1", "1"},
        {"Value2", "2"},
        {"Value3", "3"},
        {"Value4", "4"},
        {"Value5", "5"}}},
      {[&] {
         a.SendCustomEvent("Two", {"x", "y"});
       },
       {{"InterfaceName", "custom_event"},
        {"InstallDay", 0},
        {"LoginDay", 0},
        {"GameTime", 0.0},
        {"EventName", "Two"},
        {"Value1", "x"},
        {"Value2", "y"}}},
      {[&] { a.SendThreeLogin("fb", "a@b.c", ""); },
       {{"InterfaceName", "three_login"}, {"ThreeType", "fb"}, {"ThreeEmail", "a@b.c"}}},
      {[&] { a.SendThreeLogin("fb", "a@b.c", "555"); },
       {{"InterfaceName", "three_login"}, {"ThreeType", "fb"}, {"ThreeEmail", "a@b.c"}, {"ThreeTel", "555"}}},
      {[&] { a.SendClickAdButton("StartGame", "Video", true); },
       {{"InterfaceName", "ad_request"}, {"ButtonName", "StartGame"}, {"AdType", "Video"}, {"IsPlay", 1}}},
  };
  // Each record carries an id of 32 hex digits that no other record has.
  std::set<std::string> ids;
  // Checks the id and removes it, so the rest can be compared whole. Looking up a missing key on
  // this non-const record adds a null, which fails the is_string check instead of throwing.
  auto takeId = [&](json& record) {
    ASSERT_TRUE(record[TarvoloAnalysis::RecordIdKey].is_string()) << record.dump();
    std::string id = record[TarvoloAnalysis::RecordIdKey].get<std::string>();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    ids.insert(id);
    record.erase(TarvoloAnalysis::RecordIdKey);
  };
  // The three ad calls take the same six strings, so one loop runs them through member pointers,
  // with only the expected name changing.
  for (const auto& [call, name] :
       std::vector<std::pair<void (TarvoloAnalysis::*)(const std::string&, const std::string&, const std::string&,
                                                       const std::string&, const std::string&, const std::string&),
                             std::string>>{{&TarvoloAnalysis::SendAdComplete, "ad_over"},
                                           {&TarvoloAnalysis::SendAdClick, "ad_click"},
                                           {&TarvoloAnalysis::SendAdClose, "ad_close"}}) {
    (a.*call)("Revive", "unit-7", "Video", "2", "0.01", "3.5");
    std::vector<json> records = QueuedRecords();
    ASSERT_EQ(records.size(), 1u) << name;
    records[0].erase("DeviceTime");
    takeId(records[0]);
    EXPECT_EQ(records[0], (json{{"InterfaceName", name},
                                {"ButtonName", "Revive"},
                                {"AdPositionId", "unit-7"},
                                {"CountryCode", engine::DeviceInfo::Country()},
                                {"AdType", "Video"},
                                {"AdSource", "2"},
                                {"AdValue", "0.01"},
                                {"AdEcpm", "3.5"}}));
  }
  for (const Case& c : cases) {
    // Taken before the call as a lower bound for DeviceTime, whose exact value cannot be foretold.
    int64_t before = TimeHelper::ClientNowMillisecond();
    c.send();
    std::vector<json> records = QueuedRecords();
    ASSERT_EQ(records.size(), 1u) << c.fields.dump();
    ASSERT_TRUE(records[0]["DeviceTime"].is_number_integer());
    EXPECT_GE(records[0]["DeviceTime"].get<int64_t>(), before);
    records[0].erase("DeviceTime");
    takeId(records[0]);
    // Equality covers the whole object, so an extra key fails too: when SendThreeLogin gets an
    // empty last argument, ThreeTel must be missing.
    EXPECT_EQ(records[0], c.fields);
  }
  // The set drops repeats. Seven cases and the three ad calls make 10 records, so 10 entries mean
  // that no id came twice.
  EXPECT_EQ(ids.size(), cases.size() + 3) << "every record has an id of its own";
}

TEST_F(TarvoloAnalysisTest, SwitchedOffTrackerQueuesNothing) {
  TarvoloAnalysis& a = engine::Service<TarvoloAnalysis>();
  a.UseTracker = false;
  a.SendLogin();
  a.SendGameTime();
  a.SendCustomEvent("x", {});
  a.SendClickAdButton("s", "t", false);
  a.SendAdClick("s", "p", "t", "n", "v", "e");
  a.AddAfData(R"({"af_status":"Organic"})");
  // Six game seconds give work that runs on a timer the chance to start before the queue and
  // IsInSend are read.
  RunGameSeconds(6.0f);
  EXPECT_TRUE(QueuedRecords().empty());
  EXPECT_FALSE(a.IsInSend());
}

TEST_F(TarvoloAnalysisTest, CustomEventOnceIsSentOncePerInstallation) {
  engine::Service<TarvoloAnalysis>().SendCustomEventOnce("FirstWin", {"3"});
  engine::Service<TarvoloAnalysis>().SendCustomEventOnce("FirstWin", {"4"});
  // The name alone decides: the second call differs in its value and is still dropped.
  EXPECT_EQ(QueuedRecords().size(), 1u);
  // The restart shows that names already sent outlive the run, while the new name "Other" still
  // goes through.
  Restart();
  engine::Service<TarvoloAnalysis>().SendCustomEventOnce("FirstWin", {"5"});
  engine::Service<TarvoloAnalysis>().SendCustomEventOnce("Other", {});
  std::vector<json> records = QueuedRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["EventName"], "Other");
  EXPECT_TRUE(engine::Service<TarvoloAnalysisTool>().IsTrack("FirstWin"));
}

TEST_F(TarvoloAnalysisTest, RepliesConvertToResultCodesAndMessages) {
  struct Case {
    std::optional<ScriptedReply> reply;  // none: no network
    // The source decides the code: resultCode from a well-formed body, -3 for a body that is not
    // JSON, is an array or lacks the result fields, the status for an HTTP error, and -2 for no
    // network.
    int code;
    // True for a missing network as well, but false for a body that cannot be parsed.
    bool httpError;
    std::string message;
  };
  const std::vector<Case> cases = {
      {ScriptedReply{200, R"({"resultCode":0,"resultMessage":"ok","data":{"uId":"7"}})"}, 0, false, "ok"},
      {ScriptedReply{200, R"({"resultCode":1001,"resultMessage":"sign error"})"}, 1001, false, "sign error"},
      {ScriptedReply{200, "garbage<>"}, -3, false, "Can not parse json from garbage<>"},
      {ScriptedReply{200, "[0]"}, -3, false, "Can not parse json from [0]"},
      {ScriptedReply{200, R"({"data":{}})"}, -3, false, R"(Can not parse json from {"data":{}})"},
      {ScriptedReply{404, "x"}, 404, true, "Http Error: 404, Message: 404 Not Found"},
      {ScriptedReply{500, "x"}, 500, true, "Http Error: 500, Message: 500 Internal Server Error"},
      {std::nullopt, -2, true, "Network Error: -1, Message: No Network"},
  };
  for (const Case& c : cases) {
    // The server starts even for the case without a reply, because BaseUrl is needed; reachability
    // alone tells that case apart.
    ScriptedServer server(c.reply.value_or(ScriptedReply{}));
    engine::DeviceInfo::SetNetworkReachable(c.reply.has_value());
    // Doubles as the flag that the callback has run.
    std::optional<TarvoloHttpResponse> converted;
    HttpSender(server.BaseUrl())
        .HttpPost(
            nullptr, "/x", HttpSender::Form{},
            [&](HttpResponse& response) { converted = TarvoloAnalysis::ConvertToTarvoloHttpResponse(response, 0); }, 5);
    ASSERT_TRUE(RunUntil([&] { return converted.has_value(); })) << c.message;
    EXPECT_EQ(converted->resultCode, c.code) << c.message;
    EXPECT_EQ(converted->IsHttpError, c.httpError) << c.message;
    EXPECT_EQ(converted->errorMessage, c.message);
    EXPECT_EQ(converted->IsAnyError(), c.code != 0) << c.message;
  }
  engine::DeviceInfo::SetNetworkReachable(true);
}

}  // namespace
}  // namespace siege::test
