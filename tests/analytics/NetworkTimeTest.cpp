/*
 * Checks the clock that TimeHelper builds from a network reply. GetWebTime asks one of two sources
 * for seconds since the epoch; a usable answer sets an offset against the device clock and fixes
 * the current day, while a failure leads to another try two game seconds later at the other
 * source. An answer is kept for the rest of the run, so a test that needs a second one has to set
 * the fixture up again. Settings are overridden before the first fetch, because they carry the
 * source addresses.
 */
#include "analytics/AnalyticsTestSupport.h"
#include "src/analytics/TimeHelper.h"
#include "tools/dev-services/DevServices.h"

#include <chrono>

namespace siege::test {
namespace {

int64_t DeviceSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

class NetworkTimeTest : public AnalyticsTest {
protected:
  // Both sources on one scripted server, told apart by path.
  void PointAt(ScriptedServer& server) { AnalyticsSettings::Override(SettingsFor(server.BaseUrl())); }
};

TEST_F(NetworkTimeTest, AnswerShiftsTheClockAndFreezesTheDay) {
  devservices::DevServicesOptions options;
  options.TimeOffsetSeconds = 300;
  devservices::DevServices services(options);
  services.Start();
  AnalyticsSettings::Override(SettingsFor(services.BaseUrl()));
  int firstGets = 0;
  engine::Delegate<void()> onFirst([&] { ++firstGets; });
  TimeHelper::FirstGetWebTime() += onFirst;
  engine::LogCapture log;

  TimeHelper::GetWebTime();
  TimeHelper::GetWebTime();  // in flight: ignored
  ASSERT_TRUE(RunUntil([] { return TimeHelper::IsGetWebTime(); }));
  EXPECT_EQ(firstGets, 1);
  // The tolerance of 2 absorbs the cut to whole seconds and the time the request itself takes.
  EXPECT_NEAR(TimeHelper::WebTimeOffset(), 300, 2);
  EXPECT_NEAR(TimeHelper::ClientNowSeconds() - DeviceSeconds(), 300, 2);
  EXPECT_NEAR(TimeHelper::ClientNowMillisecond() / 1000 - DeviceSeconds(), 300, 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "获取网络时间完成 "));
  // A known time is never fetched again in this run.
  int before = services.RequestCount(devservices::DevServices::PublicTimePath) +
               services.RequestCount(devservices::DevServices::TimePath);
  TimeHelper::GetWebTime();
  // Three seconds is more than the two-second retry interval, so a retry left running would show
  // up in the counts.
  RunGameSeconds(3.0f);
  EXPECT_EQ(services.RequestCount(devservices::DevServices::PublicTimePath) +
                services.RequestCount(devservices::DevServices::TimePath),
            before);
  EXPECT_EQ(firstGets, 1);
}

TEST_F(NetworkTimeTest, FractionalReplyUsesWholeSecondsShiftedByTheTimeZone) {
  // 2036-03-01 05:00:00.999 UTC is still 29 February at UTC-8.
  struct Case {
    std::string body;
    int day;
    // Midnight at UTC-8 in epoch seconds: 2087856000 is 29 February 00:00 UTC, and 28800 moves it
    // by eight hours. 2087960400 lies before the next such midnight, 2087971200, so it is still
    // the 29th; 2087989200 lies after it.
    int todayTime;
  };
  const std::vector<Case> cases = {
      {"2087960400.999", 20360229, 2087856000 + 28800},
      {"2087960400", 20360229, 2087856000 + 28800},
      {"2087989200.5\n", 20360301, 2087942400 + 28800},
  };
  for (const Case& c : cases) {
    // A known time is not fetched again, so each reply needs a helper that has had no answer yet.
    SetUp();
    ScriptedServer server({200, c.body, 0});
    PointAt(server);
    TimeHelper::GetWebTime();
    ASSERT_TRUE(RunUntil([] { return TimeHelper::IsGetWebTime(); })) << c.body;
    EXPECT_EQ(TimeHelper::ClintNow(), c.day) << c.body;
    EXPECT_EQ(TimeHelper::TodayTime(), c.todayTime) << c.body;
    EXPECT_EQ(TimeHelper::TomorrowTime(), c.todayTime + TimeHelper::OneDayMax) << c.body;
    int64_t seconds = std::stoll(c.body.substr(0, c.body.find('.')));
    EXPECT_NEAR(TimeHelper::WebTimeOffset(), seconds - DeviceSeconds(), 2) << c.body;
    EXPECT_NEAR(TimeHelper::TomorrowSeconds(), TimeHelper::TomorrowTime() - TimeHelper::ClientNowSeconds(), 2);
    TearDown();
  }
}

TEST_F(NetworkTimeTest, BeforeAnyAnswerTheDayFollowsTheDeviceUtcDate) {
  std::chrono::year_month_day today(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
  // The day is packed as digits: 2036, 2 and 29 give 20360000 + 200 + 29 = 20360229. Before an
  // answer it is the UTC date, without the eight-hour shift used above.
  int expected = static_cast<int>(today.year()) * 10000 + static_cast<int>(static_cast<unsigned>(today.month())) * 100 +
                 static_cast<int>(static_cast<unsigned>(today.day()));
  EXPECT_FALSE(TimeHelper::IsGetWebTime());
  EXPECT_EQ(TimeHelper::ClintNow(), expected);
  EXPECT_NEAR(TimeHelper::ClientNowSeconds(), DeviceSeconds(), 1);
}

TEST_F(NetworkTimeTest, FailuresRetryEveryTwoSecondsAlternatingSourcesUntilOneAnswers) {
  // The reply given here answers once the queue is empty: three queued replies fail, so the fourth
  // attempt succeeds.
  ScriptedServer server({200, "2087960400.5", 0});
  server.Queue({200, "not a time", 0});
  server.Queue({500, "down", 0});
  server.Queue({200, "12ab.3", 0});
  PointAt(server);
  engine::LogCapture log;
  std::string first = TimeHelper::NextWebTimeUrl();

  TimeHelper::GetWebTime();
  ASSERT_TRUE(RunUntil([&] { return server.SeenCount() == 1 && engine::WebRequest::RunningCount() == 0; }));
  RunFrames(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "时间格式错误"));
  // Nothing is asked again before two seconds of game time have passed.
  RunGameSeconds(1.5f);
  EXPECT_EQ(server.SeenCount(), 1u);
  ASSERT_TRUE(RunUntil([] { return TimeHelper::IsGetWebTime(); }));

  std::vector<SeenRequest> seen = server.Seen();
  ASSERT_EQ(seen.size(), 4u);
  std::string firstPath = first.substr(first.find('/', std::string("http://").size()));
  for (size_t i = 0; i < seen.size(); ++i) {
    bool onFirst = seen[i].Path == firstPath;
    EXPECT_EQ(onFirst, i % 2 == 0) << "attempt " << i << " asked " << seen[i].Path;
  }
  // Three attempts fail, yet only two Error lines are expected; the first of them is the format
  // error for "not a time".
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_EQ(TimeHelper::ClintNow(), 20360229);
}

TEST_F(NetworkTimeTest, NoServerMeansRetriesUntilItComesUp) {
  int port = ClosedPort();
  AnalyticsSettings::Override(SettingsFor("http://127.0.0.1:" + std::to_string(port)));
  TimeHelper::GetWebTime();
  RunGameSeconds(5.0f);
  EXPECT_FALSE(TimeHelper::IsGetWebTime());

  devservices::DevServicesOptions options;
  // Taking the port that refused earlier lets the pending retry find the server without new
  // settings.
  options.Port = port;
  devservices::DevServices services(options);
  services.Start();
  ASSERT_TRUE(RunUntil([] { return TimeHelper::IsGetWebTime(); }));
  EXPECT_NEAR(TimeHelper::ClientNowSeconds(), DeviceSeconds(), 2);
}

TEST_F(NetworkTimeTest, WithoutNetworkTheFetchRepeatsEveryTwoSeconds) {
  ScriptedServer server({200, "2087960400", 0});
  PointAt(server);
  engine::DeviceInfo::SetNetworkReachable(false);
  TimeHelper::GetWebTime();
  // 4.5 seconds cover two retry intervals, and still no request may reach the server. After the
  // network returns, the retry alone has to fetch the time; GetWebTime is not called again.
  RunGameSeconds(4.5f);
  EXPECT_FALSE(TimeHelper::IsGetWebTime());
  EXPECT_EQ(server.SeenCount(), 0u);
  engine::DeviceInfo::SetNetworkReachable(true);
  ASSERT_TRUE(RunUntil([] { return TimeHelper::IsGetWebTime(); }));
  EXPECT_EQ(TimeHelper::ClintNow(), 20360229);
}

}  // namespace
}  // namespace siege::test
