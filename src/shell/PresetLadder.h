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
  // against itself tell nothing and are ignored. Entrants from `presets` on are the player bot's own
  // setting, which must play at least as well as the best preset rather than rise a step (0: all are presets).
  explicit PresetLadder(std::vector<std::vector<double>> wins, size_t presets = 0);

  const std::vector<double>& Ratings() const { return ratings; }
  // Standard errors of the ratings against preset 0 (whose own is 0); infinite where the
  // games do not pin a rating down (no games, or never a win or never a loss).
  const std::vector<double>& StandardErrors() const { return errors; }

  // Broken rules: every rating measured to MaxStandardError, each preset StepPoints above the one below
  // it, and the bot's setting no lower than the best preset by more than its standard error.
  std::vector<std::string> BrokenRules() const;
  std::string Table() const;

private:
  void Fit();
  void Errors();
  std::string Name(size_t entrant) const;

  std::vector<std::vector<double>> wins;
  std::vector<double> ratings;
  std::vector<double> errors;
  size_t presets;
};

}  // namespace siege
