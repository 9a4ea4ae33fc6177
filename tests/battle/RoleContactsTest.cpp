#include "BattleFixture.h"

#include "engine/core/ServiceSet.h"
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
    BattlePathServices& paths = engine::Service<BattlePathServices>();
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
        EXPECT_TRUE(engine::Service<BattlePathServices>().AddBattlePath(Get(4), Get(3)));
      }
      for (int f = 0; f < framesPerSecond; ++f) {
        if (syncTransforms) engine::Service<RoleServices>().SyncTransforms();
        RunFrames(1, dt);
      }
      std::ostringstream out;
      for (RoleAI* role : engine::Service<RoleServices>().AllRoles()) {
        glm::vec3 p = role->Pos();
        out << role->GetObject().ActiveSelf() << role->Die << role->Attack << ' ' << role->HP << ' ' << p.x << ','
            << p.z << ';';
        fights += role->Die && role->Attack ? 1 : 0;
      }
      for (int id = 1; id <= 4; ++id) {
        out << '|' << static_cast<int>(Get(id)->MyGroupType()) << ':' << Get(id)->Number.x;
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
  engine::Service<BuildServices>().Pause(true);
  const BattlePathMeg meg = Get(1)->AllPath.back().second;
  RoleAI* soldier = engine::Service<RoleServices>().ShowRole(meg, nullptr, RoleType::Infantry, 5);
  const glm::vec3 start = soldier->Pos();
  RunFrames(30);
  ASSERT_NE(soldier->Pos(), start) << "the soldier walks";
  engine::World::Current().Frame(1.0f / 60.0f, true);
  EXPECT_EQ(soldier->GetTransform().LocalPosition(), soldier->Pos());

  RunFrames(10);
  soldier->OnDie(true);
  EXPECT_EQ(soldier->GetTransform().LocalPosition(), soldier->Pos()) << "the death clip plays where it fell";
}

// A long frame walks two soldiers further than they reach: the contact pass must still see
// them meet, whatever the frame time, with the same outcome as at 60 frames a second.
TEST_F(RoleContactsTest, EnemiesMeetWhateverTheFrameTime) {
  // Strength left; a soldier that reaches the tower keeps its own.
  struct Outcome {
    double mineLeft, theirsLeft;
  };
  auto meet = [&](float dt, float length) {
    Start({Tower(1, GroupType::One, {0, 0, 0}, 30, {2}), Tower(2, GroupType::Two, {0, 0, length}, 30, {1})});
    BattlePathServices& paths = engine::Service<BattlePathServices>();
    EXPECT_TRUE(paths.AddBattlePath(Get(1), Get(2)) && paths.AddBattlePath(Get(2), Get(1)));
    engine::Service<BuildServices>().Pause(true);
    BattlePathMeg there, back;
    for (const auto& [id, meg] : Get(1)->AllPath) {
      if (meg.End == Get(2)) there = meg;
    }
    for (const auto& [id, meg] : Get(2)->AllPath) {
      if (meg.End == Get(1)) back = meg;
    }
    RoleAI* mine = engine::Service<RoleServices>().ShowRole(there, nullptr, RoleType::Infantry, 5);
    RoleAI* theirs = engine::Service<RoleServices>().ShowRole(back, nullptr, RoleType::Infantry, 3);
    // Long enough for both to reach the far tower untouched if they never met.
    RunFrames(static_cast<int>(length / 2.0f / dt), dt);
    Outcome outcome{mine->HP, theirs->HP};
    Restart();
    return outcome;
  };
  // Whether a long frame jumps the pair past each other depends on where the frames fall:
  // paths of several lengths cover both.
  for (float length : {10.0f, 10.3f, 10.6f, 10.9f, 11.2f, 11.5f}) {
    const Outcome reference = meet(1.0f / 60.0f, length);
    ASSERT_LT(reference.mineLeft, 5.0) << "they fought";
    ASSERT_LE(reference.theirsLeft, RoleAI::DeadHp) << "the stronger soldier won";
    for (float dt : {0.1f, 0.2f, 0.25f}) {
      SCOPED_TRACE(::testing::Message() << "a path of " << length << ", frames of " << dt << " s");
      const Outcome outcome = meet(dt, length);
      EXPECT_DOUBLE_EQ(outcome.mineLeft, reference.mineLeft);
      EXPECT_DOUBLE_EQ(outcome.theirsLeft, reference.theirsLeft);
    }
  }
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
