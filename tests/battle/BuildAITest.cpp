/*
 * Checks the rules a tower follows in battle: what an arriving soldier adds or takes, how fast
 * units are made, how many paths may leave, and what a change of side sets off. The tests place
 * towers with Start, fetch them by id, put the state under test straight into their fields where
 * needed, and then call a method or run frames. The battle lives in shared services, so a test
 * that starts several battles recycles one before the next. The last test covers soldier
 * properties rather than towers.
 */
#include "BattleFixture.h"

#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "src/audio/AudioServices.h"
#include "src/battle/BattlePathServices.h"
#include "src/battle/RoleAI.h"
#include "src/resources/ParticleService.h"

namespace siege::test {
namespace {

class BuildAITest : public BattleFixture {
protected:
  // A soldier of `side` with strength `hp`, not walking.
  RoleAI* Soldier(GroupType side, double hp) {
    RoleAI* role = engine::World::Create("soldier")->AddComponent<RoleAI>();
    role->MyGroupType = side;
    role->MyTowerType = TowerGainType::Normal;
    role->HP = hp;
    return role;
  }
  // Gives the tower a fight value of `f` and `hp` left in its current unit.
  static void SetStrength(BuildAI* tower, double f, double hp) {
    // With defence and health at zero the attack value alone makes up the fight value, so the
    // table below can reckon in units worth 10.
    tower->myProperty.SetData({{PropertyType::Attack, f}, {PropertyType::Defense, 0}, {PropertyType::Health, 0}});
    tower->HP = hp;
  }
};

// Strength carries over from one unit to the next. With units worth 10, an enemy of 25 against 10
// units and HP 3 spends 3 on the open unit, 20 on two more and 2 on the next, which leaves 7 units
// and HP 8. A friend of 25 on HP 7 makes 32, so three units are added and HP 2 remains. A tower
// brought to exactly 0 keeps its side; it falls to an enemy that arrives when it is already at 0.
struct ArrivalCase {
  const char* name;
  GroupType soldierSide;
  int number;
  double hp;
  double strength;
  int expectedNumber;
  double expectedHp;
  GroupType expectedSide;
};

TEST_F(BuildAITest, ArrivalArithmeticFollowsTheUnitsAndRemainders) {
  const ArrivalCase cases[] = {
      {"enemy 25 on HP 3 loses 3 units", GroupType::Two, 10, 3, 25, 7, 8, GroupType::One},
      {"friend 25 on HP 7 adds 3 units", GroupType::One, 10, 7, 25, 13, 2, GroupType::One},
      {"friend 25 on HP 2 adds 2 units", GroupType::One, 10, 2, 25, 12, 7, GroupType::One},
      {"enemy exact multiple loses 2", GroupType::Two, 10, 3, 20, 8, 3, GroupType::One},
      {"enemy at 0 captures", GroupType::Two, 0, 10, 10, 0, 116, GroupType::Two},
      {"enemy 10 on 1 unit leaves 0 and keeps the side", GroupType::Two, 1, 10, 10, 0, 10, GroupType::One},
  };
  for (const ArrivalCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start({Tower(1, GroupType::One, {0, 0, 0}, c.number), Tower(2, GroupType::Two, {0, 0, 9}, 5)});
    BuildAI* tower = Get(1);
    SetStrength(tower, 10, c.hp);
    EXPECT_TRUE(tower->OnJoinRole(*Soldier(c.soldierSide, c.strength)));
    EXPECT_EQ(tower->Number.x, c.expectedNumber);
    EXPECT_EQ(tower->MyGroupType(), c.expectedSide);
    // HP is compared where side One still holds the tower; the capture row is judged by its number
    // and side.
    if (c.expectedSide == GroupType::One) {
      EXPECT_NEAR(tower->HP, c.expectedHp, 1e-9);
    }
    engine::Service<BattleServices>().Recycle(false);
  }
}

TEST_F(BuildAITest, FullOwnTowerPassesASoldierOnFourTimesThenAbsorbsIt) {
  Start({Tower(1, GroupType::One, {0, 0, 0}, 95, {2}), Tower(2, GroupType::One, {0, 0, 9}, 5)});
  BuildAI* full = Get(1);
  // The full tower needs an open path, because passing a soldier on means giving it tower 2 as its
  // new goal.
  ASSERT_TRUE(engine::Service<BattlePathServices>().AddBattlePath(full, Get(2)));
  RoleAI* soldier = Soldier(GroupType::One, 50);
  for (int pass = 1; pass <= RoleAI::ShiftLimit; ++pass) {
    EXPECT_FALSE(full->OnJoinRole(*soldier)) << "pass " << pass;
    EXPECT_EQ(soldier->MyBattlePathMeg.End, Get(2));
  }
  // The limit is now used up, so the tower takes the soldier in although it has no room, and the
  // number stays at 95.
  EXPECT_TRUE(full->OnJoinRole(*soldier));
  EXPECT_EQ(full->Number.x, 95);
}

struct IntervalCase {
  int number;
  bool boosted;
  float expected;
};

TEST_F(BuildAITest, ProductionIntervalShrinksWithTheNumberWithinItsBounds) {
  const IntervalCase cases[] = {
      {10, false, 1.0f}, {20, false, 0.5f}, {30, false, 0.5f}, {0, false, 2.0f}, {10, true, 0.5f}};
  for (const IntervalCase& c : cases) {
    SCOPED_TRACE(c.number);
    // Flag and rate are set for boosted and plain rows alike, so no row inherits the boost of the
    // one before. The rate of 0.5 turns the interval of 1.0 at ten units into 0.5.
    engine::Service<BattleServices>().SetIsADStart(c.boosted);
    engine::Service<BattleServices>().ActivityTimeRate = c.boosted ? 0.5f : 1.0f;
    Start({Tower(1, GroupType::One, {0, 0, 0}, c.number)});
    BuildAI* tower = Get(1);
    // y and z are the shortest and longest interval: 30 units stop at 0.5 and 0 units at 2.0.
    // These values are set after Start, so UpdateActivityTime must run again to use them.
    tower->ActivityTimeConfig = glm::vec3(0.1f, 0.5f, 2.0f);
    tower->UpdateActivityTime();
    EXPECT_NEAR(tower->ActivityTime.y, c.expected, 1e-5f);
    engine::Service<BattleServices>().Recycle(false);
  }
}

TEST_F(BuildAITest, IdleTowerGrowsAndSendingTowerDoesNot) {
  Start({Tower(1, GroupType::One, {0, 0, 0}, 12, {2}), Tower(2, GroupType::Zero, {0, 0, 9}, 5)});
  RunFrames(120);
  EXPECT_GT(Get(1)->Number.x, 12);
  EXPECT_EQ(Get(2)->Number.x, 5) << "neutral towers never grow";
  // Read after the growth above, so the second run is measured against the number at which sending
  // begins.
  int before = Get(1)->Number.x;
  ASSERT_TRUE(engine::Service<BattlePathServices>().AddBattlePath(Get(1), Get(2)));
  RunFrames(120);
  EXPECT_EQ(Get(1)->Number.x, before);
}

TEST_F(BuildAITest, NumberTrendClassesForTheOpponents) {
  Start({Tower(1, GroupType::Two, {0, 0, 0}, 8)});
  BuildAI* tower = Get(1);
  // The steps share one tower and must stay in order, since the result depends on earlier checks:
  // 12 gives 1 when reached from 11 and 0 when it is repeated.
  struct Step {
    int number;
    int expected;
  } steps[] = {{9, 0}, {11, 1}, {12, 1}, {12, 0}, {95, 2}, {40, -1}};
  tower->LastCheckNum = 8;
  for (const Step& s : steps) {
    tower->Number.x = s.number;
    tower->CheckNumberChangeType();
    EXPECT_EQ(tower->NumberChangeType, s.expected) << s.number;
  }
}

TEST_F(BuildAITest, ExitsOpenAtThresholdsAndLimitPaths) {
  Start({Tower(1, GroupType::One, {0, 0, 0}, 30, {2, 3, 4}), Tower(2, GroupType::Two, {0, 0, 9}, 5),
         Tower(3, GroupType::Two, {5, 0, 9}, 5), Tower(4, GroupType::Two, {9, 0, 9}, 5)});
  BattlePathServices& paths = engine::Service<BattlePathServices>();
  BuildAI* tower = Get(1);
  EXPECT_EQ(tower->MaxExit(), 2);
  EXPECT_TRUE(paths.AddBattlePath(tower, Get(2)));
  EXPECT_TRUE(paths.AddBattlePath(tower, Get(3)));
  EXPECT_FALSE(paths.AddBattlePath(tower, Get(4))) << "no third exit below 50";
  EXPECT_EQ(tower->ExitState, (std::vector<int>{2, 2, 0}));
}

// A side change is heard and seen: the player's capture sound and the change effect at the tower.
TEST_F(BuildAITest, SideChangeToThePlayerPlaysTheCaptureSoundAndShowsTheChangeEffect) {
  Start({Tower(1, GroupType::One, {0, 0, 0}, 10, {2}), Tower(2, GroupType::Two, {3, 0, 4}, 10, {1})});
  BuildAI* tower = Get(2);
  ASSERT_NE(tower, nullptr);
  const size_t before = engine::Service<AudioServices>().PlayingAudio().size();
  const size_t effects = engine::Service<ParticleService>().Effects().size();
  tower->OnChangeGroupType(GroupType::One);
  EXPECT_EQ(engine::Service<AudioServices>().PlayingAudio().size(), before + 1);
  ASSERT_EQ(engine::Service<ParticleService>().Effects().size(), effects + 1);
  // The newest effect is the last in the list. The size check above has to be fatal, because
  // back() on an empty list is undefined.
  engine::Object* effect = engine::Service<ParticleService>().Effects().back().EffectObject.Get();
  ASSERT_NE(effect, nullptr);
  const glm::vec3 at = effect->GetTransform().Position();
  EXPECT_NEAR(at.x, 3.0f, 1e-3f);
  EXPECT_NEAR(at.z, 4.0f, 1e-3f);
  EXPECT_GT(at.y, 0.0f) << "above the tower's top";
}

}  // namespace
}  // namespace siege::test

namespace siege::test {
namespace {

// The level checker's even matches: a computer side given the player's soldiers carries exactly their
// properties, every kind, while the other sides keep their own.
TEST_F(BattleFixture, ASideMatchedToThePlayerGetsThePlayersSoldiers) {
  BattleServices& battle = engine::Service<BattleServices>();
  battle.SetAIProperty({2, 3}, {1, 1});
  for (RoleType kind : {RoleType::Infantry, RoleType::Cavalry, RoleType::Pikeman}) battle.SetPlayerProperty(kind, 5);
  // auto without a reference makes a copy, so a later change to side Three's values would show
  // against it.
  const auto untouched = battle.GetAIProperty(GroupType::Three, RoleType::Cavalry);
  battle.MatchPlayerProperty(GroupType::Two);
  for (RoleType kind : {RoleType::Infantry, RoleType::Cavalry, RoleType::Pikeman}) {
    SCOPED_TRACE(ToString(kind));
    EXPECT_EQ(battle.GetAIProperty(GroupType::Two, kind), battle.GetPlayerProperty(kind).MyProperty);
  }
  EXPECT_NE(battle.GetAIProperty(GroupType::Three, RoleType::Cavalry),
            battle.GetPlayerProperty(RoleType::Cavalry).MyProperty)
      << "strength row 1 and player level 5 differ, or the test shows nothing";
  EXPECT_EQ(battle.GetAIProperty(GroupType::Three, RoleType::Cavalry), untouched);
}

}  // namespace
}  // namespace siege::test
