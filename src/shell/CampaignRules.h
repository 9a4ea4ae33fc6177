// CampaignRules: the difficulty curve the level checker holds the campaign to,
// judged on its table of win rates: every level beatable by the strong bot,
// the opening levels easy and the last third hard for the weak bot with a
// smooth fall between, the first levels won by a player who buys nothing,
// and no long battles. LevelCheck plays the table; this only judges it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace siege {

struct LevelCheckRow {
  int Level = 0;
  int Index = 0;
  double StrongWinRate = 0.0;
  double WeakWinRate = 0.0;
  // The bot that buys nothing; played on the first levels only.
  std::optional<double> FirstHourWinRate;
  double MedianSeconds = 0.0;                // strong bot
  double LongestSeconds = 0.0;               // strong bot; an undecided battle counts as over the time limit
  int MedianSent = 0;                        // soldiers the strong bot sent
  std::array<int, 3> PlayerLevels{1, 1, 1};  // infantry, cavalry, pikemen when the level is reached
};

class CampaignRules {
public:
  // Share of seeds the strong bot must win on every level.
  static constexpr double StrongWins = 0.9;
  // The weak bot's mean win rate over the first levels, at least, and over the last third, at most.
  static constexpr int OpeningLevels = 10;
  static constexpr double OpeningWeakWins = 0.9;
  static constexpr double LastThirdWeakWins = 0.5;
  // Smooth: the weak bot's win rate averaged over a window of levels never climbs more than this
  // above the lowest such average before it.
  static constexpr int SmoothWindow = 10;
  static constexpr double SmoothRise = 0.1;
  // The levels a player who buys nothing must win, each in this share of seeds.
  static constexpr int FirstHourLevels = 5;
  static constexpr double FirstHourWins = 0.9;
  // Simulated seconds no strong battle may last beyond.
  static constexpr double LongestBattle = 360.0;

  // The broken rules, one line each; empty when the table passes. Rules about parts of the
  // campaign (the opening, the last third, the fall) are judged only on a whole campaign.
  static std::vector<std::string> Broken(const std::vector<LevelCheckRow>& rows, bool wholeCampaign);
  // The weak bot's win rate averaged over each window of SmoothWindow levels (one entry per
  // window start); the whole table's mean when it is shorter than a window.
  static std::vector<double> RollingWeakWins(const std::vector<LevelCheckRow>& rows);
  // Mean weak win rate of rows [from, to).
  static double MeanWeakWins(const std::vector<LevelCheckRow>& rows, size_t from, size_t to);
  // One line on the table: win rates per third, the longest battle.
  static std::string Summary(const std::vector<LevelCheckRow>& rows);

private:
  static void PerLevel(const LevelCheckRow& row, std::vector<std::string>& broken);
  static void Curve(const std::vector<LevelCheckRow>& rows, std::vector<std::string>& broken);
};

}  // namespace siege
