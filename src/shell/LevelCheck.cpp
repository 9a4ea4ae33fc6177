#include "src/shell/LevelCheck.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/FileSystem.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/LevelServices.h"
#include "src/battle/PlayerAIServices.h"
#include "src/battle/PlayerBot.h"
#include "src/battle/RoleServices.h"
#include "src/config/ConfigService.h"
#include "src/config/LevelInfoConfig.h"
#include "src/config/PlayerRolePropertyConfig.h"
#include "src/player/PlayerDataServices.h"
#include "src/shell/GameController.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

namespace siege {
namespace {

constexpr std::array<RoleType, 3> Kinds = {RoleType::Infantry, RoleType::Cavalry, RoleType::Pikeman};
// Camera flights and menus take a few seconds at most.
constexpr double MenuLimit = 30.0;

struct Battle {
  bool Won = false;
  bool Decided = false;
  double Seconds = 0.0;
  int Sent = 0;
};

template <typename T>
T Median(std::vector<T> values) {
  if (values.empty()) return T{};
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void SetPlayerLevels(const std::array<int, 3>& levels) {
  PlayerDataServices& data = PlayerDataServices::Instance();
  for (size_t i = 0; i < Kinds.size(); ++i) data.AddRoleLevel(Kinds[i], levels[i] - data.GetRoleLevel(Kinds[i]));
}

Battle PlayOnce(int level, int preset, uint64_t seed, PlayerBot& bot) {
  LevelServices& levels = LevelServices::Instance();
  BattleServices& battle = BattleServices::Instance();
  BattleHooks::PlayerData().SetNowLevelId(level);
  RoleServices::Instance().SentBySide.clear();
  GameController::Root().LoadBattle();
  BattleAutoplay::RunUntil([&] { return battle.IsInScene(GameType::Battle); }, MenuLimit);
  // Seeded once the battle is up: the menus before it draw a varying number of times (offers, rewards), which
  // would make a level's games depend on the levels checked before it rather than on the seed alone.
  engine::Random::Seed(seed);
  double start = engine::Time::time;
  bot.Preset = preset;
  bot.Begin();
  Battle result;
  result.Decided = BattleAutoplay::RunUntil([&] { return levels.Decided; }, LevelCheck::LongestBattle);
  bot.End();
  result.Won = result.Decided && levels.Victory;
  result.Seconds = engine::Time::time - start;
  result.Sent = RoleServices::Instance().SentBySide[GroupType::One];
  levels.LevelComplete(result.Won, 0);
  BattleAutoplay::RunUntil([&] { return battle.IsInScene(GameType::Main); }, MenuLimit);
  return result;
}

std::string Report(const std::vector<LevelCheckRow>& rows, const std::vector<std::string>& broken,
                   const LevelCheckOptions& options) {
  std::string text =
      "# Campaign levels\n\n"
      "Every level is played headless by a strong player bot (preset " +
      std::to_string(options.StrongPreset) + ") and a weak one (preset " + std::to_string(options.WeakPreset) +
      ") over " + std::to_string(options.Seeds) +
      " seeds, with the soldier levels of a player who buys the cheapest upgrade after every win.\n"
      "Regenerate this file (from a release build) with:\n\n"
      "    build/release/siegeline --check-levels --seeds " +
      std::to_string(options.Seeds) +
      " --report docs/levels.md --data-dir /tmp/siegeline-levels\n\n"
      "Rules: the strong bot wins every level in most seeds; the weak bot wins the first " +
      std::to_string(LevelCheck::WeakBotLevels) +
      " levels too; the weak bot's win rate falls over the campaign; no strong battle lasts over " +
      fmt::format("{:.0f}", LevelCheck::LongestBattle) +
      " simulated seconds.\n"
      "Level sources live in `data/levels/` (format: `docs/levels/format.md`); `siegeline --build-levels` "
      "compiles them.\n\n" +
      LevelCheck::Table(rows) + "\n";
  text += broken.empty() ? "All rules hold.\n" : "Broken rules:\n\n";
  for (const std::string& line : broken) text += "- " + line + "\n";
  return text;
}

}  // namespace

std::vector<std::array<int, 3>> LevelCheck::UpgradePlan(const UpgradePlanInput& input) {
  std::vector<std::array<int, 3>> plan;
  std::array<int, 3> levels{1, 1, 1};
  double gold = 0.0;
  for (int coins : input.Coins) {
    plan.push_back(levels);
    gold += coins * (1.0 + ExtraGoldShare);
    for (;;) {
      size_t cheapest = std::min_element(levels.begin(), levels.end()) - levels.begin();
      int level = levels[cheapest];
      if (level >= input.MaxLevel || level - 1 >= static_cast<int>(input.Prices.size())) break;
      int price = input.Prices[level - 1];
      if (price > gold) break;
      gold -= price;
      ++levels[cheapest];
    }
  }
  return plan;
}

std::vector<std::string> LevelCheck::BrokenRules(const std::vector<LevelCheckRow>& rows) {
  std::vector<std::string> broken;
  for (const LevelCheckRow& row : rows) {
    if (row.StrongWinRate <= MostSeeds) {
      broken.push_back(fmt::format("level {} is won by the strong bot in {:.0f}% of seeds, needs more than {:.0f}%",
                                   row.Level, row.StrongWinRate * 100, MostSeeds * 100));
    }
    if (row.Index <= WeakBotLevels && row.WeakWinRate <= MostSeeds) {
      broken.push_back(fmt::format("level {} is among the first {} and won by the weak bot in only {:.0f}% of seeds",
                                   row.Level, WeakBotLevels, row.WeakWinRate * 100));
    }
    if (row.LongestSeconds > LongestBattle) {
      broken.push_back(fmt::format("level {} lasts {:.0f} s with the strong bot, more than {:.0f} s", row.Level,
                                   row.LongestSeconds, LongestBattle));
    }
  }
  // "Falls on the whole": each third of the campaign is won less often by the weak bot than the one before.
  if (rows.size() >= 3) {
    size_t third = rows.size() / 3;
    auto mean = [&](size_t from, size_t to) {
      double sum = 0.0;
      for (size_t i = from; i < to; ++i) sum += rows[i].WeakWinRate;
      return sum / static_cast<double>(to - from);
    };
    double first = mean(0, third);
    double middle = mean(third, rows.size() - third);
    double last = mean(rows.size() - third, rows.size());
    if (!(first > middle && middle > last) && !(first > last && middle >= last && first >= middle)) {
      broken.push_back(
          fmt::format("the weak bot's win rate does not fall: {:.0f}% in the first third, {:.0f}% in "
                      "the middle, {:.0f}% in the last",
                      first * 100, middle * 100, last * 100));
    }
  }
  return broken;
}

std::string LevelCheck::Table(const std::vector<LevelCheckRow>& rows) {
  std::string text =
      "| level | # | strong wins | weak wins | median s | longest s | soldiers sent | player levels |\n"
      "|---|---|---|---|---|---|---|---|\n";
  for (const LevelCheckRow& row : rows) {
    text += fmt::format("| {} | {} | {:.0f}% | {:.0f}% | {:.0f} | {:.0f} | {} | {}/{}/{} |\n", row.Level, row.Index,
                        row.StrongWinRate * 100, row.WeakWinRate * 100, row.MedianSeconds, row.LongestSeconds,
                        row.MedianSent, row.PlayerLevels[0], row.PlayerLevels[1], row.PlayerLevels[2]);
  }
  return text;
}

int LevelCheck::Run(const LevelCheckOptions& options, std::ostream& out) {
  engine::Object* root = nullptr;
  try {
    root = BattleAutoplay::StartGame();
  } catch (const std::exception& error) {
    engine::Log::Error("start-up failed: {0}", error.what());
    return 2;
  }
  PlayerBot* bot = root->GetComponent<PlayerBot>();
  if (!bot) bot = root->AddComponent<PlayerBot>();
  BattleHooks::Guide().SkipAllGuides();
  ConfigService& config = ConfigService::sharedInstance();
  std::vector<const LevelInfoConfig*> levels;
  UpgradePlanInput plan;
  for (const auto& row : config.GetAll<LevelInfoConfig>()) {
    levels.push_back(row.get());
    plan.Coins.push_back(row->Coins);
  }
  for (const auto& row : config.GetAll<PlayerRolePropertyConfig>()) plan.Prices.push_back(row->UpgradeCoins);
  plan.MaxLevel = static_cast<int>(plan.Prices.size()) - PlayerAIServices::ExtraPropertyRows;
  std::vector<std::array<int, 3>> upgrades = UpgradePlan(plan);

  std::vector<LevelCheckRow> rows;
  for (size_t i = 0; i < levels.size(); ++i) {
    int id = levels[i]->Id;
    if ((options.From > 0 && id < options.From) || (options.To > 0 && id > options.To)) continue;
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
      uint64_t base = static_cast<uint64_t>(id) * 1000u + static_cast<uint64_t>(seed);
      Battle strong = PlayOnce(id, options.StrongPreset, base, *bot);
      strongWins += strong.Won;
      seconds.push_back(strong.Seconds);
      sent.push_back(strong.Sent);
      row.LongestSeconds = std::max(row.LongestSeconds, strong.Decided ? strong.Seconds : LongestBattle + 1.0);
      weakWins += PlayOnce(id, options.WeakPreset, base + 500u, *bot).Won;
    }
    row.StrongWinRate = static_cast<double>(strongWins) / options.Seeds;
    row.WeakWinRate = static_cast<double>(weakWins) / options.Seeds;
    row.MedianSeconds = Median(seconds);
    row.MedianSent = Median(sent);
    out << fmt::format(
        "{:<6} {:>3} strong {:>4.0f}% weak {:>4.0f}% median {:>5.0f} s longest {:>5.0f} s sent {:>5} "
        "levels {}/{}/{}\n",
        row.Level, row.Index, row.StrongWinRate * 100, row.WeakWinRate * 100, row.MedianSeconds, row.LongestSeconds,
        row.MedianSent, row.PlayerLevels[0], row.PlayerLevels[1], row.PlayerLevels[2]);
    out.flush();
    rows.push_back(row);
  }
  std::vector<std::string> broken = BrokenRules(rows);
  for (const std::string& line : broken) out << "RULE BROKEN: " << line << "\n";
  if (!options.ReportPath.empty() &&
      !engine::FileSystem::WriteFileAtomic(options.ReportPath, Report(rows, broken, options))) {
    out << "could not write " << options.ReportPath << "\n";
    return 1;
  }
  return broken.empty() ? 0 : 1;
}

}  // namespace siege
