/*
 * Plays campaign levels headless with a strong and a weak bot and turns the results into a table,
 * a list of broken rules and an exit code. Run starts the game, works out from simulated purchases
 * which soldier levels the player has at each level, and plays the seeds. Without a level range it
 * also lets the opponent presets and the bot meet on generated maps, and the win table from that
 * feeds both the findings and the rated ladder. Soldier levels live in the shared player data, so
 * they must be set before each group of battles.
 */
#include "src/shell/LevelCheck.h"

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/platform/FileSystem.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/GameConfigService.h"
#include "src/battle/LevelServices.h"
#include "src/battle/PlayerAIServices.h"
#include "src/battle/PlayerBot.h"
#include "src/battle/ReplayRecorder.h"
#include "src/battle/RoleServices.h"
#include "src/config/ConfigService.h"
#include "src/config/LevelInfoConfig.h"
#include "src/config/PlayerRolePropertyConfig.h"
#include "src/levels/LevelCampaign.h"
#include "src/levels/LevelCompiler.h"
#include "src/levels/LevelSource.h"
#include "src/player/PlayerDataServices.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/CheckerBattle.h"
#include "src/shell/GameController.h"
#include "src/shell/PresetLadder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <random>

namespace siege {
namespace {

// This order gives the three-number level arrays their meaning: index 0 is infantry, 1 cavalry and
// 2 pikemen, in the upgrade plan as in the printed columns.
constexpr std::array<RoleType, 3> Kinds = {RoleType::Infantry, RoleType::Cavalry, RoleType::Pikeman};

// A map that is the same seen from either side (turned half a turn about its middle): each side starts
// with one tower between two neutral towers of its own half and a shared middle tower. The seed varies
// the numbers, soldier kinds and tower kinds pair by pair, so that the presets meet on many maps rather
// than replay one.
std::string ArenaSource(int seed) {
  // Unsigned arithmetic wraps by definition, so any seed is valid. The generator's numbers are
  // fixed by the standard, but the distribution's are not, so another standard library may build
  // other maps from the same seed.
  std::mt19937 draw(static_cast<uint32_t>(seed) * 2654435761u + 12345u);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(draw); };
  constexpr std::array<const char*, 3> SoldierKinds = {"Infantry", "Cavalry", "Pikeman"};
  constexpr std::array<const char*, 3> TowerKinds = {"Normal", "Attack", "Defence"};
  // A tower kind: one in four is special, attack or defence alike.
  auto towerKind = [&] {
    const bool special = pick(0, 3) == 3;
    // Picked even when the tower turns out normal, so a tower kind takes two picks whatever the
    // outcome.
    const int which = pick(1, 2);
    return TowerKinds[special ? which : 0];
  };
  // Drawn one by one: the order of arguments in a call is not fixed.
  const int start = pick(20, 40);
  const char* own = SoldierKinds[pick(0, 2)];
  const char* middleKind = SoldierKinds[pick(0, 2)];
  const char* middleType = towerKind();
  const int middleNumber = pick(10, 35);
  // Towers 1 and 2 share one soldier kind and one start number, and the ground rows read the same
  // after half a turn, so neither side gets an advantage from the map.
  std::string text = fmt::format(
      "level 19001\nindex 1\ncoins 0\nlost-tips 0 1\nupgrades 0 0\nground\n....2....\n.6.....5.\n.........\n"
      "....7....\n.........\n.4.....3.\n....1....\nend\n"
      "tower 1 id=1 side=One kind={0} start={1}\ntower 2 id=2 side=Two kind={0} start={1}\n"
      "tower 7 id=7 side=Zero kind={2} type={3} start={4}\n",
      own, start, middleKind, middleType, middleNumber);
  // 3 faces 6 and 4 faces 5 across the middle.
  for (const auto& [near, far] : {std::pair{3, 6}, std::pair{4, 5}}) {
    // Kind, type and number are picked once per pair, outside the inner loop; picking them per
    // tower would break the symmetry.
    const char* kind = SoldierKinds[pick(0, 2)];
    const char* type = towerKind();
    const int number = pick(4, 20);
    for (int id : {near, far}) {
      text += fmt::format("tower {0} id={0} side=Zero kind={1} type={2} start={3}\n", id, kind, type, number);
    }
  }
  // PlayPresets replaces the preset named here before each pairing, so one compiled map serves all
  // opponents.
  return text + "opponent Two preset=0 strength=1\n";
}

std::string BotName(int preset) {
  return preset == PlayerBot::StrongSetting ? "its own strong setting" : "preset " + std::to_string(preset);
}

// Sorts its own copy, so the caller's order survives. With an even count it returns the upper of
// the two middle values: 10, 20, 30, 40 gives 30. An empty list gives zero for numbers.
template <typename T>
T Median(std::vector<T> values) {
  if (values.empty()) return T{};
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void SetPlayerLevels(const std::array<int, 3>& levels) {
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  // AddRoleLevel takes a change, not a target, so the current level is subtracted first. Going
  // from level 5 back to 1 passes -4, which the buys-nothing battles rely on.
  for (size_t i = 0; i < Kinds.size(); ++i) data.AddRoleLevel(Kinds[i], levels[i] - data.GetRoleLevel(Kinds[i]));
}

// The first comment line of a level's source says what the level teaches.
std::string Teaches(int level) {
  std::ifstream in(std::filesystem::path(engine::AppPaths::AssetsDir()) / "levels" /
                   (std::to_string(level) + LevelCampaign::SourceExtension));
  std::string line;
  // Searching backwards from position 0 tests only the start of the line. A missing file, an empty
  // one or a first line without "# " gives an empty text instead of an error.
  if (!std::getline(in, line) || line.rfind("# ", 0) != 0) return "";
  return line.substr(2);
}

// The shots scripts/level-screens left next to the report, one section each.
std::string Screenshots(const std::vector<LevelCheckRow>& rows, const std::string& reportPath) {
  std::filesystem::path folder = std::filesystem::path(reportPath).parent_path() / "levels";
  std::string text;
  for (const LevelCheckRow& row : rows) {
    std::string name = std::to_string(row.Level) + ".png";
    std::error_code error;
    // The overload with an error code does not throw, so a folder that cannot be read counts as
    // having no shot and the level is skipped.
    if (!std::filesystem::exists(folder / name, error)) continue;
    // The heading is added with the first picture found, so a report without pictures has no empty
    // section.
    if (text.empty()) {
      text =
          "## Screenshots\n\nTaken offscreen while the player bot plays; regenerate them with `scripts/level-screens` "
          "before the report.\n\n";
    }
    text += fmt::format("- Level {0} ({1}): {2}\n\n  ![Level {0}](levels/{3})\n\n", row.Index, row.Level,
                        Teaches(row.Level), name);
  }
  return text;
}

PresetMatchTable PlayPresets(int seeds, int rowLevel, PlayerBot& bot) {
  std::vector<LevelConfig> arenas;
  for (int seed = 1; seed <= seeds; ++seed) {
    // Each seed's map is compiled once and reused for all pairings, so the entrants are compared
    // on the same set of maps.
    arenas.push_back(LevelCompiler::Compile(LevelSource::Parse(ArenaSource(seed), "preset arena")));
  }
  const GameAILevelConfig& config = *engine::Service<GameConfigService>().GameAILevelConfig;
  const size_t presets = config.PlayerAiDatas.size();
  // The bot's strong setting enters last, on both sides like the presets.
  const size_t entrants = presets + 1;
  PresetMatchTable table;
  table.PlayerWins.assign(entrants, std::vector<double>(entrants, 0.0));
  table.OpponentWins = table.PlayerWins;
  // Replaces whatever levels the campaign battles left behind, so that the scores compare settings
  // and not upgrades.
  SetPlayerLevels({LevelCheck::ArenaPlayerLevel, LevelCheck::ArenaPlayerLevel, LevelCheck::ArenaPlayerLevel});
  for (size_t q = 0; q < entrants; ++q) {
    for (size_t p = 0; p < entrants; ++p) {
      for (int seed = 1; seed <= seeds; ++seed) {
        LevelConfig& arena = arenas[static_cast<size_t>(seed - 1)];
        PlayerAIData& opponent = arena.PlayerAis.front();
        // An index below presets selects a numbered preset through AILevel. The last index, equal
        // to presets, is the bot's strong setting, which has no number and is passed as custom
        // data.
        opponent.AiDataType = p < presets ? AiDataType::Inside : AiDataType::Custom;
        opponent.AILevel = p < presets ? static_cast<int>(p) : 0;
        opponent.AiData = config.PlayerBotAiData;
        const int player = q < presets ? static_cast<int>(q) : PlayerBot::StrongSetting;
        // Gives each game its own base: row 2, column 3, seed 4 is 7020304. The bases stay
        // distinct up to 100 seeds and 100 entrants; beyond that neighbouring pairings would share
        // some.
        uint64_t base = 7000000u + q * 10000u + p * 100u + static_cast<uint64_t>(seed);
        CheckerBattleResult result = CheckerBattle::Play(rowLevel, player, base, bot, &arena);
        // Adding 1/seeds per win makes the sum a rate: 3 wins over 4 seeds give 0.75. A game that
        // ran out of time adds to neither table, so the two rates of a cell can sum to less than
        // 1.
        table.PlayerWins[q][p] += result.Won ? 1.0 / seeds : 0.0;
        table.OpponentWins[q][p] += result.Decided && !result.Won ? 1.0 / seeds : 0.0;
      }
    }
  }
  LevelCheck::ScorePresets(table);
  // An entrant plays a full row as the player and a full column as the opponent, its own mirror
  // match counted in both. With 6 entrants and 10 seeds that is 120 games each.
  table.Games = static_cast<int>(2 * entrants) * seeds;
  table.Seeds = seeds;
  table.Presets = presets;
  return table;
}

std::string PresetSection(const PresetMatchTable& presets, const std::string& ladder);

std::string Report(const std::vector<LevelCheckRow>& rows, const std::vector<std::string>& broken,
                   const LevelCheckOptions& options, const PresetMatchTable& presets, const std::string& ladder) {
  std::string text =
      "# Campaign levels\n\n"
      "Every level is played headless by a strong player bot (" +
      BotName(options.StrongPreset) + ") and a weak one (" + BotName(options.WeakPreset) + ") over " +
      std::to_string(options.Seeds) +
      " seeds, with the soldier levels of a player who buys the cheapest upgrade after every win.\n"
      "Regenerate this file (from a release build) with:\n\n"
      "    rm -rf build/level-check && build/release/siegeline --check-levels --seeds " +
      std::to_string(options.Seeds) +
      " --report docs/levels.md --data-dir build/level-check\n\n"
      "The checker plays as a new player, so its data folder starts empty. Screenshots come from "
      "`scripts/level-screens`.\n\n" +
      fmt::format(
          "Rules (the check fails on a breach): the strong bot wins every level in at least {0:.0f}% of seeds; the "
          "weak bot wins at least {1:.0f}% of the first {2} levels and at most {3:.0f}% of the last third, falling "
          "smoothly (its win rate averaged over any {4} levels in a row never climbs more than {5:.0f} points above "
          "the lowest such average before it); a player who buys nothing (the weak bot at soldier level 1) wins each "
          "of the first {6} levels in at least {7:.0f}% of seeds; no strong battle lasts over {8:.0f} simulated "
          "seconds.\n\n",
          CampaignRules::StrongWins * 100, CampaignRules::OpeningWeakWins * 100, CampaignRules::OpeningLevels,
          CampaignRules::LastThirdWeakWins * 100, CampaignRules::SmoothWindow, CampaignRules::SmoothRise * 100,
          CampaignRules::FirstHourLevels, CampaignRules::FirstHourWins * 100, LevelCheck::LongestBattle) +
      "Summary: " + CampaignRules::Summary(rows) + ".\n\n" +
      "Level sources live in `data/levels/` (format: `docs/levels/format.md`); `siegeline --build-levels` "
      "compiles them.\n\n" +
      LevelCheck::Table(rows) + "\n";
  // The scores are empty when only a range of levels was checked, and the presets' part is then
  // left out.
  if (!presets.Score.empty()) text += PresetSection(presets, ladder);
  text += Screenshots(rows, options.ReportPath);
  // SplicePresets looks for the openings of both these lines to find where the presets' part ends,
  // so their wording must change together with the search there.
  text += broken.empty() ? "All rules hold.\n" : "Broken rules:\n\n";
  for (const std::string& line : broken) text += "- " + line + "\n";
  return text;
}

// The report's part on the presets, from its heading to the next one.
std::string PresetSection(const PresetMatchTable& presets, const std::string& ladder) {
  std::string text;
  {
    // The text must open with exactly the heading that SplicePresets searches for, or a later
    // presets-only run cannot find this part to replace.
    text += fmt::format(
        "## Opponent presets\n\n"
        "Every preset, and the player bot's own strong setting (bot), plays every other on mirrored maps that "
        "vary with the seed, once as the player bot (rows) and once as the opponent (columns), over {0} seeds, "
        "with soldiers of equal strength (the opponent gets the player's soldiers of level {1}). A cell is the "
        "player's wins / the opponent's wins; the rest ran out of time ({2:.0f} s). The score is the share of "
        "all its games an entrant won (standard error {3:.0f}%); where the presets' scores do not rise, the "
        "findings below say so. These score findings do not fail the check; the rated ladder below does.\n\n",
        presets.Seeds, LevelCheck::ArenaPlayerLevel, LevelCheck::LongestBattle, presets.StandardError() * 100);
    text += LevelCheck::PresetTable(presets) + "\n";
    text += fmt::format(
        "### Rated ladder\n\n"
        "Bradley-Terry ratings of the same games on the Elo scale (400 points are ten times the odds), preset 0 "
        "at 0; a game that ran out of time counts half to each side. Each preset must stand {0:.0f} points above "
        "the one below it, the player bot no lower than the best preset by more than its standard error, and "
        "every rating measured to a standard error of at most {1:.0f} points; the check fails otherwise.\n\n",
        PresetLadder::StepPoints, PresetLadder::MaxStandardError);
    text += ladder + "\n";
    for (const std::string& note : LevelCheck::PresetRules(presets)) text += "- Finding: " + note + "\n";
    text += "\n";
  }
  return text;
}

}  // namespace

// Swaps the presets' part of an existing report for a new one and keeps the text on both sides.
// The result is empty when the heading is absent or no end marker follows it, so the caller can
// leave the file alone.
std::optional<std::string> LevelCheck::SplicePresets(const std::string& report, const std::string& section,
                                                     const std::vector<std::string>& broken) {
  const std::string heading = "## Opponent presets\n";
  const size_t from = report.find(heading);
  if (from == std::string::npos) return std::nullopt;
  // The trailing space in the pattern matters: the "### Rated ladder" heading inside the part has
  // a third # there and so does not end the search early.
  size_t to = report.find("\n## ", from + heading.size());
  to = to == std::string::npos ? report.find("\nAll rules hold.", from) : to + 1;
  if (to == std::string::npos) to = report.find("\nBroken rules:", from);
  if (to == std::string::npos) return std::nullopt;
  // A following heading already had its newline skipped above, while the two closing lines were
  // matched from their newline. This brings both cases to the first character of the text to keep.
  if (report[to] == '\n') ++to;
  std::string part = section;
  // The broken rules go inside the replaced stretch, before the next marker, so the next splice
  // removes them instead of piling them up.
  if (!broken.empty()) {
    part += "The ladder breaks its rules:\n\n";
    for (const std::string& line : broken) part += "- " + line + "\n";
    part += "\n";
  }
  return report.substr(0, from) + part + report.substr(to);
}

std::vector<std::array<int, 3>> LevelCheck::UpgradePlan(const UpgradePlanInput& input) {
  std::vector<std::array<int, 3>> plan;
  std::array<int, 3> levels{1, 1, 1};
  double gold = 0.0;
  for (int coins : input.Coins) {
    // Recorded before this level's coins are added, because a level is met with what earlier wins
    // paid for. The first entry is therefore 1/1/1.
    plan.push_back(levels);
    gold += coins * (1.0 + ExtraGoldShare);
    for (;;) {
      // The lowest level stands for the cheapest upgrade, which holds as long as prices do not
      // fall with the level. Ties go to the first kind: with 250 gold and a first price of 100,
      // infantry and then cavalry reach level 2, and the remaining 50 carries over to the next
      // win.
      size_t cheapest = std::min_element(levels.begin(), levels.end()) - levels.begin();
      int level = levels[cheapest];
      // If the lowest level is at the limit, so are the others, and buying can stop. The second
      // test keeps the price index inside the list, since Prices[level - 1] is the cost of leaving
      // that level.
      if (level >= input.MaxLevel || level - 1 >= static_cast<int>(input.Prices.size())) break;
      int price = input.Prices[level - 1];
      if (price > gold) break;
      gold -= price;
      ++levels[cheapest];
    }
  }
  return plan;
}

void LevelCheck::ScorePresets(PresetMatchTable& table) {
  size_t presets = table.PlayerWins.size();
  table.Score.assign(presets, 0.0);
  if (presets == 0) return;
  for (size_t i = 0; i < presets; ++i) {
    double won = 0.0;
    // Row i holds the wins as the player and column i those as the opponent. With rates 0.5 and
    // 0.8 in the row and 0.5 and 0.7 in the column, two entrants give 2.5 / 4 = 0.625. Games out
    // of time lower both sides' scores here.
    for (size_t j = 0; j < presets; ++j) won += table.PlayerWins[i][j] + table.OpponentWins[j][i];
    table.Score[i] = won / static_cast<double>(2 * presets);
  }
}

// Turns the rates back into game counts, where wins[a][b] is what a won against b from both sides
// of the map together.
std::vector<std::vector<double>> LevelCheck::PresetWins(const PresetMatchTable& table) {
  const size_t presets = table.PlayerWins.size();
  std::vector<std::vector<double>> wins(presets, std::vector<double>(presets, 0.0));
  for (size_t q = 0; q < presets; ++q) {
    for (size_t p = 0; p < presets; ++p) {
      // An entrant against itself says nothing about relative strength.
      if (p == q) continue;
      const double player = table.PlayerWins[q][p] * table.Seeds;
      const double opponent = table.OpponentWins[q][p] * table.Seeds;
      const double undecided = table.Seeds - player - opponent;
      // Of 10 seeds with rates 0.6 and 0.2, two games are undecided, so the player gets 6 + 1 = 7
      // and the opponent 2 + 1 = 3. Each pair of entrants thus shares exactly twice the seeds.
      wins[q][p] += player + 0.5 * undecided;
      wins[p][q] += opponent + 0.5 * undecided;
    }
  }
  return wins;
}

// The error of a win share is largest at one half, which gives 0.5 / sqrt(n): 100 games give 0.05.
// Without games it is 1, so wide that no difference between two shares can exceed it.
double PresetMatchTable::StandardError() const { return Games > 0 ? 0.5 / std::sqrt(static_cast<double>(Games)) : 1.0; }

std::vector<std::string> LevelCheck::PresetRules(const PresetMatchTable& table) {
  std::vector<std::string> broken;
  // The bot's strong setting sits behind the presets and has no place in their order, so it is cut
  // off here. A Presets of 0 means the table holds presets only.
  const size_t presets = table.Presets == 0 ? table.Score.size() : std::min(table.Presets, table.Score.size());
  const std::vector<double> score(table.Score.begin(), table.Score.begin() + static_cast<std::ptrdiff_t>(presets));
  // Fewer than two scores have no order to judge, and the code below needs at least one for back()
  // and the maximum.
  if (score.size() < 2) return broken;
  double error = table.StandardError();
  // Least-squares slope of the score over the preset number.
  double meanIndex = 0.5 * static_cast<double>(score.size() - 1);
  double meanScore = std::accumulate(score.begin(), score.end(), 0.0) / static_cast<double>(score.size());
  double slope = 0.0;
  // Only the sign is needed, so the positive divisor of the slope is left out. Scores 0.4, 0.6,
  // 0.5 give 0.1, which counts as rising.
  for (size_t i = 0; i < score.size(); ++i) slope += (static_cast<double>(i) - meanIndex) * (score[i] - meanScore);
  if (slope <= 0.0) broken.push_back("the opponent presets' scores do not rise with the preset");
  for (size_t i = 1; i < score.size(); ++i) {
    if (score[i] < score[i - 1] - error) {
      broken.push_back(
          fmt::format("opponent preset {0} scores {1:.0f}%, more than one standard error ({2:.0f}%) below "
                      "preset {3} ({4:.0f}%)",
                      i, score[i] * 100, error * 100, i - 1, score[i - 1] * 100));
    }
  }
  // Finds a slow decline that the comparison of neighbours lets pass. With an error of 0.05,
  // scores of 0.30, 0.60, 0.56, 0.52 drop by only 0.04 a step, yet the last is 0.08 below the
  // best.
  double best = *std::max_element(score.begin(), score.end());
  if (score.back() < best - error) {
    broken.push_back(
        fmt::format("opponent preset {0} scores {1:.0f}%, more than one standard error below the best "
                    "({2:.0f}%)",
                    score.size() - 1, score.back() * 100, best * 100));
  }
  return broken;
}

std::string LevelCheck::PresetTable(const PresetMatchTable& table) {
  std::string text = "| player \\ opponent |";
  std::string rule = "|---|";
  auto label = [&](size_t entrant) {
    return table.Presets == 0 || entrant < table.Presets ? std::to_string(entrant) : std::string("bot");
  };
  // The score list sets the size of the table, so ScorePresets must have run first; without scores
  // only the headings appear.
  for (size_t p = 0; p < table.Score.size(); ++p) {
    text += fmt::format(" {0} |", label(p));
    rule += "---|";
  }
  text += " score |\n" + rule + "---|\n";
  for (size_t q = 0; q < table.Score.size(); ++q) {
    text += fmt::format("| {0} |", label(q));
    for (size_t p = 0; p < table.Score.size(); ++p) {
      text += fmt::format(" {0:.0f}% / {1:.0f}% |", table.PlayerWins[q][p] * 100, table.OpponentWins[q][p] * 100);
    }
    text += fmt::format(" {0:.0f}% |\n", table.Score[q] * 100);
  }
  return text;
}

std::string LevelCheck::Table(const std::vector<LevelCheckRow>& rows) {
  std::string text =
      "| level | # | strong wins | weak wins | buys nothing | median s | longest s | soldiers sent | player levels |\n"
      "|---|---|---|---|---|---|---|---|---|\n";
  for (const LevelCheckRow& row : rows) {
    // Levels beyond the first hour were not played without upgrades and get an empty cell, which
    // keeps them apart from a measured 0%.
    const std::string firstHour = row.FirstHourWinRate ? fmt::format("{:.0f}%", *row.FirstHourWinRate * 100) : "";
    text +=
        fmt::format("| {} | {} | {:.0f}% | {:.0f}% | {} | {:.0f} | {:.0f} | {} | {}/{}/{} |\n", row.Level, row.Index,
                    row.StrongWinRate * 100, row.WeakWinRate * 100, firstHour, row.MedianSeconds, row.LongestSeconds,
                    row.MedianSent, row.PlayerLevels[0], row.PlayerLevels[1], row.PlayerLevels[2]);
  }
  return text;
}

// Returns 0 when the rules hold, 1 for a broken rule, unusable options or a report that could not
// be written, and 2 when the game does not start.
int LevelCheck::Run(const LevelCheckOptions& options, std::ostream& out) {
  if (options.Seeds < 1) {
    out << "--seeds expects at least 1 seed per level, got " << options.Seeds << "\n";
    return 1;
  }
  // Thousands of test battles would push every battle worth watching out of the kept replays.
  ReplayRecorder::Enabled = false;
  engine::Object* root = nullptr;
  try {
    root = AutoplayLauncher::StartGame();
  } catch (const std::exception& error) {
    engine::Log::Error("start-up failed: {0}", error.what());
    return 2;
  }
  // Start-up may already have attached a bot; a second one is added only if there is none.
  PlayerBot* bot = root->GetComponent<PlayerBot>();
  if (!bot) bot = root->AddComponent<PlayerBot>();
  engine::Service<BattleHooks>().Guide().SkipAllGuides();
  ConfigService& config = engine::Service<ConfigService>();
  std::vector<const LevelInfoConfig*> levels;
  UpgradePlanInput plan;
  // Levels and coins are filled in the same loop, so index i means the same level in levels,
  // plan.Coins and the upgrade plan built from them.
  for (const auto& row : config.GetAll<LevelInfoConfig>()) {
    levels.push_back(row.get());
    plan.Coins.push_back(row->Coins);
  }
  for (const auto& row : config.GetAll<PlayerRolePropertyConfig>()) plan.Prices.push_back(row->UpgradeCoins);
  // The last ExtraPropertyRows rows of the table are not levels a player can buy: 12 rows with 2
  // extra would give a highest level of 10.
  plan.MaxLevel = static_cast<int>(plan.Prices.size()) - PlayerAIServices::ExtraPropertyRows;
  // Planned over the whole campaign even when a range is checked, so that a later level still
  // meets the soldiers bought with all the wins before it.
  std::vector<std::array<int, 3>> upgrades = UpgradePlan(plan);

  std::vector<LevelCheckRow> rows;
  for (size_t i = 0; i < levels.size(); ++i) {
    int id = levels[i]->Id;
    // A bound of 0 means no limit on that side.
    if (options.PresetsOnly || (options.From > 0 && id < options.From) || (options.To > 0 && id > options.To)) {
      continue;
    }
    LevelCheckRow row;
    row.Level = id;
    row.Index = levels[i]->LevelIndex;
    row.PlayerLevels = upgrades[i];
    SetPlayerLevels(upgrades[i]);
    std::vector<double> seconds;
    std::vector<int> sent;
    int strongWins = 0;
    int weakWins = 0;
    for (int seed = 1; seed <= options.Seeds; ++seed) {
      // The strong, weak and buys-nothing battles use offsets 0, 500 and 700 within the level's
      // thousand: level 12 with seed 3 plays 12003, 12503 and 12703. The groups stay apart up to
      // 200 seeds.
      uint64_t base = static_cast<uint64_t>(id) * 1000u + static_cast<uint64_t>(seed);
      CheckerBattleResult strong = CheckerBattle::Play(id, options.StrongPreset, base, *bot);
      strongWins += strong.Won;
      seconds.push_back(strong.Seconds);
      sent.push_back(strong.Sent);
      // An undecided battle counts as one second over the limit, whatever time it reports, so it
      // always shows up as too long.
      row.LongestSeconds = std::max(row.LongestSeconds, strong.Decided ? strong.Seconds : LongestBattle + 1.0);
      weakWins += CheckerBattle::Play(id, options.WeakPreset, base + 500u, *bot).Won;
    }
    if (row.Index <= CampaignRules::FirstHourLevels) {
      // Has to come after the strong and weak battles, which need the planned levels. The next
      // level sets its own again.
      SetPlayerLevels({1, 1, 1});
      int firstHourWins = 0;
      for (int seed = 1; seed <= options.Seeds; ++seed) {
        const uint64_t base = static_cast<uint64_t>(id) * 1000u + 700u + static_cast<uint64_t>(seed);
        firstHourWins += CheckerBattle::Play(id, FirstHourBotPreset, base, *bot).Won;
      }
      row.FirstHourWinRate = static_cast<double>(firstHourWins) / options.Seeds;
    }
    row.StrongWinRate = static_cast<double>(strongWins) / options.Seeds;
    row.WeakWinRate = static_cast<double>(weakWins) / options.Seeds;
    row.MedianSeconds = Median(seconds);
    row.MedianSent = Median(sent);
    out << fmt::format(
        "{:<6} {:>3} strong {:>4.0f}% weak {:>4.0f}% buys nothing {:>4} median {:>5.0f} s longest {:>5.0f} s sent "
        "{:>5} levels {}/{}/{}\n",
        row.Level, row.Index, row.StrongWinRate * 100, row.WeakWinRate * 100,
        row.FirstHourWinRate ? fmt::format("{:.0f}%", *row.FirstHourWinRate * 100) : "-", row.MedianSeconds,
        row.LongestSeconds, row.MedianSent, row.PlayerLevels[0], row.PlayerLevels[1], row.PlayerLevels[2]);
    // Shows each level as soon as it is done, since a full run takes many battles.
    out.flush();
    rows.push_back(row);
  }
  // A range that matches no level is an error; otherwise an empty list of rows could pass as a
  // success.
  if (rows.empty() && !options.PresetsOnly) {
    out << "no level of the level table lies in " << options.From << "-" << options.To << ": nothing was checked\n";
    return 1;
  }
  const bool wholeCampaign = options.From == 0 && options.To == 0;
  std::vector<std::string> broken =
      options.PresetsOnly ? std::vector<std::string>{} : CampaignRules::Broken(rows, wholeCampaign);
  if (!options.PresetsOnly) out << "summary: " << CampaignRules::Summary(rows) << "\n";
  // The presets are measured with the whole campaign; a range of levels is a quick look at those levels.
  PresetMatchTable presets;
  std::string ladderTable;
  if (options.From == 0 && options.To == 0 && !levels.empty()) {
    // A small seed count for the campaign still gives the ladder at least LadderSeeds maps. The
    // check on levels above keeps back() valid.
    presets = PlayPresets(std::max(options.Seeds * PresetSeedFactor, LadderSeeds), levels.back()->Id, *bot);
    out << PresetTable(presets);
    // Findings are printed only, while the ladder's broken rules below join the list that decides
    // the exit code.
    for (const std::string& line : PresetRules(presets)) out << "PRESET FINDING: " << line << "\n";
    const PresetLadder ladder(PresetWins(presets), presets.Presets);
    ladderTable = ladder.Table();
    out << ladderTable;
    for (const std::string& line : ladder.BrokenRules()) broken.push_back(line);
  }
  for (const std::string& line : broken) out << "RULE BROKEN: " << line << "\n";
  if (!options.ReportPath.empty()) {
    std::optional<std::string> text = Report(rows, broken, options, presets, ladderTable);
    if (options.PresetsOnly) {
      const std::optional<std::string> old = engine::FileSystem::ReadFile(options.ReportPath);
      // The full report built above has no level rows in this mode, so it is dropped and only the
      // presets' part of the old file is renewed. If there is nothing to splice into, the file
      // stays as it was.
      text = old ? SplicePresets(*old, PresetSection(presets, ladderTable), broken) : std::nullopt;
      if (!text) {
        out << options.ReportPath << " holds no report of a full run with a part on the presets to rewrite\n";
        return 1;
      }
    }
    if (!engine::FileSystem::WriteFileAtomic(options.ReportPath, *text)) {
      out << "could not write " << options.ReportPath << "\n";
      return 1;
    }
  }
  return broken.empty() ? 0 : 1;
}

}  // namespace siege
