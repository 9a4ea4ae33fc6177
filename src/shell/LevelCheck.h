// LevelCheck: plays every campaign level headless with a strong and a weak
// player bot over several seeds, prints one table row per level and enforces
// the difficulty curve. Drives `siegeline --check-levels`.
#pragma once

#include "src/shell/CampaignRules.h"
#include "src/shell/CheckerBattle.h"

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace siege {

// The presets the checker's strong and weak player bots play with; the strong one plays the bot's own
// setting (PlayerBot::StrongSetting), which the preset ladder rates beside the presets.
inline constexpr int StrongBotPreset = -1;
inline constexpr int WeakBotPreset = 1;
// A player in the first hour plays as the weak bot and has bought nothing yet.
inline constexpr int FirstHourBotPreset = WeakBotPreset;

struct LevelCheckOptions {
  int From = 0;  // 0: the whole campaign
  int To = 0;
  int Seeds = 3;
  int StrongPreset = StrongBotPreset;
  int WeakPreset = WeakBotPreset;
  std::string ReportPath;    // markdown file for the table; empty: none
  bool PresetsOnly = false;  // the opponent presets' matches without the campaign
};

// The opponent presets played against each other on a mirrored map; a preset plays the player's side
// (through the player bot) and the opponent's side against every preset, itself included.
struct PresetMatchTable {
  // PlayerWins[q][p]: share of seeds the player bot with preset q won against the opponent with preset p.
  std::vector<std::vector<double>> PlayerWins;
  // OpponentWins[q][p]: share of those seeds the opponent won (the rest ran out of time).
  std::vector<std::vector<double>> OpponentWins;
  // Per preset: share of all its games, on either side, that it won.
  std::vector<double> Score;
  // Games each preset played; the scores' standard error follows from it.
  int Games = 0;
  // Seeds each cell was played over.
  int Seeds = 0;
  // Entrants that are opponent presets; one after them is the player bot's strong setting.
  size_t Presets = 0;

  // The largest standard error of a score: a share of `Games` games.
  double StandardError() const;
};

// Gold and prices the upgrade plan works from.
struct UpgradePlanInput {
  std::vector<int> Coins;   // per level in campaign order
  std::vector<int> Prices;  // Prices[l - 1]: gold from soldier level l to l + 1
  int MaxLevel = 1;
};

class LevelCheck {
public:
  // Simulated seconds after which a battle of the strong bot counts as too long.
  static constexpr double LongestBattle = CheckerBattle::TimeLimit;
  static_assert(LongestBattle == CampaignRules::LongestBattle, "a battle is played as long as it may last");
  // Share of its level's gold reward a player earns on average beyond the plain reward (ads, tasks).
  static constexpr double ExtraGoldShare = 0.5;

  static int Run(const LevelCheckOptions& options, std::ostream& out);

  // The soldier levels a player reaches who, after every won level, buys the cheapest upgrade
  // while the gold lasts; entry i holds the levels when level i is started.
  static std::vector<std::array<int, 3>> UpgradePlan(const UpgradePlanInput& input);
  static std::string Table(const std::vector<LevelCheckRow>& rows);

  // Soldier level of both sides in the preset matches: the opponent gets the player's soldiers.
  static constexpr int ArenaPlayerLevel = 5;
  // Preset matches are played over this many times the seeds of a level: one map shows less than a campaign.
  static constexpr int PresetSeedFactor = 2;
  // Seeds per cell at least, so that the ratings' standard errors stay under 30 points.
  static constexpr int LadderSeeds = 60;
  // Games preset i won against preset j over both sides, a game that ran out of time half to each.
  static std::vector<std::vector<double>> PresetWins(const PresetMatchTable& table);
  // Fills Score from the win tables.
  static void ScorePresets(PresetMatchTable& table);
  // Broken rules of the presets: the scores rise with the preset (a positive trend, and no preset
  // more than one standard error below the one before it), and the last preset is within one
  // standard error of the best.
  static std::vector<std::string> PresetRules(const PresetMatchTable& table);
  static std::string PresetTable(const PresetMatchTable& table);
  // A run of the presets alone rewrites only their part (`section`) of an existing report, with the
  // ladder's broken rules listed there, and leaves the campaign's table and rules as the last full run
  // wrote them; none when the report has no such part.
  static std::optional<std::string> SplicePresets(const std::string& report, const std::string& section,
                                                  const std::vector<std::string>& broken);
};

}  // namespace siege
