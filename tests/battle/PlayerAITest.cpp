/*
 * Stages small battles and checks what the computer side decides in them. Start sets up the towers
 * and the AI data for side Two, whose brain the tests then take as PlayerAis()[1]. Time reaches
 * the brain by hand, through Update with the service's own tick length, or not at all when
 * CheckAllBuilds is called directly. Results are read back from the towers and from the path,
 * build and AI services, so a decision counts once it has become a path or a changed field.
 */
#include "BattleFixture.h"

#include "engine/core/ServiceSet.h"
#include "src/battle/BattlePathServices.h"
#include "src/battle/PlayerAIServices.h"

namespace siege::test {
namespace {

class PlayerAITest : public BattleFixture {};

TEST_F(PlayerAITest, FirstDecisionComesOnTheEleventhTick) {
  PlayerAIData two;
  two.GroupType = GroupType::Two;
  two.AiDataType = AiDataType::Custom;
  two.AiData.StartActTime = 5;
  two.AiData.AttackWeight = 1;
  Start({Tower(1, GroupType::One, {0, 0, 0}, 5), Tower(2, GroupType::Two, {0, 0, 10}, 30, {1})}, {two});
  PlayerAI& ai = *engine::Service<PlayerAIServices>().PlayerAis()[1];
  // These ten updates use up the start time of 5 and must leave tower 2 idle. The loop bound
  // depends on both StartActTime and UpdateTime, so a change to either moves the deciding tick.
  for (int tick = 1; tick <= 10; ++tick) ai.Update(PlayerAIServices::UpdateTime);
  EXPECT_FALSE(Get(2)->HavePath());
  ai.Update(PlayerAIServices::UpdateTime);
  EXPECT_TRUE(Get(2)->HavePath()) << "the decision on the eleventh tick attacks";
}

TEST_F(PlayerAITest, ScriptedMoveFromALostTowerIsSkippedAndADecisionFollows) {
  PlayerAIData two;
  two.GroupType = GroupType::Two;
  two.AiDataType = AiDataType::Custom;
  two.AiData.StartActTime = 0;
  two.AiData.AttackWeight = 1;
  // The order reads from tower 3 to tower 1 at 7. Tower 3 belongs to side One here, so side Two
  // cannot carry it out.
  two.MustDoActs = {{3, 1, 7.0f}};
  Start({Tower(1, GroupType::One, {0, 0, 0}, 5), Tower(2, GroupType::Two, {0, 0, 10}, 30, {1}),
         Tower(3, GroupType::One, {5, 0, 0}, 5)},
        {two});
  PlayerAI& ai = *engine::Service<PlayerAIServices>().PlayerAis()[1];
  ai.Update(PlayerAIServices::UpdateTime);
  // The index moves past the order although nothing was sent, and the order's 7 still becomes the
  // next act time. The same update also gives tower 2 a path.
  EXPECT_EQ(ai.MustDoActIndex, 1);
  EXPECT_FLOAT_EQ(ai.NextActTime, 7.0f);
  EXPECT_TRUE(Get(2)->HavePath());
}

TEST_F(PlayerAITest, GetCanAttackPathOmitsOwnUnlinkedAndAttackedTowers) {
  // Tower 1 links to 2, 3 and 5. Its own tower 2 drops out, neutral 4 has no link from it, and
  // enemy 3 and neutral 5 remain, in link order.
  Start({Tower(1, GroupType::Two, {0, 0, 0}, 60, {2, 3, 5}), Tower(2, GroupType::Two, {0, 0, 10}, 5),
         Tower(3, GroupType::One, {5, 0, 0}, 5), Tower(4, GroupType::Zero, {9, 0, 0}, 5),
         Tower(5, GroupType::Zero, {9, 0, 9}, 5, {1})});
  std::vector<std::pair<BuildAI*, BuildAI*>> options;
  ASSERT_TRUE(engine::Service<BuildServices>().GetCanAttackPath(Get(1), options));
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[0].second, Get(3));
  EXPECT_EQ(options[1].second, Get(5));
  engine::Service<BattlePathServices>().AddBattlePath(Get(1), Get(3));
  // Emptied first, so the second count holds nothing from the first call. Tower 3 is now under
  // attack from tower 1, which leaves 5.
  options.clear();
  engine::Service<BuildServices>().GetCanAttackPath(Get(1), options);
  ASSERT_EQ(options.size(), 1u);
  EXPECT_EQ(options[0].second, Get(5));
}

TEST_F(PlayerAITest, RescueFreesAnExitOfTheGiverItself) {
  PlayerAIData two;
  two.GroupType = GroupType::Two;
  two.AiDataType = AiDataType::Custom;
  two.AiData.IsKnowSaveLow = true;
  two.AiData.IsTryingCutPath = true;
  // Giver 1 (one exit at 12 units) reinforces 3, which is full; 2 declines.
  Start({Tower(1, GroupType::Two, {0, 0, 0}, 12, {2, 3}), Tower(2, GroupType::Two, {0, 0, 10}, 40, {1}),
         Tower(3, GroupType::Two, {9, 0, 0}, 95)},
        {two});
  engine::Service<BattlePathServices>().AddBattlePath(Get(1), Get(3));
  PlayerAI& ai = *engine::Service<PlayerAIServices>().PlayerAis()[1];
  // Notes of an earlier check: tower 1 has risen from 10 to 12, tower 2 has fallen from 50 to 40
  // and needs help, and tower 3 is steady at 95.
  Get(1)->LastCheckNum = 10;
  Get(2)->LastCheckNum = 50;
  Get(3)->LastCheckNum = 95;
  ai.CheckAllBuilds();
  // The single exit has moved: the path to 3 is gone and one from 1 to 2 stands in its place.
  EXPECT_EQ(engine::Service<BattlePathServices>().GetBattlePathMeg(Get(1), Get(2)), PathDirType::AtoB);
  EXPECT_EQ(engine::Service<BattlePathServices>().GetBattlePathMeg(Get(1), Get(3)), PathDirType::N);
}

TEST_F(PlayerAITest, StrengthMapAndBattleRate) {
  PlayerAIData two;
  two.GroupType = GroupType::Two;
  Start({Tower(1, GroupType::One, {0, 0, 0}, 7), Tower(2, GroupType::Zero, {0, 0, 10}, 9)}, {two});
  int total = 0;
  auto points = engine::Service<PlayerAIServices>().GetGroupsPoints(total);
  // The neutral tower's 9 stays out of the sum, which would otherwise be 16.
  EXPECT_EQ(total, 7);
  EXPECT_EQ(points.size(), 2u) << "a side without towers keeps its entry";
  EXPECT_EQ(points[GroupType::Two], 0.0f);
  EXPECT_EQ(engine::Service<PlayerAIServices>().CheckBattleRate(), GroupType::One);
  EXPECT_FALSE(engine::Service<BuildServices>().CheckAllBuildGroup()) << "a neutral tower is left";
}

}  // namespace
}  // namespace siege::test
