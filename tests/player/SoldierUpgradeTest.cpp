/*
 * Checks the buying of soldier levels: the price, the gold taken, the refusals, the upgrade offer
 * and the milestone events. Each test starts a game, sets the gold by hand and, where needed, the
 * host's limits, then calls PowerUp and looks at the player data, the events and the windows.
 * PowerUp buys one level at a time, while an accepted offer adds several at once.
 */
#include "engine/core/ServiceSet.h"
#include "src/base/TimerService.h"
#include "src/config/PlayerRolePropertyConfig.h"
#include "src/player/SoldierUpgradeServices.h"
#include "tests/player/PlayerTestSupport.h"

#include <algorithm>

namespace siege::test {
namespace {

class SoldierUpgradeTest : public PlayerTest {
protected:
  void SetUp() override {
    PlayerTest::SetUp();
    StartGame();
  }
  // A row holds the price for leaving its level, not for reaching it: Coins(1) pays for the step
  // from 1 to 2.
  static int Coins(int level) {
    return engine::Service<ConfigService>().Get<PlayerRolePropertyConfig>(level)->UpgradeCoins;
  }
  SoldierUpgradeServices& Upgrades() { return engine::Service<SoldierUpgradeServices>(); }
  bool Tracked(const std::string& name) {
    return std::find(host->Events.begin(), host->Events.end(), name) != host->Events.end();
  }
};

TEST_F(SoldierUpgradeTest, ALevelCostsTheCoinsOfItsOwnRowAndTheTopIsRefused) {
  host->MaxLevel = 3;
  // The 5 extra coins must be all that is left at the end, which shows that exactly two prices
  // were taken and the refused third try cost nothing.
  Data().Gold.SetValue(Coins(1) + Coins(2) + 5);
  struct Step {
    int level;
    int price;
  };
  for (const Step& step : {Step{1, Coins(1)}, Step{2, Coins(2)}}) {
    ASSERT_EQ(Data().GetRoleLevel(RoleType::Pikeman), step.level);
    EXPECT_EQ(Upgrades().GetUpgradePrice(RoleType::Pikeman), step.price);
    EXPECT_TRUE(Upgrades().CanAfford(RoleType::Pikeman));
    int gold = Data().Gold.Value();
    EXPECT_EQ(Upgrades().PowerUp(RoleType::Pikeman), SoldierUpgradeServices::PowerUpResult::Done);
    EXPECT_EQ(Data().Gold.Value(), gold - step.price);
  }
  EXPECT_EQ(Data().GetRoleLevel(RoleType::Pikeman), 3);
  EXPECT_EQ(Upgrades().GetUpgradePrice(RoleType::Pikeman), 0);
  // The price at the top is 0 and 5 gold would cover it, so CanAfford has to look at the level as
  // well as the gold.
  EXPECT_FALSE(Upgrades().CanAfford(RoleType::Pikeman));
  engine::LogCapture log;
  EXPECT_EQ(Upgrades().PowerUp(RoleType::Pikeman), SoldierUpgradeServices::PowerUpResult::AtMaxLevel);
  EXPECT_TRUE(log.Contains("已经达到了最高等级"));
  EXPECT_EQ(Data().Gold.Value(), 5);
  EXPECT_EQ(Data().GetRoleLevel(RoleType::Pikeman), 3);
}

TEST_F(SoldierUpgradeTest, TooLittleGoldLeavesTheLevelAndOpensTheGoldWindowLater) {
  // One coin short is the nearest amount that must still be refused.
  Data().Gold.SetValue(Coins(1) - 1);
  EXPECT_FALSE(Upgrades().CanAfford(RoleType::Infantry));
  EXPECT_EQ(Upgrades().PowerUp(RoleType::Infantry), SoldierUpgradeServices::PowerUpResult::NotEnoughGold);
  EXPECT_EQ(Data().GetRoleLevel(RoleType::Infantry), 1);
  EXPECT_TRUE(windows->GoldRewards.empty());
  // The window is opened through the timer, not inside PowerUp, so nothing shows until the updates
  // run. The list then holds a single entry, so it opened once.
  for (int step = 0; step < 30; ++step) engine::Service<TimerService>().Update();
  EXPECT_EQ(windows->GoldRewards, std::vector<int>{0});
}

TEST_F(SoldierUpgradeTest, TheOfferFollowsOnlyAPaidLevelOfTheOfferedKind) {
  Data().Gold.SetValue(100000);
  host->Upgrades = {100, 3};
  Upgrades().PowerUp(RoleType::Cavalry);  // CurUpGradesType is Infantry
  EXPECT_EQ(windows->UpgradeOffers, 0);
  Upgrades().PowerUp(RoleType::Infantry);
  EXPECT_EQ(windows->UpgradeOffers, 1);
  EXPECT_TRUE(Tracked("OpenUpgrades"));

  Upgrades().TakeUpgradeOffer();
  // The paid level took infantry from 1 to 2, and the offer adds 2 more.
  EXPECT_EQ(Data().GetRoleLevel(RoleType::Infantry), 2 + 2);
  EXPECT_EQ(Data().UpgradesCount.Value().at(RoleType::Infantry), 4);
  // The offer has moved on to the next kind, which is why another paid infantry level brings no
  // second offer.
  EXPECT_EQ(Data().CurUpGradesType.Value(), 1);
  Upgrades().PowerUp(RoleType::Infantry);
  EXPECT_EQ(windows->UpgradeOffers, 1);
}

TEST_F(SoldierUpgradeTest, LevelMilestonesAreReported) {
  Data().Gold.SetValue(100000000);
  host->MaxLevel = 1000;
  host->Upgrades = {};
  struct Case {
    int from;
    bool milestone;
  };
  // The level reached decides, not the one left: 145, 150 and 200 are milestones, while 147 and
  // 155 are not, so above 150 a multiple of five is no longer enough.
  for (const Case& c : {Case{144, true}, Case{149, true}, Case{154, false}, Case{199, true}, Case{146, false}}) {
    Data().LocalRoleDatas.Mutable()[RoleType::Infantry].Level = c.from;
    // "upGrade:Infantry" is sent in each round, so an event left from an earlier one would satisfy
    // the last check.
    host->Events.clear();
    // Rows above the table's end cost nothing here; the milestone rule is what is checked.
    Upgrades().PowerUp(RoleType::Infantry);
    std::string name = "UpGrade_Infantry_" + std::to_string(c.from + 1);
    EXPECT_EQ(Tracked(name), c.milestone) << name;
    EXPECT_TRUE(Tracked("upGrade:Infantry"));
  }
}

}  // namespace
}  // namespace siege::test
