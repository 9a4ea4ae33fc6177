// The campaign's difficulty rules judged on small made-up tables: a curve that
// holds passes, and each kind of breach is reported, naming what broke.
#include "src/shell/CampaignRules.h"

#include <gtest/gtest.h>

#include <functional>

namespace siege::test {
namespace {

// 30 levels: the strong bot wins everything, the weak bot the first ten, then less and less
// (a third of its games on the last level), the player who buys nothing the first five.
std::vector<LevelCheckRow> GoodCampaign() {
  std::vector<LevelCheckRow> rows;
  for (int index = 1; index <= 30; ++index) {
    LevelCheckRow row;
    row.Level = 10000 + index;
    row.Index = index;
    row.StrongWinRate = 1.0;
    row.WeakWinRate = index <= 10 ? 1.0 : 1.0 - 0.035 * (index - 10);
    if (index <= CampaignRules::FirstHourLevels) row.FirstHourWinRate = 1.0;
    row.LongestSeconds = 200.0;
    rows.push_back(row);
  }
  return rows;
}

TEST(CampaignRulesTest, EachBreachIsReportedWithWhatBrokeIt) {
  ASSERT_TRUE(CampaignRules::Broken(GoodCampaign(), true).empty());
  using Edit = std::function<void(std::vector<LevelCheckRow>&)>;
  struct Case {
    const char* name;
    Edit edit;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"strong bot loses a level", [](auto& rows) { rows[11].StrongWinRate = 0.8; },
       "level 10012 is won by the strong bot in 80% of seeds"},
      {"a long battle", [](auto& rows) { rows[6].LongestSeconds = 361.0; }, "level 10007 lasts 361 s"},
      {"buying nothing is not enough", [](auto& rows) { rows[2].FirstHourWinRate = 0.8; },
       "level 10003 is among the first 5 and won by the bot that buys nothing in only 80%"},
      {"buying nothing was not tried", [](auto& rows) { rows[1].FirstHourWinRate.reset(); },
       "level 10002 was not played by the bot that buys nothing"},
      {"a hard opening",
       [](auto& rows) {
         for (int i = 0; i < 10; ++i) rows[i].WeakWinRate = 0.85;
       },
       "the weak bot wins 85% of the first 10 levels"},
      {"an easy end",
       [](auto& rows) {
         for (int i = 20; i < 30; ++i) rows[i].WeakWinRate = 0.6;
       },
       "the weak bot wins 60% of the last third"},
      {"a valley before the end",
       [](auto& rows) {
         for (int i = 14; i < 20; ++i) rows[i].WeakWinRate = 0.0;
         for (int i = 20; i < 30; ++i) rows[i].WeakWinRate = 0.45;
       },
       "does not fall smoothly: over levels 18-27 it is 32%, 14 points above the 18% of levels 15-24"},
  };
  for (const Case& c : cases) {
    std::vector<LevelCheckRow> rows = GoodCampaign();
    c.edit(rows);
    const std::vector<std::string> broken = CampaignRules::Broken(rows, true);
    ASSERT_EQ(broken.size(), 1u) << c.name << ": " << (broken.empty() ? "" : broken[0]);
    EXPECT_NE(broken[0].find(c.expected), std::string::npos) << c.name << ": " << broken[0];
  }
}

TEST(CampaignRulesTest, PartOfTheCampaignIsJudgedLevelByLevelOnly) {
  // Levels 11-20 alone: no opening to win, no last third; a weak level is no breach.
  const std::vector<LevelCheckRow> all = GoodCampaign();
  std::vector<LevelCheckRow> middle(all.begin() + 10, all.begin() + 20);
  middle[3].WeakWinRate = 0.0;
  EXPECT_TRUE(CampaignRules::Broken(middle, false).empty());
  middle[3].StrongWinRate = 0.5;
  const std::vector<std::string> broken = CampaignRules::Broken(middle, false);
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_NE(broken[0].find("level 10014"), std::string::npos) << broken[0];
}

TEST(CampaignRulesTest, SummaryGivesEachThirdAndTheLongestBattle) {
  std::vector<LevelCheckRow> rows = GoodCampaign();
  rows[25].LongestSeconds = 312.0;
  rows[3].StrongWinRate = 0.0;
  // Thirds of 10 levels: the strong bot lost one level of the first; the weak bot's means.
  EXPECT_EQ(CampaignRules::Summary(rows),
            "strong bot 90 / 100 / 100%, weak bot 100 / 81 / 46% in the first, middle and last third; "
            "longest strong battle 312 s");
}

}  // namespace
}  // namespace siege::test
