// Walls between towers that may not link: which pairs get one, and a drag
// across one in the shipped level that has it.
#include "support/GameTest.h"

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiRoot.h"
#include "src/base/Define.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/CameraController.h"
#include "src/battle/InputController.h"
#include "src/battle/LevelServices.h"
#include "src/battle/LinkWalls.h"
#include "src/config/LanguageHelper.h"
#include "src/player/GuideService.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/GameController.h"

#include <algorithm>
#include <string>
#include <vector>

namespace siege::test {
namespace {

BuildStartData Tower(int id, glm::vec3 pos, std::vector<int> links) {
  BuildStartData tower;
  tower.BuildId = id;
  tower.Pos = pos;
  tower.CanLinkBuildId = std::move(links);
  return tower;
}

TEST(LinkWallsFind, OnlyPairsInPlainSightThatMayNotLinkGetAWall) {
  BarrierData stone;
  // The stone lies at z 3, halfway between the towers at z 0 and 6, and so blocks their line of
  // sight.
  stone.Position = {0.0f, 0.0f, 3.0f};
  stone.Scale = {2.0f, 1.0f, 1.0f};
  struct Case {
    const char* name;
    std::vector<BuildStartData> towers;
    std::vector<BarrierData> barriers;
    size_t walls;
  };
  // A link in one direction is enough to spare a pair the wall. In the third row tower 3 stands
  // 0.3 beside the line and still counts as in between, and its own pairs are linked, so no wall
  // is left.
  const Case cases[] = {
      {"kept apart in plain sight", {Tower(1, {0, 0, 0}, {}), Tower(2, {0, 0, 6}, {})}, {}, 1},
      {"linked one way", {Tower(1, {0, 0, 0}, {2}), Tower(2, {0, 0, 6}, {})}, {}, 0},
      {"a third tower between",
       {Tower(1, {0, 0, 0}, {3}), Tower(2, {0, 0, 6}, {3}), Tower(3, {0.3f, 0, 3}, {1, 2})},
       {},
       0},
      {"a barrier between", {Tower(1, {0, 0, 0}, {}), Tower(2, {0, 0, 6}, {})}, {stone}, 0},
  };
  for (const Case& c : cases) {
    LevelConfig level;
    level.BuildStartDatas = c.towers;
    level.BarrierDatas = c.barriers;
    EXPECT_EQ(LinkWalls::Find(level).size(), c.walls) << c.name;
  }
  LevelConfig level;
  // The offsets in x and z are equal, which gives a turn of 45 degrees, and the midpoint of (0, 0)
  // and (4, 4) is (2, 2).
  level.BuildStartDatas = {Tower(1, {0, 0, 0}, {}), Tower(2, {4, 0, 4}, {})};
  const auto walls = LinkWalls::Find(level);
  ASSERT_EQ(walls.size(), 1u);
  EXPECT_NEAR(walls[0].Position.x, 2.0f, 1e-4f) << "halfway";
  EXPECT_NEAR(walls[0].Position.z, 2.0f, 1e-4f);
  EXPECT_NEAR(walls[0].Turn, 45.0f, 1e-3f) << "its thin side along the link, its long side across";
}

// The shipped level whose wall keeps tower 1 from tower 3, played in the started game.
class WalledLevelTest : public GameTest {
protected:
  // The order matters: guides are skipped and the level is chosen before loading, and the scene
  // must be the battle before the pause is waited out. A fatal failure here keeps the test body
  // from running.
  void SetUp() override {
    GameTest::SetUp();
    AutoplayLauncher::StartGame();
    engine::Service<GuideService>().SkipAllGuides();
    engine::Service<BattleHooks>().PlayerData().SetNowLevelId(WalledLevel);
    engine::RequireService<GameController>().LoadBattle();
    ASSERT_TRUE(
        BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30));
    ASSERT_TRUE(BattleAutoplay::RunUntil([] { return !engine::Service<BattleServices>().IsPause(); }, 5));
    ASSERT_EQ(engine::Service<LevelServices>().CurLevelConfig().LevelId, WalledLevel);
  }

  // Needs an existing camera that has come to rest, as the result holds just for the camera's
  // present position. The conversion to vec2 drops the third component.
  static glm::vec2 Screen(const glm::vec3& world) {
    return glm::vec2(engine::FindService<CameraController>()->WorldToScreenPoint(world));
  }
  static BuildAI* Get(int id) {
    BuildAI* tower = nullptr;
    engine::Service<BuildServices>().GetBuildAI(id, tower);
    return tower;
  }
  // Collects the texts of the messages now shown, recognised by a child called Text_Toast in a
  // direct child of the UI root. Other children are passed over.
  static std::vector<std::string> Toasts() {
    std::vector<std::string> texts;
    engine::UiRoot& root = engine::UiRoot::Instance();
    for (int i = 0; i < root.NumChildren(); ++i) {
      auto* toast = dynamic_cast<engine::UiComponent*>(root.GetChildAt(i));
      if (toast == nullptr) continue;
      if (engine::UiNode* text = toast->GetChild("Text_Toast")) texts.push_back(text->Text());
    }
    return texts;
  }

  static constexpr int WalledLevel = 10003;
  BattleTouchArea touch;
};

TEST_F(WalledLevelTest, TheWallStandsBetweenTheTowersAndADragAcrossItTurnsRedAndSaysWhy) {
  BuildAI* player = Get(1);
  BuildAI* walled = Get(3);
  ASSERT_NE(player, nullptr);
  ASSERT_NE(walled, nullptr);
  ASSERT_FALSE(player->IsCanLink(3)) << "the design keeps the two apart";

  const glm::vec3 middle = 0.5f * (player->Pos() + walled->Pos());
  bool drawn = false;
  // Other walls may stand under the same parent, so one match near the midpoint is enough. The
  // expected position has its height set to 0, where the wall stands.
  for (engine::Transform* child : Define::Barrier()->GetTransform().Children()) {
    if (child->GetObject().name != LinkWalls::WallName) continue;
    drawn = drawn || glm::distance(child->Position(), glm::vec3(middle.x, 0.0f, middle.z)) < 0.01f;
  }
  EXPECT_TRUE(drawn) << "a wall stands halfway between towers 1 and 3";

  InputController& input = *engine::FindService<InputController>();
  // Plays a whole drag: press on tower 1, move to tower 3 and let go there. The press has to
  // register, or the later checks on target and colour would mean nothing.
  touch.TouchAreaBegin(Screen(player->Pos()));
  ASSERT_TRUE(touch._touchStart);
  // Starts from blue, so the red seen after the move must come from the move.
  input.ChangeColor(ColorState::Blue);
  touch.TouchAreaMove(Screen(walled->Pos()));
  EXPECT_EQ(touch._target, walled) << "the line snaps to the tower";
  EXPECT_EQ(input._curState, ColorState::Red) << "and turns red before the finger lets go";
  touch.TouchAreaEnd(Screen(walled->Pos()));
  EXPECT_FALSE(player->HavePath()) << "nothing is linked";
  const auto toasts = Toasts();
  // The expected text is looked up by key rather than spelled out, so the check does not depend on
  // the language in use.
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), LanguageHelper::GetLanguage(BattleTouchArea::WallToastText)),
            toasts.end())
      << "a short message says why";
}

}  // namespace
}  // namespace siege::test
