/*
 * Checks how the path between two towers changes direction when either end starts or stops sending
 * or changes sides, and how the towers' records and the lines follow. The tests start a two-tower
 * level through BattleFixture, fetch the towers by id and then drive the path service directly. A
 * pair shares one path, whose A end is the tower that linked first. Enemies may send both ways at
 * once, which is Subtend, while towers of one side keep a single direction.
 */
#include "BattleFixture.h"

#include "engine/core/ServiceSet.h"
#include "src/battle/BattlePathServices.h"
#include "src/battle/LineServices.h"

namespace siege::test {
namespace {

class BattlePathTest : public BattleFixture {
protected:
  // Towers A (id 1) and B (id 2) with 30 units each; B's side as given.
  void Pair(GroupType a, GroupType b) { Start({Tower(1, a, {0, 0, 0}, 30, {2}), Tower(2, b, {0, 0, 10}, 30, {1})}); }
  BattlePathServices& Paths() { return engine::Service<BattlePathServices>(); }
  // Takes the first path in the list, so it is meant for levels with a single path and needs
  // AddBattlePath to have succeeded before.
  std::shared_ptr<BattlePathData> Path() { return Paths().AllBattlePath().front(); }
  // Expects the ID of a path, not of a tower.
  int LinesOf(int id) {
    int count = 0;
    for (const auto& line : engine::Service<LineServices>().CurUseLine()) count += line->ConnectId == id ? 1 : 0;
    return count;
  }
};

enum class Step { ASends, BSends, DropA, DropB };

// One row of the table: the side of tower B, the steps to replay and the state expected after the
// last one. Tower A is on side One in each row.
struct DirCase {
  const char* name;
  GroupType b;
  std::vector<Step> steps;
  PathDirType expected;
  bool aSends;
  bool bSends;
};

TEST_F(BattlePathTest, DirectionTableRowByRow) {
  // Traced for "Subtend, A dropped": A sends and gives AtoB, enemy B answers and gives Subtend,
  // then dropping A leaves BtoA. On the same side B's answer replaces A's flow instead of joining
  // it.
  const DirCase cases[] = {
      {"N, A sends", GroupType::Two, {Step::ASends}, PathDirType::AtoB, true, false},
      {"N, B sends", GroupType::Two, {Step::BSends}, PathDirType::BtoA, false, true},
      {"AtoB, B sends, enemies", GroupType::Two, {Step::ASends, Step::BSends}, PathDirType::Subtend, true, true},
      {"AtoB, B sends, same side", GroupType::One, {Step::ASends, Step::BSends}, PathDirType::BtoA, false, true},
      {"BtoA, A sends, enemies", GroupType::Two, {Step::BSends, Step::ASends}, PathDirType::Subtend, true, true},
      {"BtoA, A sends, same side", GroupType::One, {Step::BSends, Step::ASends}, PathDirType::AtoB, true, false},
      {"AtoB, A dropped", GroupType::Two, {Step::ASends, Step::DropA}, PathDirType::N, false, false},
      {"BtoA, B dropped", GroupType::Two, {Step::BSends, Step::DropB}, PathDirType::N, false, false},
      {"Subtend, A dropped", GroupType::Two, {Step::ASends, Step::BSends, Step::DropA}, PathDirType::BtoA, false, true},
      {"Subtend, B dropped", GroupType::Two, {Step::ASends, Step::BSends, Step::DropB}, PathDirType::AtoB, true, false},
  };
  for (const DirCase& c : cases) {
    SCOPED_TRACE(c.name);
    Pair(GroupType::One, c.b);
    BuildAI* a = Get(1);
    BuildAI* b = Get(2);
    // The path is made by A's first link and dropped back to N, so that A is tower 1 in every row.
    ASSERT_TRUE(Paths().AddBattlePath(a, b));
    Path()->Remove(a);
    for (Step step : c.steps) {
      switch (step) {
        case Step::ASends: EXPECT_TRUE(Paths().AddBattlePath(a, b)); break;
        case Step::BSends: EXPECT_TRUE(Paths().AddBattlePath(b, a)); break;
        case Step::DropA: Path()->Remove(a); break;
        case Step::DropB: Path()->Remove(b); break;
      }
    }
    // However often the two towers link and drop, the pair must not gain a second path.
    ASSERT_EQ(Paths().AllBattlePath().size(), 1u);
    EXPECT_EQ(Path()->PathDir(), c.expected);
    EXPECT_EQ(a->HaveUsePath(Path()->ID), c.aSends);
    EXPECT_EQ(b->HaveUsePath(Path()->ID), c.bSends);
    // One line for each direction in use: none for N, two for Subtend, otherwise one.
    int expectedLines = c.expected == PathDirType::N ? 0 : c.expected == PathDirType::Subtend ? 2 : 1;
    EXPECT_EQ(LinesOf(Path()->ID), expectedLines);
    // The rows share one fixture and reuse tower ids 1 and 2, so paths and lines have to be
    // cleared here; the next row expects exactly one path.
    engine::Service<BattleServices>().Recycle(false);
    engine::Service<LineServices>().RecycleAllLine();
  }
}

TEST_F(BattlePathTest, RecordsFollowTheFlowAndTheSides) {
  Pair(GroupType::One, GroupType::Two);
  BuildAI* a = Get(1);
  BuildAI* b = Get(2);
  Paths().AddBattlePath(a, b);
  EXPECT_EQ(a->AttackPath(), std::vector<BuildAI*>{b});
  EXPECT_EQ(b->BeAttackPath(), std::vector<BuildAI*>{a});
  // The flow from A to B goes on, but both ends are now on one side, so the entries must move from
  // the attack records to the reinforcement records on both towers.
  b->OnChangeGroupType(GroupType::One);
  EXPECT_TRUE(a->AttackPath().empty());
  EXPECT_EQ(a->SelfAddPath(), std::vector<BuildAI*>{b}) << "the incoming attack turns into reinforcement";
  EXPECT_EQ(b->BeSelfAddPath(), std::vector<BuildAI*>{a});
}

TEST_F(BattlePathTest, RefusalsAndReuse) {
  Pair(GroupType::One, GroupType::Two);
  BuildAI* a = Get(1);
  BuildAI* b = Get(2);
  EXPECT_FALSE(Paths().AddBattlePath(a, a));
  EXPECT_TRUE(Paths().AddBattlePath(a, b));
  EXPECT_FALSE(Paths().AddBattlePath(a, b)) << "already sending";
  int id = Path()->ID;
  // Removing sets the direction to N but keeps the path in the list, so the next link finds it
  // again under the same ID.
  Paths().RemovePath(id);
  EXPECT_EQ(Path()->PathDir(), PathDirType::N);
  EXPECT_TRUE(Paths().AddBattlePath(a, b));
  EXPECT_EQ(Path()->ID, id) << "the pair's path is reused";
  // The direction is told from the order of the arguments: the path runs from a to b, so asking
  // with b first gives BtoA.
  EXPECT_EQ(Paths().GetBattlePathMeg(b, a), PathDirType::BtoA);
}

TEST_F(BattlePathTest, CapturedTowerStopsOnlyItsOwnHalf) {
  Pair(GroupType::One, GroupType::Two);
  BuildAI* a = Get(1);
  BuildAI* b = Get(2);
  Paths().AddBattlePath(a, b);
  Paths().AddBattlePath(b, a);
  // Both halves are active when B changes to a third side. B's own sending stops, while A's attack
  // continues because B is still an enemy. HavePath is then false for B even though A's flow still
  // arrives there.
  b->OnChangeGroupType(GroupType::Three);
  EXPECT_EQ(Path()->PathDir(), PathDirType::AtoB);
  EXPECT_FALSE(b->HavePath());
}

}  // namespace
}  // namespace siege::test
