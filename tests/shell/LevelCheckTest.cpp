#include "src/shell/LevelCheck.h"

#include <gtest/gtest.h>

namespace siege::test {
namespace {

TEST(LevelCheckTest, UpgradePlanBuysTheCheapestKindWhileGoldLasts) {
  UpgradePlanInput input;
  input.Coins = {100, 100, 100, 0};
  input.Prices = {100, 200, 400};
  input.MaxLevel = 3;
  auto plan = LevelCheck::UpgradePlan(input);
  ASSERT_EQ(plan.size(), 4u);
  EXPECT_EQ(plan[0], (std::array<int, 3>{1, 1, 1}));
  // A win pays 150 with the extra gold: one upgrade, then two more, then 150 saved towards the 200 one.
  EXPECT_EQ(plan[1], (std::array<int, 3>{2, 1, 1}));
  EXPECT_EQ(plan[2], (std::array<int, 3>{2, 2, 2}));
  EXPECT_EQ(plan[3], (std::array<int, 3>{2, 2, 2}));
  input.Coins.assign(20, 10000);
  EXPECT_EQ(LevelCheck::UpgradePlan(input).back(), (std::array<int, 3>{3, 3, 3})) << "capped at the highest level";
}

TEST(LevelCheckTest, PresetScoreCountsWinsOnBothSidesAndMustRise) {
  // Preset 1 beats preset 0 from either side; preset 0 against itself runs out of time.
  PresetMatchTable table;
  table.PlayerWins = {{0.0, 0.2}, {1.0, 0.5}};
  table.OpponentWins = {{0.0, 0.8}, {0.0, 0.5}};
  table.Games = 100;
  LevelCheck::ScorePresets(table);
  ASSERT_EQ(table.Score.size(), 2u);
  EXPECT_DOUBLE_EQ(table.Score[0], (0.0 + 0.2 + 0.0 + 0.0) / 4);
  EXPECT_DOUBLE_EQ(table.Score[1], (1.0 + 0.5 + 0.8 + 0.5) / 4);
  EXPECT_TRUE(LevelCheck::PresetRules(table).empty());
  EXPECT_NE(LevelCheck::PresetTable(table).find("| 1 | 100% / 0% | 50% / 50% | 70% |"), std::string::npos)
      << LevelCheck::PresetTable(table);
}

TEST(LevelCheckTest, PresetWinsCountBothSidesAndSplitUndecidedGames) {
  PresetMatchTable table;
  table.Seeds = 10;
  // As the player, preset 1 beats preset 0 in 7 of 10 games and loses 1; as the opponent, preset 1
  // beats the player bot of preset 0 in 4 and loses 4; the rest ran out of time.
  table.PlayerWins = {{0.5, 0.4}, {0.7, 0.0}};
  table.OpponentWins = {{0.5, 0.4}, {0.1, 0.0}};
  const auto wins = LevelCheck::PresetWins(table);
  EXPECT_DOUBLE_EQ(wins[1][0], 7.0 + 1.0 + 0.4 * 10.0 + 1.0);
  EXPECT_DOUBLE_EQ(wins[0][1], 1.0 + 1.0 + 0.4 * 10.0 + 1.0);
  EXPECT_DOUBLE_EQ(wins[0][0], 0.0) << "a preset against itself says nothing of its rating";
}

TEST(LevelCheckTest, PresetRulesAllowNoiseButNotAFall) {
  struct Case {
    const char* name;
    std::vector<double> score;
    int games;
    std::vector<const char*> expected;
  };
  // 100 games: a standard error of 5%.
  const std::vector<Case> cases = {
      {"rising", {0.3, 0.4, 0.5, 0.6}, 100, {}},
      {"a dip within the error", {0.3, 0.5, 0.47, 0.6}, 100, {}},
      {"a dip beyond the error", {0.3, 0.5, 0.4, 0.6}, 100, {"preset 2 scores 40%"}},
      {"the same dip with few games", {0.3, 0.5, 0.4, 0.6}, 16, {}},
      {"last not the best", {0.3, 0.7, 0.66, 0.63}, 100, {"preset 3 scores 63%, more than one standard error below"}},
      {"falling", {0.6, 0.58, 0.56, 0.54}, 100, {"do not rise", "preset 3 scores 54%"}},
  };
  for (const Case& c : cases) {
    PresetMatchTable table;
    table.Score = c.score;
    table.Games = c.games;
    std::vector<std::string> broken = LevelCheck::PresetRules(table);
    ASSERT_EQ(broken.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < broken.size(); ++i) {
      EXPECT_NE(broken[i].find(c.expected[i]), std::string::npos) << c.name << ": " << broken[i];
    }
  }
}

// A run of the presets alone rewrites their part of the last full report and nothing else.
TEST(LevelCheckTest, APresetsOnlyRunRewritesOnlyThePresetsPartOfTheReport) {
  const std::string campaign = "# Campaign levels\n\n| level |\n| 10001 |\n\n";
  const std::string old = "## Opponent presets\n\nold table\n\n";
  const std::string fresh = "## Opponent presets\n\nnew table\n\n";
  const std::string broken = "- opponent preset 4 is rated 410\n";
  struct Case {
    const char* name;
    std::string after;  // what follows the presets' part
  };
  for (const Case& c :
       {Case{"screenshots follow", "## Screenshots\n\n- Level 1\n\nAll rules hold.\n"},
        Case{"the rules follow", "All rules hold.\n"}, Case{"broken rules follow", "Broken rules:\n"}}) {
    SCOPED_TRACE(c.name);
    const auto kept = LevelCheck::SplicePresets(campaign + old + c.after, fresh, {});
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, campaign + fresh + c.after);
    const auto failing = LevelCheck::SplicePresets(campaign + old + c.after, fresh, {"opponent preset 4 is rated 410"});
    ASSERT_TRUE(failing.has_value());
    EXPECT_EQ(*failing, campaign + fresh + "The ladder breaks its rules:\n\n" + broken + "\n" + c.after);
  }
  EXPECT_FALSE(LevelCheck::SplicePresets(campaign + "All rules hold.\n", fresh, {}).has_value())
      << "a report without the presets' part has nothing to rewrite";
}

}  // namespace
}  // namespace siege::test
