#include "analytics/AnalyticsTestSupport.h"
#include "engine/core/ServiceSet.h"
#include "engine/services/AttributionService.h"
#include "engine/services/CrashReporter.h"
#include "engine/services/ServiceEventLog.h"
#include "src/analytics/TarvoloAnalysis.h"
#include "src/analytics/TrackCustom.h"
#include "src/analytics/TrackEvent.h"
#include "tests/support/TestContext.h"

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

namespace siege::test {
namespace {

using nlohmann::json;

class TrackEventTest : public AnalyticsTest {
protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    // Nothing listens on this port, so the analytics client has no server to reach in these tests.
    // The override comes after the base SetUp so that it is the one in force.
    AnalyticsSettings settings = SettingsFor("http://127.0.0.1:" + std::to_string(ClosedPort()));
    settings.UseCrashReporter = false;
    AnalyticsSettings::Override(settings);
  }

  // The calls a service stand-in recorded, without their time.
  static std::vector<json> Calls(const std::string& service) {
    std::vector<json> out;
    std::ifstream in(engine::ServiceEventLog::PathOf(service));
    for (std::string line; std::getline(in, line);) {
      json call = json::parse(line);
      // The time differs on each run and the service is the same throughout a file; without them
      // whole objects can be compared.
      call.erase("time");
      call.erase("service");
      // Start-up calls are dropped, which keeps the list to the events a test sent itself.
      if (call["call"] != "init" && call["call"] != "install" && call["call"] != "conversion_data") {
        out.push_back(call);
      }
    }
    return out;
  }
};

TEST_F(TrackEventTest, EachCallReachesItsServicesOnlyAfterInit) {
  // Before Init a plain event is dropped, while one with a map already reaches analytics, hence
  // the count of 1 below.
  TrackEvent::Event("Early");
  TrackEvent::Event("EarlyMap", std::map<std::string, std::string>{{"k", "v"}});
  EXPECT_EQ(Calls("analytics").size(), 1u);
  TrackEvent::Init();
  TrackEvent::Event("OpenUpgrades");
  TrackEvent::Event("Guide", "2");
  TrackEvent::Event("UpGrade", "kind", "Cavalry");
  TrackEvent::FinishLevel("10003");
  // One ad call becomes three events: one for the place, one for the ad type with its action, and
  // one for the action alone.
  TrackCustom::AdShowTrack(TrackAdsType::Video, "Revive", 2);

  EXPECT_EQ(Calls("analytics"),
            (std::vector<json>{{{"call", "event"}, {"name", "EarlyMap"}, {"data", {{"k", "v"}}}},
                               {{"call", "event"}, {"name", "OpenUpgrades"}, {"label", "0"}},
                               {{"call", "event"}, {"name", "Guide"}, {"label", "2 @ 0"}},
                               {{"call", "event"}, {"name", "UpGrade"}, {"data", {{"kind", "Cavalry"}}}},
                               {{"call", "level_finish"}, {"level", "10003"}},
                               {{"call", "event"}, {"name", "AD_Revive"}, {"label", "0"}},
                               {{"call", "event"}, {"name", "AD_Video_Show"}, {"label", "0"}},
                               {{"call", "event"}, {"name", "AD_Show"}, {"label", "0"}}}));
  std::vector<json> attribution = Calls("attribution");
  // The seven are the calls made after Init: three events, the finished level and three from the
  // ad. EarlyMap is absent here, so Guide has index 1 and the level index 3.
  ASSERT_EQ(attribution.size(), 7u);
  EXPECT_EQ(attribution[1], (json{{"call", "event"}, {"name", "Guide"}, {"values", {{"type", "2"}}}}));
  EXPECT_EQ(attribution[3], (json{{"call", "event"}, {"name", "level_achieved"}, {"values", {{"level", "10003"}}}}));
  std::vector<json> social = Calls("social");
  ASSERT_EQ(social.size(), 6u);
  // The same label "2" travels as "type" to attribution and as "description" to social.
  EXPECT_EQ(social[1], (json{{"call", "app_event"}, {"name", "Guide"}, {"parameters", {{"description", "2"}}}}));
}

TEST_F(TrackEventTest, AttributionDataStartsRegistrationAndTheInstallIsRecordedOnce) {
  TrackEvent::Init();
  // The conversion data is there only after some frames have run, not straight after Init.
  RunFrames(2);
  json data = json::parse(engine::Service<TarvoloAnalysis>().AfData());
  EXPECT_EQ(data["af_status"], "Organic");
  EXPECT_EQ(data["is_first_launch"], true);
  EXPECT_TRUE(engine::Service<TarvoloAnalysis>().IsInSend());

  // A second session over the same saved data: the launch is no longer the first, and no further
  // install may be logged.
  siege::test::FreshContext();
  TrackEvent::Init();
  RunFrames(2);
  EXPECT_EQ(json::parse(engine::Service<TarvoloAnalysis>().AfData())["is_first_launch"], false);
  int installs = 0;
  std::ifstream in(engine::ServiceEventLog::PathOf("attribution"));
  // Reads the raw log because Calls filters out "install". The comparison adds 1 or 0 per line,
  // over both sessions.
  for (std::string line; std::getline(in, line);) installs += json::parse(line)["call"] == "install";
  EXPECT_EQ(installs, 1);
}

using CrashReporterTest = AnalyticsTest;

TEST_F(CrashReporterTest, FatalSignalsAndTerminateWriteAReportWithABacktrace) {
  struct Case {
    const char* name;
    void (*crash)();
    int signal;
    const char* detail;
  };
  // The last two cases both end in std::terminate, which aborts, so they share SIGABRT and differ
  // only in the detail text.
  const std::vector<Case> cases = {
      {"segv", [] { std::raise(SIGSEGV); }, SIGSEGV, "detail: signal 11"},
      {"terminate", [] { std::terminate(); }, SIGABRT, "std::terminate without an active exception"},
      {"uncaught", [] { throw std::runtime_error("boom"); }, SIGABRT, "uncaught exception: boom"},
  };
  for (const Case& c : cases) {
    std::string folder = engine::CrashReporter::FolderPath();
    // Clears reports of the case before, so that exactly one file can be expected.
    std::filesystem::remove_all(folder);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Called only in the child, so the parent's signal handling stays as it was.
      engine::CrashReporter::Init("", false, true);
      // Crashing on a second thread shows that the reporter also works away from the main thread.
      // It also lets the exception leave a thread function, which calls std::terminate, instead of
      // reaching the test framework.
      std::thread(c.crash).join();
      // Reached only if the crash did not end the process; the parent then sees a normal exit and
      // fails. _exit skips the exit handlers inherited from the parent.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // After writing its report the child must still die of the signal rather than exit normally.
    ASSERT_TRUE(WIFSIGNALED(status)) << c.name;
    EXPECT_EQ(WTERMSIG(status), c.signal) << c.name;
    std::vector<std::filesystem::path> reports;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) reports.push_back(entry.path());
    ASSERT_EQ(reports.size(), 1u) << c.name;
    std::ifstream in(reports[0]);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(c.detail), std::string::npos) << text;
    EXPECT_NE(text.find("backtrace:\n"), std::string::npos) << text;
    // Requires more than six lines, so a report that breaks off after a few does not pass.
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 6) << text;
  }
}

}  // namespace
}  // namespace siege::test
