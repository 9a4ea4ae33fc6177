/*
 * Follows a level from its start to its result: when a battle counts as won or lost, which rewards
 * are offered, how the camera and the cutting of lines behave, and how loading, restarting and
 * automatic play run through. The fixture puts a recording window and an ad view without luck into
 * the shared battle hooks, so a test can read the reported results from lists. Some tests change a
 * tower's side directly on a small map, while others load a level and run frames until the wanted
 * scene is reached.
 */
#include "BattleFixture.h"

#include "engine/core/Random.h"
#include "engine/core/ServiceSet.h"
#include "src/battle/BattleFlow.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattlePathServices.h"
#include "src/battle/CameraController.h"
#include "src/battle/LineServices.h"
#include "src/battle/PlayerAIServices.h"
#include "src/battle/RoleAI.h"

#include <sstream>

namespace siege::test {
namespace {

// Keeps the outcomes in the order they arrive, so comparing the whole list also catches a result
// reported twice.
class RecordingWindow : public IBattleWindow {
public:
  void OpenVictor(bool victory) override { victor.push_back(victory); }
  void OpenGoldReward(int, bool victory) override { reward.push_back(victory); }
  std::vector<bool> victor;
  std::vector<bool> reward;
};

class LevelFlowTest : public BattleFixture {
protected:
  void SetUp() override {
    BattleFixture::SetUp();
    window = std::make_shared<RecordingWindow>();
    engine::Service<BattleHooks>().SetWindow(window);
    engine::Service<BattleHooks>().SetAds(std::make_shared<NoLuck>());
  }
  // Super rewards left for today, but the random draw never offers one.
  struct NoLuck : IAdView {
    bool CanShowSuperReward() const override { return true; }
    bool TryOpenSuperReward() const override { return false; }
  };
  std::shared_ptr<RecordingWindow> window;
};

TEST_F(LevelFlowTest, WinNeedsTheNeutralTowersToo) {
  PlayerAIData two;
  two.GroupType = GroupType::Two;
  Start({Tower(1, GroupType::One, {0, 0, 0}, 30), Tower(2, GroupType::Two, {0, 0, 10}, 0),
         Tower(3, GroupType::Zero, {9, 0, 0}, 0)},
        {two});
  Get(2)->OnChangeGroupType(GroupType::One);
  EXPECT_TRUE(window->victor.empty());
  Get(3)->OnChangeGroupType(GroupType::One);
  EXPECT_EQ(window->victor, std::vector<bool>{true});
  EXPECT_TRUE(engine::Service<LevelServices>().Victory);
}

TEST_F(LevelFlowTest, LosingTheLastTowerEndsAtOnce) {
  PlayerAIData two, three;
  two.GroupType = GroupType::Two;
  three.GroupType = GroupType::Three;
  Start({Tower(1, GroupType::One, {0, 0, 0}, 0), Tower(2, GroupType::Two, {0, 0, 10}, 5),
         Tower(3, GroupType::Three, {9, 0, 0}, 5)},
        {two, three});
  // Sides Two and Three both still stand, yet the level is decided: the player holds no tower, so
  // the defeat does not wait for a single side to remain.
  Get(1)->OnChangeGroupType(GroupType::Two);
  EXPECT_EQ(window->victor, std::vector<bool>{false});
}

struct RewardCase {
  int design;
  bool victory;
  bool offered;
};

TEST_F(LevelFlowTest, SuperRewardChoicePerDesign) {
  // Design and result decide together: 10006 offers the reward after a defeat but not after a
  // victory, while 10005 offers it after a victory. NoLuck refuses the random offer, so a true
  // here does not come from a draw.
  const RewardCase cases[] = {{10001, true, false}, {10004, false, false}, {10005, true, true},  {10006, true, false},
                              {10006, false, true}, {10008, false, true},  {10007, false, false}};
  for (const RewardCase& c : cases) {
    LevelConfig design;
    design.LevelId = c.design;
    LevelServices& levels = engine::Service<LevelServices>();
    levels.CurLevelConfigPtr = &design;
    levels.Victory = c.victory;
    levels.GetCanOpenSuperReward();
    EXPECT_EQ(levels.NeedOpenSuperReward, c.offered) << c.design << " " << c.victory;
  }
}

TEST_F(LevelFlowTest, CameraTopViewCentresOnTheMapRows) {
  // Both values equal half the rows in whole numbers plus 0.5: 9 rows give 4 + 0.5 and 10 rows
  // give 5 + 0.5.
  for (auto [rows, z] : {std::pair{9, 4.5f}, std::pair{10, 5.5f}}) {
    LevelConfig design;
    design.MyMapPlaneData.MapSize = {8, rows};
    engine::Service<LevelServices>().CurLevelConfigPtr = &design;
    CameraController& camera = CameraController::Ensure();
    // The first round leaves the camera moving, and a moving camera refuses SetCamera, so the flag
    // is cleared before the next request.
    camera.onChange = false;
    ASSERT_TRUE(camera.SetCamera(CameraType::BattleModel_0));
    EXPECT_FLOAT_EQ(camera.PosTarget.z, z) << rows;
    EXPECT_FALSE(camera.SetCamera(CameraType::BattleModel_1)) << "a moving camera ignores requests";
  }
}

TEST_F(LevelFlowTest, ProjectionRoundTripsThroughTheScreen) {
  CameraController& camera = CameraController::Ensure();
  camera.GetTransform().SetPosition({3.5f, 17.0f, -1.0f});
  camera.GetTransform().SetEulerAngles({70.0f, 0.0f, 0.0f});
  camera.FieldOfView = 50.0f;
  glm::vec3 world(2.0f, 0.0f, 7.0f);
  glm::vec3 screen = camera.WorldToScreenPoint(world);
  CameraRay ray = camera.ScreenPointToRay(glm::vec2(screen));
  // The world point lies on the ground, so the way back ends where the ray meets y = 0, which is
  // Origin.y + t * Direction.y = 0. The direction needs no unit length for this.
  float t = -ray.Origin.y / ray.Direction.y;
  glm::vec3 back = ray.Origin + ray.Direction * t;
  EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f);
}

TEST_F(LevelFlowTest, SwipeCutsNearEitherEndAreIgnored) {
  Start({Tower(1, GroupType::One, {0, 0, 0}, 30, {2}), Tower(2, GroupType::Two, {0, 0, 10}, 5)});
  engine::Service<BattlePathServices>().AddBattlePath(Get(1), Get(2));
  LineServices& lines = engine::Service<LineServices>();
  ASSERT_EQ(lines.CurUseLine().size(), 1u);
  uint64_t hash = lines.CurUseLine().front()->GObj.Id();
  // The towers stand at z 0 and 10, so 1.3 and 8.7 both lie 1.3 from an end, while the later cut
  // at 5.0 is well clear of both. The hash stays usable because these two cuts leave the line in
  // place.
  lines.SliceLineFormHash(hash, {0.0f, 0.0f, 1.3f});
  lines.SliceLineFormHash(hash, {0.0f, 0.0f, 8.7f});
  EXPECT_EQ(lines.CurUseLine().size(), 1u) << "1.3 units from an end (1.69 squared) is ignored";
  lines.SliceLineFormHash(hash, {0.0f, 0.1f, 5.0f});
  EXPECT_TRUE(lines.CurUseLine().empty());
  EXPECT_FALSE(Get(1)->HavePath());
}

TEST_F(LevelFlowTest, LoadBattleToWinToMainMenuOnTheNextLevel) {
  // The first level's tutorial would hold the battle at its first help page.
  engine::Service<BattleHooks>().Guide().SkipAllGuides();
  engine::Service<BattleHooks>().PlayerData().SetNowLevelId(10001);
  BattleFlow::LoadBattle();
  RunFrames(1);
  EXPECT_TRUE(engine::Service<BattleServices>().IsPause()) << "paused while the camera flies in";
  ASSERT_TRUE(
      BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 10));
  EXPECT_FALSE(engine::Service<BattleServices>().IsPause());
  for (const auto& [id, tower] : engine::Service<BuildServices>().AllBuild()) {
    if (!tower->IsGroup(GroupType::One)) tower->OnChangeGroupType(GroupType::One);
  }
  ASSERT_EQ(window->victor, std::vector<bool>{true});
  // Read before LevelComplete pays out, so the reward is checked as a gain of 40 whatever the
  // player owned.
  int gold = engine::Service<BattleHooks>().PlayerData().Gold();
  engine::Service<LevelServices>().LevelComplete(true, 0);
  EXPECT_EQ(engine::Service<BattleHooks>().PlayerData().Gold(), gold + 40);
  EXPECT_EQ(engine::Service<BattleHooks>().PlayerData().NowLevelId(), 10002);
  ASSERT_TRUE(BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Main); }, 10));
  EXPECT_TRUE(engine::Service<BuildServices>().AllBuild().empty());
}

TEST_F(LevelFlowTest, RestartAfterReviveBuildsWithTheReviveRateThenResets) {
  BattleFlow::LoadBattle();
  ASSERT_TRUE(
      BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 10));
  BattleServices& battle = engine::Service<BattleServices>();
  BuildAI* player = engine::Service<BuildServices>().FindGroupBuildAi(GroupType::One).front();
  double plain = player->FightValue();
  battle.SetInGamePlayAD(true);
  battle.ResetGame();
  // ResetGame builds the towers anew, so the player's tower is fetched again and the old pointer
  // is not used past the reset. The plain fight value was read beforehand; a value of 10 would
  // give 15 HP here.
  BuildAI* restarted = engine::Service<BuildServices>().FindGroupBuildAi(GroupType::One).front();
  EXPECT_DOUBLE_EQ(restarted->HP, plain * 1.5) << "made while the revive rate holds";
  EXPECT_FALSE(battle.InGamePlayAD());
  EXPECT_FLOAT_EQ(battle.FightValueRate, 1.0f);
  EXPECT_EQ(engine::Service<BuildServices>().AllBuild().size(),
            engine::Service<LevelServices>().CurLevelConfig().BuildStartDatas.size());
}

TEST_F(LevelFlowTest, AutoplayTableIsTheSameForTheSameSeed) {
  // Captures the fixture itself, so root is read afresh after the second SetUp. Seeding inside
  // makes both runs begin with the same draws.
  auto play = [&] {
    engine::Random::Seed(7);
    std::ostringstream out;
    BattleAutoplay::PrintTable(BattleAutoplay::PlayLevels(10001, 10002, *root), out);
    return out.str();
  };
  std::string first = play();
  // Gives the second run a fresh battle. The calls stay paired, as the test framework adds the
  // last TearDown itself.
  TearDown();
  SetUp();
  EXPECT_EQ(play(), first);
  // Two empty tables would be equal too, so this checks that the second level appears.
  EXPECT_NE(first.find("10002"), std::string::npos);
}

}  // namespace
}  // namespace siege::test
