/*
 * Plays whole sessions without a window and checks that progress passes from the menu to the
 * battle, into the save and out again after a restart. A test boots the game, changes something
 * through the real services, lets the game write its save, and then restarts to compare what was
 * read back. Frames are advanced by BattleAutoplay::RunUntil, which stops when its condition holds
 * or its time limit is reached.
 */
#include "support/GameTest.h"

#include "engine/core/ServiceSet.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleServices.h"
#include "src/battle/LevelServices.h"
#include "src/battle/PlayerBot.h"
#include "src/config/ConfigService.h"
#include "src/config/LevelInfoConfig.h"
#include "src/config/PlayerRolePropertyConfig.h"
#include "src/player/GuideService.h"
#include "src/player/PlayerBindings.h"
#include "src/player/PlayerDataServices.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/GameController.h"
#include "tests/support/TestContext.h"

#include <vector>

namespace siege::test {
namespace {

// A headless game started as the executable starts it; Restart starts it again from the
// same data folder without writing anything on the way down, as a killed process would.
class GameSessionTest : public GameTest {
protected:
  // Played without the tutorial, whose help pages would hold the first battle.
  void Boot() {
    root = AutoplayLauncher::StartGame();
    engine::Service<GuideService>().SkipAllGuides();
  }

  void Restart() {
    // The new context brings new services, so tests fetch them again after this call and keep only
    // plain numbers from before it.
    siege::test::FreshContext();
    engine::Time::Reset();
    Boot();
  }

  // Reads the expected attack straight from the config table, to compare with what the battle
  // reports. Keys and values are parallel lists: the position of the Attack key gives the position
  // of its value, and at() throws if the value list is shorter.
  static double InfantryAttackAt(int level) {
    auto row = engine::Service<ConfigService>().Get<PlayerRolePropertyConfig>(level);
    std::vector<int> keys = row->InfantryKey.Vector();
    std::vector<float> values = row->InfantryValue.Vector();
    for (size_t i = 0; i < keys.size(); ++i) {
      if (static_cast<PropertyType>(keys[i]) == PropertyType::Attack) return values.at(i);
    }
    // ADD_FAILURE marks the test as failed but does not leave the function, so a value must still
    // be returned.
    ADD_FAILURE() << "no attack value in row " << level;
    return 0.0;
  }

  engine::Object* root = nullptr;
};

TEST_F(GameSessionTest, WonLevelPaysTheSaveAndAFreshStartUpPlaysTheNextLevel) {
  Boot();
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  ASSERT_EQ(data.NowLevelId.Value(), 10001);
  // Gold and the level's coins are read before the battle, since winning changes the gold and
  // moves the current level on to 10002.
  const int gold = data.Gold.Value();
  const int coins = engine::Service<ConfigService>().Get<LevelInfoConfig>(10001)->Coins;
  ASSERT_GT(coins, 0);

  BattleServices& battle = engine::Service<BattleServices>();
  LevelServices& levels = engine::Service<LevelServices>();
  // This only begins the change to the battle; the scene is reached after more frames, so the bot
  // is added once the wait below has succeeded.
  engine::RequireService<GameController>().LoadBattle();
  ASSERT_TRUE(BattleAutoplay::RunUntil([&] { return battle.IsInScene(GameType::Battle); }, 30));
  PlayerBot* bot = root->AddComponent<PlayerBot>();
  bot->Begin();
  ASSERT_TRUE(BattleAutoplay::RunUntil([&] { return levels.Decided; }, BattleAutoplay::BattleTimeLimit));
  bot->End();
  ASSERT_TRUE(levels.Victory) << "the bot wins the first level";
  // The bot only decides the battle. The test itself closes the level as won, and the return to
  // the menu and the payment follow from that.
  levels.LevelComplete(true, 0);
  ASSERT_TRUE(BattleAutoplay::RunUntil([&] { return battle.IsInScene(GameType::Main); }, 30));
  EXPECT_EQ(data.Gold.Value(), gold + coins);
  EXPECT_EQ(data.NowLevelId.Value(), 10002);
  EXPECT_EQ(battle.LastLevelId, 10002);

  // Nothing is saved by the test itself, so the values below can only match if the game wrote them
  // before reaching the menu.
  Restart();
  EXPECT_EQ(engine::Service<PlayerDataServices>().Gold.Value(), gold + coins) << "written on the way back to the menu";
  EXPECT_EQ(engine::Service<PlayerDataServices>().NowLevelId.Value(), 10002);
  EXPECT_EQ(engine::Service<LevelServices>().CurInfoConfig->Id, 10002) << "the level flow reads the saved level";
  EXPECT_EQ(engine::Service<BattleServices>().LastLevelId, 10002);
}

TEST_F(GameSessionTest, SoldierLevelsBoughtReachTheBattleNowAndAfterARestart) {
  Boot();
  engine::Service<PlayerDataServices>().AddRoleLevel(RoleType::Infantry, 4);
  const int combined = engine::Service<PlayerDataServices>().GetRoleCombineLevel(RoleType::Infantry);
  ASSERT_GT(combined, 1);
  // If both rows held the same attack, the comparisons below would pass even when the bought
  // levels never reached the battle.
  ASSERT_NE(InfantryAttackAt(combined), InfantryAttackAt(1)) << "the table must tell the levels apart";
  EXPECT_DOUBLE_EQ(
      engine::Service<BattleServices>().GetPlayerProperty(RoleType::Infantry).GetValue(PropertyType::Attack),
      InfantryAttackAt(combined));

  // Sending the application to the background is the only step between the purchase and the
  // restart, so the levels must be saved by it.
  engine::RequireService<GameController>().OnApplicationPause(true);
  Restart();
  EXPECT_DOUBLE_EQ(
      engine::Service<BattleServices>().GetPlayerProperty(RoleType::Infantry).GetValue(PropertyType::Attack),
      InfantryAttackAt(combined))
      << "the battle session starts from the saved levels";
}

TEST_F(GameSessionTest, GuidePausesAndLevelRowsGoThroughTheBattle) {
  Boot();
  // The guide reaches the battle through the bindings' host and not directly. The same name is
  // given to pause and to resume.
  PlayerBindings::Host().PauseBattle("GuideService");
  EXPECT_TRUE(engine::Service<BattleServices>().IsPause());
  PlayerBindings::Host().ResumeBattle("GuideService");
  EXPECT_FALSE(engine::Service<BattleServices>().IsPause());
  EXPECT_EQ(PlayerBindings::Host().CurLevelInfoId(), engine::Service<LevelServices>().CurInfoConfig->Id);
  EXPECT_EQ(PlayerBindings::Host().GetLoginFBGoldReward(),
            LevelServices::LoginRewardFactor * engine::Service<LevelServices>().CurInfoConfig->Coins);
}

}  // namespace
}  // namespace siege::test
