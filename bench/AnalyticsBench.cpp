// Analytics soak: 10,000 records queued at once, delivered to the collector on
// loopback through the real queue, batches and signatures. Reports the wall time
// and the game time it took; fails the run if any record is lost or duplicated.
#include "engine/core/AppPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/WebRequest.h"
#include "src/analytics/TarvoloAnalysis.h"
#include "src/base/TimerService.h"
#include "src/settings/AnalyticsSettings.h"
#include "src/settings/BuildSettings.h"
#include "tests/support/TestContext.h"
#include "tools/dev-services/DevServices.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <set>

namespace {

constexpr int RecordCount = 10000;
// Ten frames of 0.1 s make up one send interval of 1 s.
constexpr float FrameStep = 0.1f;
constexpr float SendInterval = 1.0f;

// Drives the timers and the web requests from the world's frame. Nothing else in this benchmark
// updates the timer service or polls the requests.
class BenchPump : public engine::Component {
public:
  void FixedUpdate(float /*dt*/) override { engine::Service<siege::TimerService>().Update(); }
  void Update(float /*dt*/) override { engine::WebRequest::PollAll(); }
};

// Runs on across the whole benchmark, so it also counts waits during registration and in the
// closing frames, which the "frames" counter leaves out.
int64_t waitedFrames = 0;

void RunFrame() {
  engine::World::Current().Frame(FrameStep, false);
  // Game time moves by a fixed step however little wall time has passed. Waiting briefly while a
  // request is open keeps the loop from spinning through game time faster than the loopback can
  // answer.
  if (engine::WebRequest::RunningCount() > 0) {
    ++waitedFrames;
    engine::WebRequest::WaitForActivity(1);
  }
}

void BM_AnalyticsSoak(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    engine::Log::SetConsole(false);
    siege::test::FreshContext();
    engine::Time::Reset();
    std::string dir = (std::filesystem::temp_directory_path() / "siegeline-analytics-bench").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::AppPaths::SetPersistentDataDir(dir);
    devservices::DevServicesOptions options;
    options.SignOffsets = {4, 6, 9};
    devservices::DevServices collector(options);
    collector.Start();
    siege::AnalyticsSettings settings;
    settings.AnalyticsBaseUrl = collector.BaseUrl() + "/RK_Operate_Data/";
    // Client and collector get the same offsets, because the collector checks the signatures the
    // client makes.
    settings.AnalyticsSignOffsets = options.SignOffsets;
    settings.AnalyticsSendInterval = SendInterval;
    siege::AnalyticsSettings::Override(settings);
    engine::World::Create("BenchPump")->AddComponent<BenchPump>();
    siege::TarvoloAnalysis& analysis = engine::Service<siege::TarvoloAnalysis>();
    // The frames up to registration run with the timing paused, so the figures cover the records
    // alone.
    analysis.AddAfData(R"({"af_status":"Organic"})");
    while (!analysis.IsRegistered()) RunFrame();
    state.ResumeTiming();

    auto start = std::chrono::steady_clock::now();
    float gameStart = engine::Time::time;
    // Each record carries its own index, "0" to "9999", so the check below can tell a repeated
    // record from a new one.
    for (int i = 0; i < RecordCount; ++i) analysis.SendCustomEvent("soak", {std::to_string(i)});
    int64_t frames = 0;
    while (collector.Database().RecordCount() < RecordCount) {
      RunFrame();
      ++frames;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The 100 frames below add 10 s of game time, ten send intervals.
    state.PauseTiming();
    // Let a duplicate that is still on its way arrive before counting.
    for (int i = 0; i < 100; ++i) RunFrame();
    std::set<std::string> values;
    int64_t stored = 0;
    for (const auto& record : collector.Database().Records()) {
      // The collector also stores records of other interfaces, which are no part of the soak.
      if (record.InterfaceName != "custom_event") continue;
      ++stored;
      values.insert(nlohmann::json::parse(record.Body)["Value1"].get<std::string>());
    }
    state.counters["delivered"] = static_cast<double>(values.size());
    state.counters["duplicates"] = static_cast<double>(stored - static_cast<int64_t>(values.size()));
    state.counters["wall_s"] = seconds;
    state.counters["game_s"] = engine::Time::time - gameStart;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["frames_waiting_on_network"] = static_cast<double>(waitedFrames);
    state.counters["rejected_signatures"] = collector.RejectedSignatures();
    // Both counts are needed: with one record lost and another stored twice, 10,000 are stored but
    // only 9,999 values differ.
    if (static_cast<int>(values.size()) != RecordCount || stored != RecordCount) {
      state.SkipWithError("records lost or duplicated");
    }
    collector.Stop();
    siege::test::FreshContext();
    siege::BuildSettings::SetPath("");
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
}

// Real time is the measure because much of the run can be spent waiting on the network, which
// costs no CPU time.
BENCHMARK(BM_AnalyticsSoak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
