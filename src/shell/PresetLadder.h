// PresetLadder: Bradley–Terry ratings of the opponent presets from a round
// robin, on the Elo scale (400 points: ten times the odds) with preset 0 at
// 0, and each rating's standard error. The level checker rates its preset
// matches with it; a game that ran out of time counts half to each side.
#pragma once

#include <string>
#include <vector>

namespace siege {

class PresetLadder {
public:
  // Points one preset must stand above the one below it.
  static constexpr double StepPoints = 100.0;
  // The largest standard error a rating may have for the ladder to count as measured.
  static constexpr double MaxStandardError = 30.0;

  // Wins[i][j]: games preset i won against preset j (fractional for halves); games of a preset
  // against itself tell nothing and are ignored.
  explicit PresetLadder(std::vector<std::vector<double>> wins);

  const std::vector<double>& Ratings() const { return ratings; }
  // Standard errors of the ratings against preset 0 (whose own is 0); infinite where the
  // games do not pin a rating down (no games, or never a win or never a loss).
  const std::vector<double>& StandardErrors() const { return errors; }

  // Broken rules: every rating measured to MaxStandardError and each StepPoints above the one below it.
  std::vector<std::string> BrokenRules() const;
  std::string Table() const;

private:
  void Fit();
  void Errors();

  std::vector<std::vector<double>> wins;
  std::vector<double> ratings;
  std::vector<double> errors;
};

}  // namespace siege
