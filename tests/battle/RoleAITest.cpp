/*
 * Checks how soldiers fight, die, arrive and return to the pool. The fixture opens paths between
 * three towers, and Send puts a soldier of chosen strength on one of them. Some tests hand
 * colliders straight to OnTriggerEnter, which settles a fight without any frames, while others run
 * frames so that walking, contacts and clips play out. A fallen soldier stays active through its
 * Attack and Die clips and then waits in the pool of RoleServices, from which later sends may take
 * it.
 */
#include "BattleFixture.h"

#include "engine/core/ServiceSet.h"
#include "engine/physics/CapsuleCollider.h"
#include "src/battle/BattlePathServices.h"
#include "src/battle/RoleAI.h"
#include "src/battle/RoleServices.h"

namespace siege::test {
namespace {

class RoleAITest : public BattleFixture {
protected:
  void SetUp() override {
    BattleFixture::SetUp();
    Start({Tower(1, GroupType::One, {0, 0, 0}, 30, {2, 3}), Tower(2, GroupType::Two, {0, 0, 10}, 30, {1}),
           Tower(3, GroupType::Two, {10, 0, 0}, 30, {1})});
    // The two opposite paths between 1 and 2 let enemies meet head on. The one from 1 to 3 gives a
    // soldier a path that no enemy shares.
    engine::Service<BattlePathServices>().AddBattlePath(Get(1), Get(2));
    engine::Service<BattlePathServices>().AddBattlePath(Get(2), Get(1));
    engine::Service<BattlePathServices>().AddBattlePath(Get(1), Get(3));
  }
  RoleAI* Send(int from, int to, double hp) {
    BattlePathMeg meg;
    // The towers must be linked, because meg is filled in by a match alone.
    for (const auto& [id, m] : Get(from)->AllPath) {
      if (m.End == Get(to)) meg = m;
    }
    return engine::Service<RoleServices>().ShowRole(
        meg, engine::Service<BattleServices>().GetRoleSkinMeg(meg.Start->MyGroupType(), RoleType::Infantry),
        RoleType::Infantry, hp);
  }
};

struct FightCase {
  const char* name;
  double mine;
  double theirs;
  bool mineDies;
  bool theirsDies;
  // Strength left to the first soldier, also when it dies: 3.005 against 3 leaves 0.005, which is
  // too little to live on.
  double mineLeft;
};

TEST_F(RoleAITest, FightsByStrengthOnTheSamePath) {
  const FightCase cases[] = {
      {"5 beats 3", 5, 3, false, true, 2},
      {"equal strengths both die", 4, 4, true, true, 0},
      {"0.005 left dies", 3.005, 3, true, true, 0.005},
      {"0.02 left survives", 3.02, 3, false, true, 0.02},
  };
  for (const FightCase& c : cases) {
    SCOPED_TRACE(c.name);
    RoleAI* mine = Send(1, 2, c.mine);
    RoleAI* theirs = Send(2, 1, c.theirs);
    mine->OnTriggerEnter(*theirs->myCollider);
    // Both sides get the contact, and the second report must not cost strength again: 5 against 3
    // still leaves 2.
    theirs->OnTriggerEnter(*mine->myCollider);
    EXPECT_EQ(mine->Die, c.mineDies);
    EXPECT_EQ(theirs->Die, c.theirsDies);
    EXPECT_NEAR(mine->HP, c.mineLeft, 1e-9);
    engine::Service<RoleServices>().Recycle();
  }
}

TEST_F(RoleAITest, WalkingEnemiesMeetThroughTriggerContacts) {
  // Stops production, so no other soldier gets between these two.
  engine::Service<BuildServices>().Pause(true);
  RoleAI* mine = Send(1, 2, 5);
  RoleAI* theirs = Send(2, 1, 3);
  RunFrames(240);
  EXPECT_TRUE(theirs->Die);
  EXPECT_FALSE(mine->Die);
  EXPECT_NEAR(mine->HP, 2.0, 1e-9);
}

TEST_F(RoleAITest, NoFightAcrossPathsOrWithinASide) {
  RoleAI* mine = Send(1, 3, 5);
  RoleAI* enemyOtherPath = Send(2, 1, 3);
  mine->OnTriggerEnter(*enemyOtherPath->myCollider);
  // They are enemies, but one walks between 1 and 3 and the other between 2 and 1, so touching
  // does nothing.
  EXPECT_FALSE(mine->Die || enemyOtherPath->Die);
  RoleAI* own = Send(1, 2, 3);
  RoleAI* ownToo = Send(1, 2, 3);
  own->OnTriggerEnter(*ownToo->myCollider);
  EXPECT_EQ(own->HP, 3);
}

TEST_F(RoleAITest, DeathPlaysAttackThenDieThenReturnsToThePool) {
  RoleAI* mine = Send(1, 2, 1);
  RoleAI* theirs = Send(2, 1, 5);
  mine->OnTriggerEnter(*theirs->myCollider);
  ASSERT_TRUE(mine->Die);
  EXPECT_TRUE(mine->Attack);
  EXPECT_TRUE(mine->GetObject().ActiveSelf());
  // Attack is frames 25-45 and Die 46-76 at 30 frames per second: 0.67 s + 1 s.
  RunFrames(45);
  EXPECT_FALSE(mine->Attack);
  EXPECT_TRUE(mine->GetObject().ActiveSelf());
  RunFrames(80);
  EXPECT_FALSE(mine->GetObject().ActiveSelf());
}

TEST_F(RoleAITest, ArrivesEightSquaredUnitsShortOfTheFarTower) {
  RoleAI* soldier = Send(1, 2, 1);
  // Distances are squared here: the towers stand 10 apart, and 100 less 8 is 92, so the soldier
  // stops after about 9.6 units.
  EXPECT_FLOAT_EQ(soldier->MoveDis().y, 92.0f);
}

TEST_F(RoleAITest, PoolIsReusedOnlyWhenTwoWait) {
  RoleAI* first = Send(1, 2, 1);
  engine::Service<RoleServices>().Recycle(first);
  RoleAI* second = Send(1, 2, 1);
  EXPECT_NE(second, first) << "one waiting soldier is not reused";
  engine::Service<RoleServices>().Recycle(second);
  // AllRoles also counts soldiers that wait in the pool, so an unchanged size after the next send
  // means none was made.
  size_t made = engine::Service<RoleServices>().AllRoles().size();
  Send(1, 2, 1);
  EXPECT_EQ(engine::Service<RoleServices>().AllRoles().size(), made) << "the oldest of two waiting is reused";
}

TEST_F(RoleAITest, AddShiftNumberAllowsFourPasses) {
  RoleAI* soldier = Send(1, 2, 1);
  // The fifth call is the first to be refused.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(soldier->AddShiftNumber());
  EXPECT_FALSE(soldier->AddShiftNumber());
}

TEST_F(RoleAITest, ManySoldiersDyingAtOnceAllFinishTheirClipsAndReturnToThePool) {
  // No production, so nobody takes the fallen out of the pool again.
  engine::Service<BuildServices>().Pause(true);
  constexpr int Pairs = 200;
  std::vector<RoleAI*> fallen;
  for (int i = 0; i < Pairs; ++i) {
    RoleAI* mine = Send(1, 2, 4);
    RoleAI* theirs = Send(2, 1, 4);
    // Equal strengths, so one contact kills both. No frame runs inside this loop, so none of the
    // fallen is back in the pool yet and the 400 pointers are all different.
    mine->OnTriggerEnter(*theirs->myCollider);
    fallen.push_back(mine);
    fallen.push_back(theirs);
  }
  for (RoleAI* role : fallen) ASSERT_TRUE(role->Die && role->Attack);
  // Attack then Die: 0.67 s + 1 s.
  RunFrames(45);
  for (RoleAI* role : fallen) {
    EXPECT_FALSE(role->Attack);
    EXPECT_TRUE(role->GetObject().ActiveSelf());
  }
  RunFrames(80);
  for (RoleAI* role : fallen) {
    EXPECT_FALSE(role->GetObject().ActiveSelf());
    // A finished soldier must also have left the clip list, not just be hidden.
    EXPECT_FALSE(role->InClipList);
  }
  // The exact count would show a soldier that was missed or pooled twice.
  EXPECT_EQ(engine::Service<RoleServices>().PoolCount(), fallen.size());
}

using RolePoolTest = BattleFixture;

// Soldiers walk from one own tower into another; in steady production the pool
// recycles them and stops making new ones.
TEST_F(RolePoolTest, StopsGrowingInASteadyBattle) {
  Start({Tower(11, GroupType::One, {0, 0, 0}, 30, {12}), Tower(12, GroupType::One, {0, 0, 12}, 60, {11})});
  ASSERT_TRUE(engine::Service<BattlePathServices>().AddBattlePath(Get(11), Get(12)));
  // The first 1800 frames let the pool fill up. The count is taken after them, and the next 1800
  // must add no soldier while more than ten are sent.
  RunFrames(1800);
  const size_t made = engine::Service<RoleServices>().AllRoles().size();
  const int sent = engine::Service<RoleServices>().SentBySide[GroupType::One];
  RunFrames(1800);
  EXPECT_GT(engine::Service<RoleServices>().SentBySide[GroupType::One], sent + 10) << "the tower kept sending";
  EXPECT_EQ(engine::Service<RoleServices>().AllRoles().size(), made);
}

}  // namespace
}  // namespace siege::test
