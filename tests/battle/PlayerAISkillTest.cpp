// The smarter opponent presets' decisions, each shown on a small hand-made map
// where the plain decisions would choose differently.
#include "BattleFixture.h"

#include "engine/core/ServiceSet.h"
#include "src/battle/BattlePathServices.h"
#include "src/battle/PlayerAIForesight.h"
#include "src/battle/PlayerAIServices.h"

namespace siege::test {
namespace {

class PlayerAISkillTest : public BattleFixture {
protected:
  // Side Two plays with these skills; it always tries attack first.
  static PlayerAIData Opponent(AIData skills) {
    PlayerAIData two;
    two.GroupType = GroupType::Two;
    two.AiDataType = AiDataType::Custom;
    skills.AttackWeight = 1;
    skills.SelfAddWeight = 0;
    two.AiData = skills;
    return two;
  }

  static BuildStartData Kind(BuildStartData tower, RoleType kind, TowerGainType type = TowerGainType::Normal) {
    tower.ShowRoleType = kind;
    tower.TowerType = type;
    return tower;
  }

  PlayerAI& Ai() { return *engine::Service<PlayerAIServices>().PlayerAis()[1]; }
  PathDirType Dir(int from, int target) {
    return engine::Service<BattlePathServices>().GetBattlePathMeg(Get(from), Get(target));
  }
  bool Sends(int from, int target) {
    PathDirType dir = Dir(from, target);
    return dir == PathDirType::AtoB || dir == PathDirType::Subtend;
  }
  void Link(int from, int target) {
    ASSERT_TRUE(engine::Service<BattlePathServices>().AddBattlePath(Get(from), Get(target)));
  }
};

template <typename Case>
class SkillCases : public PlayerAISkillTest, public ::testing::WithParamInterface<Case> {};

AIData LookAhead() {
  AIData skills;
  skills.IsLookAhead = true;
  return skills;
}

// Tower 2 (side Two, 14 units) can reach the player's tower 1 and the neutral tower 3. The player's tower,
// 60 of 95 and sending nothing, grows faster than tower 2 could ever wear it down.
struct LookAheadCase {
  const char* name;
  int neutral;   // units of neutral tower 3; 0: no neutral tower in reach
  int expected;  // the tower attacked, 0: none
};
using LookAheadTest = SkillCases<LookAheadCase>;

TEST_P(LookAheadTest, AttacksOnlyWhereTheArrivalsBeatTheTargetsGrowth) {
  const LookAheadCase& c = GetParam();
  std::vector<int> links = {1};
  if (c.neutral > 0) links.push_back(3);
  Start({Tower(1, GroupType::One, {0, 0, 0}, 60), Tower(2, GroupType::Two, {0, 0, 6}, 14, links),
         Tower(3, GroupType::Zero, {6, 0, 6}, c.neutral > 0 ? c.neutral : 1)},
        {Opponent(LookAhead())});
  Ai().CheckAllBuilds();
  EXPECT_EQ(Sends(2, 1), c.expected == 1);
  EXPECT_EQ(Sends(2, 3), c.expected == 3);
}

INSTANTIATE_TEST_SUITE_P(PlayerAISkill, LookAheadTest,
                         ::testing::Values(LookAheadCase{"a neutral tower in reach rather than the growing one", 12, 3},
                                           LookAheadCase{"no attack when only the growing tower is in reach", 0, 0}));

// A cavalry tower beats infantry and loses to pikemen; a pikeman tower stops cavalry. The countered
// neutral tower holds one unit more, so a side that does not know the counters takes the other one.
struct CounterCase {
  RoleType attacker;
  RoleType beaten;
  RoleType other;
  bool knowsCounters;
  int expected;
};
using CounterTest = SkillCases<CounterCase>;

TEST_P(CounterTest, KnowingTheCountersPicksTheKindTheAttackerBeats) {
  const CounterCase& c = GetParam();
  AIData skills = LookAhead();
  skills.IsKnowCounters = c.knowsCounters;
  Start({Tower(1, GroupType::One, {0, 0, -9}, 20), Kind(Tower(2, GroupType::Two, {0, 0, 0}, 30, {3, 4}), c.attacker),
         Kind(Tower(3, GroupType::Zero, {-5, 0, 5}, 11), c.beaten),
         Kind(Tower(4, GroupType::Zero, {5, 0, 5}, 10), c.other)},
        {Opponent(skills)});
  Ai().CheckAllBuilds();
  EXPECT_TRUE(Sends(2, c.expected));
  EXPECT_FALSE(Sends(2, c.expected == 3 ? 4 : 3));
}

INSTANTIATE_TEST_SUITE_P(
    PlayerAISkill, CounterTest,
    ::testing::Values(CounterCase{RoleType::Cavalry, RoleType::Infantry, RoleType::Pikeman, true, 3},
                      CounterCase{RoleType::Cavalry, RoleType::Infantry, RoleType::Pikeman, false, 4},
                      CounterCase{RoleType::Pikeman, RoleType::Cavalry, RoleType::Infantry, true, 3},
                      CounterCase{RoleType::Infantry, RoleType::Pikeman, RoleType::Cavalry, true, 3}));

// Two towers of side Two can each reach the neutral tower 3 (25 units); tower 5 could also take the
// neutral tower 4 (12 units), which is far, alone. Ganging up, both strike tower 3 in one decision.
using GangUpTest = SkillCases<bool>;

TEST_P(GangUpTest, SendsEveryTowerAtTheTargetTheSideTakesSoonest) {
  const bool gangUp = GetParam();
  AIData skills = LookAhead();
  skills.IsGangUp = gangUp;
  Start({Tower(1, GroupType::One, {0, 0, -12}, 20), Tower(2, GroupType::Two, {-3, 0, 0}, 40, {3}),
         Tower(5, GroupType::Two, {3, 0, 0}, 40, {3, 4}), Tower(3, GroupType::Zero, {0, 0, 4}, 25),
         Tower(4, GroupType::Zero, {9, 0, 0}, 12)},
        {Opponent(skills)});
  Ai().CheckAllBuilds();
  EXPECT_TRUE(Sends(2, 3));
  EXPECT_EQ(Sends(5, 3), gangUp) << "alone, one tower attacks a decision";
  EXPECT_FALSE(Sends(5, 4));
}

INSTANTIATE_TEST_SUITE_P(PlayerAISkill, GangUpTest, ::testing::Bool());

// Tower 3 of side Two (12 units) is attacked by two big player towers and falls within seconds while it
// sends to the neutral tower 4. Guarding, it stops sending and tower 2 reinforces it.
using GuardTest = SkillCases<bool>;

TEST_P(GuardTest, ATowerAboutToFallIsPulledBackAndHelped) {
  const bool guard = GetParam();
  AIData skills = LookAhead();
  skills.IsGuardFalling = guard;
  Start({Tower(1, GroupType::One, {-4, 0, 0}, 60), Tower(6, GroupType::One, {4, 0, 0}, 60),
         Tower(3, GroupType::Two, {0, 0, 4}, 12, {2, 4}), Tower(2, GroupType::Two, {0, 0, 9}, 40, {3, 4}),
         Tower(4, GroupType::Zero, {6, 0, 9}, 30)},
        {Opponent(skills)});
  Link(1, 3);
  Link(6, 3);
  Link(3, 4);
  Ai().CheckAllBuilds();
  EXPECT_EQ(Sends(2, 3), guard);
  EXPECT_EQ(Sends(3, 4), !guard);
}

INSTANTIATE_TEST_SUITE_P(PlayerAISkill, GuardTest, ::testing::Bool());

// A link side Two made earlier is withdrawn once it no longer pays, and kept while it does.
struct CutCase {
  const char* name;
  bool attack;       // tower 2 attacks the player's tower 1, else it reinforces its own tower 3
  int units;         // of the tower at the far end
  int max;           // its maximum
  bool farEndSends;  // the player's tower sends to the neutral tower 4 and so does not grow
  bool cut;
};
using CutTest = SkillCases<CutCase>;

TEST_P(CutTest, WithdrawsALinkThatNoLongerPays) {
  const CutCase& c = GetParam();
  AIData skills = LookAhead();
  skills.IsCutUnpaid = true;
  BuildStartData far =
      c.attack ? Tower(1, GroupType::One, {0, 0, 0}, c.units, {4}) : Tower(3, GroupType::Two, {6, 0, 6}, c.units, {2});
  far.MaxNum = c.max;
  std::vector<BuildStartData> towers = {far, Tower(2, GroupType::Two, {0, 0, 6}, 35, {1, 3}),
                                        Tower(4, GroupType::Zero, {-9, 0, 0}, 90)};
  towers.push_back(c.attack ? Tower(3, GroupType::Two, {6, 0, 6}, 5) : Tower(1, GroupType::One, {0, 0, -9}, 5));
  Start(towers, {Opponent(skills)});
  if (c.farEndSends) Link(1, 4);
  const int end = c.attack ? 1 : 3;
  Link(2, end);
  Ai().DoCutUnpaid(PlayerAIForesight(false));
  EXPECT_EQ(!Sends(2, end), c.cut);
}

INSTANTIATE_TEST_SUITE_P(PlayerAISkill, CutTest,
                         ::testing::Values(CutCase{"an attack on a tower that outgrows it", true, 60, 95, false, true},
                                           CutCase{"an attack on a tower that sends elsewhere", true, 12, 95, true,
                                                   false},
                                           CutCase{"help to a full tower", false, 30, 30, false, true},
                                           CutCase{"help to a small tower", false, 5, 95, false, false}));

// Tower 2 of side Two can reach only the neutral tower 3. A tower makes soldiers faster the bigger it is,
// so a side that grows first lets a small tower grow rather than open a slow attack.
struct GrowCase {
  const char* name;
  int units;    // of tower 2; from 50 on it makes soldiers at its fastest
  int neutral;  // units of tower 3
  bool growFirst;
  bool attacks;
};
using GrowFirstTest = SkillCases<GrowCase>;

TEST_P(GrowFirstTest, ASmallTowerGrowsBeforeItOpensASlowAttack) {
  const GrowCase& c = GetParam();
  AIData skills = LookAhead();
  skills.IsGrowFirst = c.growFirst;
  Start({Tower(1, GroupType::One, {0, 0, -9}, 20), Tower(2, GroupType::Two, {0, 0, 0}, c.units, {3}),
         Tower(3, GroupType::Zero, {0, 0, 5}, c.neutral)},
        {Opponent(skills)});
  Ai().CheckAllBuilds();
  EXPECT_EQ(Sends(2, 3), c.attacks);
}

INSTANTIATE_TEST_SUITE_P(PlayerAISkill, GrowFirstTest,
                         ::testing::Values(GrowCase{"a small tower waits", 20, 25, true, false},
                                           GrowCase{"without the skill it attacks", 20, 25, false, true},
                                           GrowCase{"a capture within moments does not wait", 20, 2, true, true},
                                           GrowCase{"a tower at its fastest attacks", 55, 25, true, true}));

}  // namespace
}  // namespace siege::test
