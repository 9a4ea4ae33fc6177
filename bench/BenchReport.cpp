#include "bench/BenchReport.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

namespace siege::bench {
namespace {

using Lookup = std::function<std::optional<double>(const std::string& name, const std::string& counter)>;

// Asks a lookup for the CPU time instead of a counter.
constexpr const char* CpuKey = "@cpu";

enum class Baseline { None, Arithmetic, MemoryWalk };

struct Figure {
  std::string Label;
  std::string Unit;
  // Lower is better when true (a time), higher when false (a speed-up).
  bool AtMost;
  double Bar;
  Baseline Against;
  std::function<std::optional<double>(const Lookup&)> Value;
  std::string BarSource;
};

double ToMilliseconds(double value, const std::string& unit) {
  if (unit == "ns") return value / 1e6;
  if (unit == "us") return value / 1e3;
  if (unit == "s") return value * 1e3;
  return value;
}

// Time of a run in milliseconds, or one of its counters as it is.
std::function<std::optional<double>(const Lookup&)> Counter(std::string name, std::string counter) {
  return [name = std::move(name), counter = std::move(counter)](const Lookup& find) { return find(name, counter); };
}

std::function<std::optional<double>(const Lookup&)> Millis(std::string name) { return Counter(std::move(name), ""); }

// CPU time of a run in milliseconds.
std::function<std::optional<double>(const Lookup&)> CpuMillis(std::string name) {
  return Counter(std::move(name), CpuKey);
}

std::vector<Figure> Figures() {
  const std::string design = "DESIGN §11";
  const std::string house = "house budget";
  std::vector<Figure> figures = {
      {"Battle frame, 1,000 soldiers", "ns/soldier", true, 100.0, Baseline::MemoryWalk,
       Counter("BM_BattleFrame/1000", "ns_per_soldier"), design},
      {"Battle frame, 10,000 soldiers", "ns/soldier", true, 100.0, Baseline::MemoryWalk,
       Counter("BM_BattleFrame/10000", "ns_per_soldier"), design},
      {"Battle frame, 50,000 soldiers", "ns/soldier", true, 100.0, Baseline::MemoryWalk,
       Counter("BM_BattleFrame/50000", "ns_per_soldier"), design},
      {"Growth of the per-soldier cost, 1k → 50k", "×", true, 2.0, Baseline::None,
       [](const Lookup& find) -> std::optional<double> {
         auto small = find("BM_BattleFrame/1000", "ns_per_soldier");
         auto large = find("BM_BattleFrame/50000", "ns_per_soldier");
         if (!small || !large || *small <= 0.0) return std::nullopt;
         return *large / *small;
       },
       "linear (not n²)"},
      {"Stress: 40 towers, 6 sides, ~50,000 soldiers", "ns/soldier", true, 100.0, Baseline::MemoryWalk,
       Counter("BM_StressBattle", "ns_per_soldier"), design},
      {"Whole level 10002 headless, bots on every side", "× real time", false, 2000.0, Baseline::None,
       Counter("BM_WholeLevel/10002", "times_real_time"), design},
      {"Whole level 10025 headless, bots on every side", "× real time", false, 2000.0, Baseline::None,
       Counter("BM_WholeLevel/10025", "times_real_time"), design},
      {"Whole level 10050 headless, bots on every side", "× real time", false, 2000.0, Baseline::None,
       Counter("BM_WholeLevel/10050", "times_real_time"), design},
      {"Start-up to the main menu, headless", "ms", true, 100.0, Baseline::Arithmetic, Millis("BM_StartupHeadless"),
       design},
      {"Start-up to the first drawn main-menu frame (offscreen GL)", "ms", true, 250.0, Baseline::Arithmetic,
       Millis("BM_StartupWindow"), design},
      {"Battle frame, 2,000 soldiers: simulation + render submission", "ms", true, 4.0, Baseline::Arithmetic,
       Millis("BM_BattleFrameWithRender/2000"), design},
      {"Draw calls, 2,000 soldiers", "calls", true, 40.0, Baseline::None,
       Counter("BM_BattleFrameWithRender/2000", "draw_calls"), design},
      {"Draw calls, 10,000 soldiers", "calls", true, 40.0, Baseline::None,
       Counter("BM_BattleFrameWithRender/10000", "draw_calls"), design},
      {"Peak resident memory, 10,000-soldier battle", "MB", true, 150.0, Baseline::None,
       Counter("BM_PeakMemory/10000", "peak_rss_mb"), design},
      {"Save write (full save)", "ms", true, 2.0, Baseline::Arithmetic, Millis("BM_SaveWrite"), design},
      {"Save write, CPU only (without waiting for the disk flush)", "ms", true, 2.0, Baseline::Arithmetic,
       CpuMillis("BM_SaveWrite"), design},
      {"Save load (full save)", "ms", true, 2.0, Baseline::Arithmetic, Millis("BM_SaveLoad"), design},
      {"Table loading (every configuration table)", "ms", true, 50.0, Baseline::Arithmetic, Millis("BM_TableLoading"),
       house},
      {"UI layout and draw of the busiest window (Panel_Main)", "ms", true, 2.0, Baseline::Arithmetic,
       Millis("BM_UiBusiestWindow"), house},
  };
  return figures;
}

const Measured* Find(const std::vector<Measured>& runs, const std::string& name) {
  for (const Measured& run : runs) {
    // Names are given without the iteration and timing suffixes the library appends.
    if (run.Name == name || run.Name.rfind(name + "/", 0) == 0) return &run;
  }
  return nullptr;
}

std::string Number(double value) {
  if (value >= 100.0) return fmt::format("{:.0f}", value);
  if (value >= 10.0) return fmt::format("{:.1f}", value);
  return fmt::format("{:.2f}", value);
}

}  // namespace

bool WriteReport(const std::vector<Measured>& runs, const std::string& path, const std::string& notesPath) {
  Lookup find = [&](const std::string& name, const std::string& counter) -> std::optional<double> {
    const Measured* run = Find(runs, name);
    if (!run) return std::nullopt;
    if (counter.empty()) return ToMilliseconds(run->RealTime, run->Unit);
    if (counter == CpuKey) return ToMilliseconds(run->CpuTime, run->Unit);
    auto it = run->Counters.find(counter);
    if (it == run->Counters.end()) return std::nullopt;
    // Per-item times arrive in seconds.
    if (counter.rfind("ns_", 0) == 0) return it->second * 1e9;
    return it->second;
  };
  // Baselines in nanoseconds per step, so a figure divided by one reads "steps of baseline work".
  auto arithmetic = find("BM_BaselineArithmetic", "ns_per_step");
  auto walk = find("BM_BaselineMemoryWalk", "ns_per_line");

  std::ofstream out(path, std::ios::trunc);
  if (!out) return false;
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  out << "# Performance\n\n";
  out << "Written by `scripts/bench` (Release build, every suite in `bench/`). Do not edit by hand.\n\n";
  out << fmt::format("- measured: {0}\n- cores: {1}\n", stamp, std::thread::hardware_concurrency());
  if (arithmetic) out << fmt::format("- baseline A (fixed arithmetic loop): {0} ns per step\n", Number(*arithmetic));
  if (walk) out << fmt::format("- baseline M (dependent walk over 64 MiB): {0} ns per cache line\n", Number(*walk));
  out << "\nRatio is figure ÷ bar for upper bounds and bar ÷ figure for lower bounds: at most 1 passes. "
         "The baseline column gives the figure in steps of the baseline measured in the same run, which "
         "stays comparable when the machine is busy.\n\n";
  out << "| Figure | Value | Bar | Ratio | Baseline units | Result | Bar from |\n";
  out << "|---|---:|---:|---:|---:|---|---|\n";
  int failed = 0;
  for (const Figure& figure : Figures()) {
    std::optional<double> value = figure.Value(find);
    std::string bar = fmt::format("{0} {1} {2}", figure.AtMost ? "≤" : "≥", Number(figure.Bar), figure.Unit);
    if (!value) {
      out << fmt::format("| {0} | not measured | {1} | – | – | – | {2} |\n", figure.Label, bar, figure.BarSource);
      continue;
    }
    double ratio = figure.AtMost ? *value / figure.Bar : (*value > 0.0 ? figure.Bar / *value : 1e9);
    bool pass = ratio <= 1.0;
    failed += pass ? 0 : 1;
    std::string inBaseline = "–";
    double nanoseconds = figure.Unit == "ms" ? *value * 1e6 : *value;
    if (figure.Against == Baseline::Arithmetic && arithmetic && *arithmetic > 0.0) {
      inBaseline = fmt::format("{0} A", Number(nanoseconds / *arithmetic));
    } else if (figure.Against == Baseline::MemoryWalk && walk && *walk > 0.0) {
      inBaseline = fmt::format("{0} M", Number(nanoseconds / *walk));
    }
    out << fmt::format("| {0} | {1} {2} | {3} | {4} | {5} | {6} | {7} |\n", figure.Label, Number(*value), figure.Unit,
                       bar, Number(ratio), inBaseline, pass ? "pass" : "**fail**", figure.BarSource);
  }
  out << fmt::format("\n{0} of the figures above miss their bar.\n", failed);
  if (!notesPath.empty()) {
    std::ifstream notes(notesPath);
    if (!notes) return false;
    out << "\n" << notes.rdbuf();
  }
  return static_cast<bool>(out);
}

}  // namespace siege::bench
