// BenchReport: turns the runs of one benchmark session into
// docs/performance.md: each figure beside its bar (ratio, pass or fail) and
// in units of a baseline measured in the same run, so the table still reads
// on a loaded machine. The bars live in the table of BenchReport.cpp.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace siege::bench {

struct Measured {
  std::string Name;
  // Real and CPU time per iteration in `Unit`.
  double RealTime = 0.0;
  double CpuTime = 0.0;
  std::string Unit;
  // As the library hands them over: per-item times ("ns_…" counters) in seconds.
  std::map<std::string, double> Counters;
  // Which repetition (fresh process) measured it; each figure is the best over repetitions.
  int Repetition = 0;
};

// False when the file could not be written. Figures whose runs are missing are listed as not
// measured. The text of `notesPath` (hand-written analysis), when given, follows the table.
bool WriteReport(const std::vector<Measured>& runs, const std::string& path, const std::string& notesPath = {});

}  // namespace siege::bench
