#include "BattleFixture.h"

#include "engine/physics/PhysicsSystem.h"
#include "src/battle/BattlePathServices.h"
#include "src/battle/RoleAI.h"
#include "src/battle/RoleServices.h"
#include "src/battle/RoleWalk.h"
#include "src/battle/RoleWalkSystem.h"

#include <sstream>
#include <string>
#include <vector>

namespace siege::test {
namespace {

class RoleContactsTest : public BattleFixture {
protected:
  // Two crossing paths sent on from both ends and a third from the strongest tower, so that
  // soldiers of other paths overlap at the crossing.
  void StartCrossing() {
    Start({Tower(1, GroupType::One, {0, 0, 0}, 40, {2, 3}), Tower(2, GroupType::Two, {0, 0, 14}, 12, {1}),
           Tower(3, GroupType::Three, {-7, 0, 7}, 30, {4, 1}), Tower(4, GroupType::Two, {7, 0, 7}, 25, {3})});
    BattlePathServices& paths = BattlePathServices::Instance();
    ASSERT_TRUE(paths.AddBattlePath(Get(1), Get(2)) && paths.AddBattlePath(Get(2), Get(1)));
    ASSERT_TRUE(paths.AddBattlePath(Get(3), Get(4)) && paths.AddBattlePath(Get(4), Get(3)));
    ASSERT_TRUE(paths.AddBattlePath(Get(1), Get(3)));
  }

  // Every soldier's and tower's state, every second of `seconds`.
  std::vector<std::string> Trace(int seconds, float dt, bool syncTransforms = false) {
    std::vector<std::string> samples;
    const int framesPerSecond = static_cast<int>(1.0f / dt + 0.5f);
    for (int s = 0; s < seconds; ++s) {
      if (s == SideChangeSecond) {
        // Tower 4 changes side and sends again: two sides walk one way on the path to tower 3.
        Get(4)->OnChangeGroupType(GroupType::One);
        Get(4)->AddNumber(20);
        EXPECT_TRUE(BattlePathServices::Instance().AddBattlePath(Get(4), Get(3)));
      }
      for (int f = 0; f < framesPerSecond; ++f) {
        if (syncTransforms) RoleServices::Instance().SyncTransforms();
        RunFrames(1, dt);
      }
      std::ostringstream out;
      for (RoleAI* role : RoleServices::Instance().AllRoles()) {
        glm::vec3 p = role->Pos();
        out << role->GetObject().ActiveSelf() << role->Die << role->Attack << ' ' << role->HP << ' ' << p.x << ','
            << p.z << ';';
        fights += role->Die && role->Attack ? 1 : 0;
      }
      for (int id = 1; id <= 4; ++id) {
        out << '|' << static_cast<int>(Get(id)->MyGroupType()) << ':' << Get(id)->Numner.x;
      }
      samples.push_back(out.str());
    }
    return samples;
  }

  void Restart() {
    GameTest::TearDown();
    SetUp();
  }

  static constexpr int SideChangeSecond = 6;
  int fights = 0;
};

TEST_F(RoleContactsTest, PairingPerPathFightsTheSameBattleAsTheGenericPass) {
  StartCrossing();
  const std::vector<std::string> perPath = Trace(40, 1.0f / 60.0f);
  EXPECT_GT(fights, 0) << "the armies met";

  Restart();
  // The same battle with every soldier pair left to the generic pass, which reads the
  // soldiers' transforms.
  RoleWalkSystem::Get(engine::World::Current());
  engine::PhysicsSystem::Get().SetContactSource(nullptr, BattleLayers::RoleLayer);
  StartCrossing();
  const std::vector<std::string> generic = Trace(40, 1.0f / 60.0f, true);
  ASSERT_EQ(perPath.size(), generic.size());
  for (size_t s = 0; s < perPath.size(); ++s) ASSERT_EQ(perPath[s], generic[s]) << "second " << s + 1;
}

TEST_F(RoleContactsTest, DrawingSeesTheWalkedPlaceAndTheFallenWhereTheyFell) {
  StartCrossing();
  BuildServices::Instance().Pause(true);
  const BattlePathMeg meg = Get(1)->AllPtah.back().second;
  RoleAI* soldier = RoleServices::Instance().ShowRole(meg, nullptr, RoleType::Infantry, 5);
  const glm::vec3 start = soldier->Pos();
  RunFrames(30);
  ASSERT_NE(soldier->Pos(), start) << "the soldier walks";
  engine::World::Current().Frame(1.0f / 60.0f, true);
  EXPECT_EQ(soldier->GetTransform().LocalPosition(), soldier->Pos());

  RunFrames(10);
  soldier->OnDie(true);
  EXPECT_EQ(soldier->GetTransform().LocalPosition(), soldier->Pos()) << "the death clip plays where it fell";
}

TEST(RoleWalkTest, OnlySoldiersLiveWhenTheUpdatePassBeganWalkInIt) {
  engine::World::Reset();
  RoleWalk walk;
  std::vector<engine::Object*> objects;
  for (int i = 0; i < 3; ++i) {
    objects.push_back(engine::World::Create("soldier"));
    const uint32_t index = walk.Add(objects.back()->AddComponent<RoleAI>());
    walk.Moving[index] = 1;
    walk.Speed[index] = 1.0f;
    walk.Arrival[index] = 1e9f;
  }
  walk.Enlist(0);
  walk.Enlist(1);
  walk.BeginUpdate();
  walk.Enlist(2);  // sent during the pass
  walk.Delist(1);  // taken out before its turn
  walk.Advance(0.5f);
  EXPECT_EQ(walk.Position[0].z, 0.5f);
  EXPECT_EQ(walk.Position[1].z, 0.0f);
  EXPECT_EQ(walk.Position[2].z, 0.0f);

  walk.BeginUpdate();
  walk.Advance(0.5f);
  EXPECT_EQ(walk.Position[0].z, 1.0f);
  EXPECT_EQ(walk.Position[1].z, 0.0f);
  EXPECT_EQ(walk.Position[2].z, 0.5f);
  EXPECT_FLOAT_EQ(walk.Walked[2], 0.25f) << "squared distance from the start";
  engine::World::Reset();
}

}  // namespace
}  // namespace siege::test
