#include "bench/BenchReport.h"

#include <fmt/format.h>

#include <algorithm>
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

using Source = std::function<std::optional<double>(const Lookup&)>;

struct Figure {
  std::string Label;
  std::string Unit;
  // Lower is better when true (a time), higher when false (a speed-up).
  bool AtMost;
  double Bar;
  Baseline Against;
  // Measured on the wall clock: what the bar is judged on.
  Source Value;
  // The same figure from the main thread's CPU time (none where it does not apply): on a
  // shared machine the wall clock also counts the time other work held the cores.
  Source Cpu;
  std::string BarSource;
};

double ToMilliseconds(double value, const std::string& unit) {
  if (unit == "ns") return value / 1e6;
  if (unit == "us") return value / 1e3;
  if (unit == "s") return value * 1e3;
  return value;
}

// One of a run's counters as it is.
Source Counter(std::string name, std::string counter) {
  return [name = std::move(name), counter = std::move(counter)](const Lookup& find) { return find(name, counter); };
}

// Wall time of a run in milliseconds.
Source Millis(std::string name) { return Counter(std::move(name), ""); }

// CPU time of a run in milliseconds.
Source CpuMillis(std::string name) { return Counter(std::move(name), CpuKey); }

// Nanoseconds of wall time per soldier and frame.
Source WallPerSoldier(std::string name) {
  return [name = std::move(name)](const Lookup& find) -> std::optional<double> {
    auto frame = find(name, "");
    auto soldiers = find(name, "soldiers_at_start");
    if (!frame || !soldiers || *soldiers <= 0.0) return std::nullopt;
    return *frame * 1e6 / *soldiers;
  };
}

Source Growth(Source small, Source large) {
  return [small = std::move(small), large = std::move(large)](const Lookup& find) -> std::optional<double> {
    auto a = small(find);
    auto b = large(find);
    if (!a || !b || *a <= 0.0) return std::nullopt;
    return *b / *a;
  };
}

Figure BattleFrame(std::string label, const std::string& run, double bar) {
  return {std::move(label),
          "ns/soldier",
          true,
          bar,
          Baseline::MemoryWalk,
          WallPerSoldier(run),
          Counter(run, "ns_per_soldier"),
          "quality bar"};
}

Figure WholeLevel(int level) {
  const std::string run = "BM_WholeLevel/" + std::to_string(level);
  return {fmt::format("Whole level {0} headless, bots on every side", level),
          "× real time",
          false,
          5000.0,
          Baseline::None,
          Counter(run, "times_real_time"),
          Counter(run, "cpu_times_real_time"),
          "quality bar"};
}

Figure Timed(std::string label, double bar, const std::string& run, std::string barSource = "quality bar") {
  return {std::move(label), "ms", true, bar, Baseline::Arithmetic, Millis(run), CpuMillis(run), std::move(barSource)};
}

Figure Counted(std::string label, std::string unit, double bar, const std::string& run, const std::string& counter) {
  return {std::move(label), std::move(unit), true, bar, Baseline::None, Counter(run, counter), nullptr, "quality bar"};
}

std::vector<Figure> Figures() {
  const std::string house = "house budget";
  std::vector<Figure> figures = {
      BattleFrame("Battle frame, 1,000 soldiers", "BM_BattleFrame/1000", 40.0),
      BattleFrame("Battle frame, 10,000 soldiers", "BM_BattleFrame/10000", 40.0),
      BattleFrame("Battle frame, 50,000 soldiers", "BM_BattleFrame/50000", 30.0),
      {"Growth of the per-soldier cost, 1k → 50k", "×", true, 1.5, Baseline::None,
       Growth(WallPerSoldier("BM_BattleFrame/1000"), WallPerSoldier("BM_BattleFrame/50000")),
       Growth(Counter("BM_BattleFrame/1000", "ns_per_soldier"), Counter("BM_BattleFrame/50000", "ns_per_soldier")),
       "linear (not n²)"},
      BattleFrame("Stress: 40 towers, 6 sides, ~50,000 soldiers", "BM_StressBattle/50000", 40.0),
      Timed("Stress map with 100,000 soldiers, one frame", 4.0, "BM_StressBattle/100000"),
      WholeLevel(10002),
      WholeLevel(10025),
      WholeLevel(10050),
      Timed("Start-up to the main menu, headless", 100.0, "BM_StartupHeadless"),
      Timed("Start-up to the first drawn main-menu frame (offscreen GL)", 250.0, "BM_StartupWindow"),
      Timed("Battle frame, 2,000 soldiers: simulation + render submission", 4.0, "BM_BattleFrameWithRender/2000"),
      // 60 frames a second in the window build.
      Timed("Battle frame, 10,000 soldiers: simulation + render submission", 16.7, "BM_BattleFrameWithRender/10000"),
      Counted("Draw calls, 2,000 soldiers", "calls", 40.0, "BM_BattleFrameWithRender/2000", "draw_calls"),
      Counted("Draw calls, 10,000 soldiers", "calls", 40.0, "BM_BattleFrameWithRender/10000", "draw_calls"),
      Counted("Peak resident memory, 10,000-soldier battle", "MB", 150.0, "BM_PeakMemory/10000", "peak_rss_mb"),
      Timed("Save write (full save, flushed to disk)", 2.0, "BM_SaveWrite"),
      Timed("Save load (full save)", 2.0, "BM_SaveLoad"),
      Timed("Table loading (every configuration table)", 50.0, "BM_TableLoading", house),
      Timed("UI layout and draw of the busiest window (Panel_Main)", 2.0, "BM_UiBusiestWindow", house),
      Timed("Music streaming, one frame (decode and mix, output-less device)", 0.25, "BM_MusicStreamFrame", house),
  };
  return figures;
}

std::string Number(double value) {
  if (value >= 1e5) return fmt::format("{:.3g}", value);
  if (value >= 100.0) return fmt::format("{:.0f}", value);
  if (value >= 10.0) return fmt::format("{:.1f}", value);
  return fmt::format("{:.2f}", value);
}

}  // namespace

bool WriteReport(const std::vector<Measured>& runs, const std::string& path, const std::string& notesPath) {
  std::vector<int> repetitions;
  for (const Measured& run : runs) {
    if (std::find(repetitions.begin(), repetitions.end(), run.Repetition) == repetitions.end()) {
      repetitions.push_back(run.Repetition);
    }
  }
  auto lookupIn = [&](int repetition) -> Lookup {
    return [&runs, repetition](const std::string& name, const std::string& counter) -> std::optional<double> {
      const Measured* run = nullptr;
      for (const Measured& candidate : runs) {
        if (candidate.Repetition != repetition) continue;
        if (candidate.Name == name || candidate.Name.rfind(name + "/", 0) == 0) {
          run = &candidate;
          break;
        }
      }
      if (!run) return std::nullopt;
      if (counter.empty()) return ToMilliseconds(run->RealTime, run->Unit);
      if (counter == CpuKey) return ToMilliseconds(run->CpuTime, run->Unit);
      auto it = run->Counters.find(counter);
      if (it == run->Counters.end()) return std::nullopt;
      // Per-item times arrive in seconds.
      if (counter.rfind("ns_", 0) == 0) return it->second * 1e9;
      return it->second;
    };
  };
  std::vector<Lookup> lookups;
  for (int repetition : repetitions) lookups.push_back(lookupIn(repetition));
  // The best of the repetitions: other work on the machine only ever makes a figure worse.
  auto best = [&](const Source& source, bool lowerIsBetter) -> std::optional<double> {
    std::optional<double> chosen;
    for (const Lookup& find : lookups) {
      std::optional<double> value = source(find);
      if (value && (!chosen || (lowerIsBetter ? *value < *chosen : *value > *chosen))) chosen = value;
    }
    return chosen;
  };
  Lookup find = [&](const std::string& name, const std::string& counter) -> std::optional<double> {
    return best([&](const Lookup& one) { return one(name, counter); }, true);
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
  out << fmt::format("- each figure: the best of {0} repetitions in fresh processes, pinned to one core\n",
                     repetitions.size());
  // How busy the machine was: the wall-clock figures stretch with it.
  std::ifstream loadFile("/proc/loadavg");
  double load1 = 0.0, load5 = 0.0;
  if (loadFile >> load1 >> load5)
    out << fmt::format("- load average at the end (1 min, 5 min): {0:.1f}, {1:.1f}\n", load1, load5);
  if (arithmetic) out << fmt::format("- baseline A (fixed arithmetic loop): {0} ns per step\n", Number(*arithmetic));
  if (walk) out << fmt::format("- baseline M (dependent walk over 64 MiB): {0} ns per cache line\n", Number(*walk));
  out << "\nRatio is figure ÷ bar for upper bounds and bar ÷ figure for lower bounds: at most 1 passes. "
         "The bar is judged on the wall clock; the CPU column gives the same figure from the main "
         "thread's CPU time, which on a shared machine leaves out the time other work held the cores. "
         "The baseline column gives the wall figure in steps of the baseline measured in the same run.\n\n";
  out << "| Figure | Wall | CPU | Bar | Ratio | CPU ratio | Baseline units | Result | Bar from |\n";
  out << "|---|---:|---:|---:|---:|---:|---:|---|---|\n";
  int failed = 0;
  auto ratioOf = [](const Figure& figure, double value) {
    return figure.AtMost ? value / figure.Bar : (value > 0.0 ? figure.Bar / value : 1e9);
  };
  for (const Figure& figure : Figures()) {
    std::optional<double> value = best(figure.Value, figure.AtMost);
    const std::optional<double> cpuBest = figure.Cpu ? best(figure.Cpu, figure.AtMost) : std::nullopt;
    const bool hasCpu = cpuBest.has_value();
    const double cpuValue = cpuBest.value_or(0.0);
    std::string bar = fmt::format("{0} {1} {2}", figure.AtMost ? "≤" : "≥", Number(figure.Bar), figure.Unit);
    if (!value) {
      out << fmt::format("| {0} | not measured | – | {1} | – | – | – | – | {2} |\n", figure.Label, bar,
                         figure.BarSource);
      continue;
    }
    double ratio = ratioOf(figure, *value);
    std::string cpuText = hasCpu ? fmt::format("{0} {1}", Number(cpuValue), figure.Unit) : "–";
    std::string cpuRatio = hasCpu ? Number(ratioOf(figure, cpuValue)) : "–";
    std::string result = "pass";
    if (ratio > 1.0) {
      ++failed;
      result = hasCpu && ratioOf(figure, cpuValue) <= 1.0 ? "**fail** (CPU passes)" : "**fail**";
    }
    std::string inBaseline = "–";
    double nanoseconds = figure.Unit == "ms" ? *value * 1e6 : *value;
    if (figure.Against == Baseline::Arithmetic && arithmetic && *arithmetic > 0.0) {
      inBaseline = fmt::format("{0} A", Number(nanoseconds / *arithmetic));
    } else if (figure.Against == Baseline::MemoryWalk && walk && *walk > 0.0) {
      inBaseline = fmt::format("{0} M", Number(nanoseconds / *walk));
    }
    out << fmt::format("| {0} | {1} {2} | {3} | {4} | {5} | {6} | {7} | {8} | {9} |\n", figure.Label, Number(*value),
                       figure.Unit, cpuText, bar, Number(ratio), cpuRatio, inBaseline, result, figure.BarSource);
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
