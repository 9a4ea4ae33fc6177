// The benchmark runner: Google Benchmark's usual console output, and with
// `--report FILE` a Markdown table of every figure against its bar, with the
// machine's core count and the same-run baselines (see BenchReport).
// `--merge FILE[,FILE...]` adds the runs of earlier JSON outputs to the report
// as one repetition (each figure is the best of its repetitions); `--notes FILE` appends a
// hand-written analysis after the table.
#include "bench/BenchReport.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Keeps every run it shows, so the report can be written after the last one.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      siege::bench::Measured measured;
      measured.Name = run.benchmark_name();
      measured.RealTime = run.GetAdjustedRealTime();
      measured.CpuTime = run.GetAdjustedCPUTime();
      measured.Unit = benchmark::GetTimeUnitString(run.time_unit);
      for (const auto& [name, counter] : run.counters) measured.Counters[name] = counter.value;
      Results.push_back(std::move(measured));
    }
  }
  std::vector<siege::bench::Measured> Results;
};

// Runs of a --benchmark_out JSON file; counters are the entries' extra numeric fields.
bool ReadRuns(const std::string& path, int repetition, std::vector<siege::bench::Measured>& out) {
  std::ifstream in(path);
  if (!in) return false;
  nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
  if (document.is_discarded() || !document.contains("benchmarks") || !document["benchmarks"].is_array()) return false;
  static const char* const Standard[] = {"real_time",        "cpu_time", "iterations",   "repetitions",
                                         "repetition_index", "threads",  "family_index", "per_family_instance_index"};
  for (const auto& entry : document["benchmarks"]) {
    if (!entry.is_object() || entry.value("run_type", "") != "iteration" || entry.contains("error_occurred")) continue;
    siege::bench::Measured run;
    run.Name = entry.value("name", "");
    run.Repetition = repetition;
    run.RealTime = entry.value("real_time", 0.0);
    run.CpuTime = entry.value("cpu_time", 0.0);
    run.Unit = entry.value("time_unit", "ns");
    for (const auto& [key, value] : entry.items()) {
      if (!value.is_number()) continue;
      bool standard = false;
      for (const char* name : Standard) standard = standard || key == name;
      if (!standard) run.Counters[key] = value.get<double>();
    }
    out.push_back(std::move(run));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string reportPath;
  std::string notesPath;
  std::vector<std::string> merges;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--report") == 0 && i + 1 < argc) {
      reportPath = argv[++i];
      continue;
    }
    if (std::strcmp(argv[i], "--notes") == 0 && i + 1 < argc) {
      notesPath = argv[++i];
      continue;
    }
    if (std::strcmp(argv[i], "--merge") == 0 && i + 1 < argc) {
      merges.emplace_back(argv[++i]);
      continue;
    }
    args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reportPath.empty()) return 0;
  // Each --merge is a repetition of its own; files joined by commas are parts of one
  // repetition (a benchmark that ran in a process of its own). This process's runs are the first.
  int repetition = 0;
  for (const std::string& group : merges) {
    ++repetition;
    size_t begin = 0;
    while (begin <= group.size()) {
      size_t end = group.find(',', begin);
      if (end == std::string::npos) end = group.size();
      const std::string path = group.substr(begin, end - begin);
      if (!ReadRuns(path, repetition, reporter.Results)) {
        std::cerr << "could not read the benchmark results in " << path << "\n";
        return 1;
      }
      begin = end + 1;
    }
  }
  if (!siege::bench::WriteReport(reporter.Results, reportPath, notesPath)) {
    std::cerr << "could not write " << reportPath << "\n";
    return 1;
  }
  std::cout << "wrote " << reportPath << "\n";
  return 0;
}
