/*
 * Opens a real battle in a hidden window and checks what a frame shows and costs: tower walls read
 * back as pixels, draw calls under heavy crowds, and number widgets placed over their towers.
 * SetUp enters the level and makes sure the camera controller exists, since the helpers use it
 * unchecked. DrawFrame has to come before PixelAt, which reads the back buffer that DrawFrame
 * fills.
 */
#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TowerMeshes.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiText.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattlePathData.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/CameraController.h"
#include "src/battle/Com_BuildMeg.h"
#include "src/battle/LevelServices.h"
#include "src/battle/RoleAI.h"
#include "src/battle/RoleModel.h"
#include "src/battle/RoleServices.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/GameController.h"
#include "src/ui/UiBattleController.h"
#include "src/ui/UiBuildMegView.h"
#include "src/ui/UiServices.h"
#include "support/BattleWindowTest.h"
#include "support/GameTest.h"

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>

namespace siege::test {
namespace {

// The real game in a hidden offscreen window, flown into level 10002 as the bot starts it.
class BattleRenderTest : public BattleWindowTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    OpenBattle(10002);
    // Leaves before the camera check, which has nothing to find when no battle is open.
    if (BattleMissing()) return;
    ASSERT_NE(engine::FindService<CameraController>(), nullptr);
  }

  // Builds the frame from the battle camera and draws it, leaving it in the back buffer to read.
  engine::RenderSystem& DrawFrame() {
    engine::RenderSystem& system = engine::RenderSystem::Of(engine::World::Current());
    // Render prepares the scene that Draw then submits, so the order is fixed; the returned system
    // carries the counts of this frame.
    system.Render();
    const auto viewport = platform->Viewport();
    system.Draw(viewport.X, viewport.Y, viewport.Width, viewport.Height);
    return system;
  }

  // Reads the pixel that shows a world point, moved by dx and dy, with channels from 0 to 1. A
  // failed read gives -1 in each channel, which no real pixel can have.
  glm::vec3 PixelAt(const glm::vec3& world, int dx, int dy) {
    const glm::vec3 screen = engine::FindService<CameraController>()->WorldToScreenPoint(world);
    const auto viewport = platform->Viewport();
    const int x = viewport.X + static_cast<int>(screen.x) + dx;
    // Screen y counts down from the top while the rows read back count up from the bottom, hence
    // the flip: with a height of 1000, screen y 0 becomes row 999. A positive dy therefore moves
    // up the picture.
    const int y = viewport.Y + engine::Screen::Height() - 1 - static_cast<int>(screen.y) + dy;
    auto rgba = engine::RenderDevice::Get().ReadPixels(x, y, 1, 1);
    if (rgba.size() < 3) return glm::vec3(-1.0f);
    return glm::vec3(rgba[0], rgba[1], rgba[2]) / 255.0f;
  }
};

// How far a lit pixel is from a colour: light scales the colour, so compare after the best scaling.
float LitDistance(const glm::vec3& pixel, const glm::vec4& colour) {
  const glm::vec3 c(colour);
  // The projection onto c gives the scaling with the smallest error. For c (0.8, 0.2, 0.2) and
  // pixel (0.4, 0.1, 0.1) it is 0.36 / 0.72 = 0.5 and the distance is 0. The lower clamp keeps a
  // black pixel from matching every colour: it stays 0.4 times the colour's length away. The 1e-4
  // prevents a division by zero for a black colour.
  const float scale = std::clamp(glm::dot(pixel, c) / std::max(glm::dot(c, c), 1e-4f), 0.4f, 1.6f);
  return glm::length(pixel - c * scale);
}

// A side has two colours and a wall may show either, so the nearer one counts.
float SideDistance(const glm::vec3& pixel, GroupType side) {
  BattleServices& battle = engine::Service<BattleServices>();
  return std::min(LitDistance(pixel, battle.GetGroupColor(side, 0)), LitDistance(pixel, battle.GetGroupColor(side, 1)));
}

TEST_F(BattleRenderTest, EveryTowerShowsItsSideColourWhereTheBattleCameraSeesIt) {
  const auto& towers = engine::Service<BuildServices>().AllBuild();
  ASSERT_GE(towers.size(), 2u);
  std::set<GroupType> sides;
  for (const auto& [id, tower] : towers) sides.insert(tower->MyGroupType());
  // With a single side the comparison against other sides below would check nothing.
  ASSERT_GE(sides.size(), 2u) << "the level starts with towers of more than one side";
  // Soldiers already on their way may stand in front of a wall.
  for (RoleAI* role : engine::Service<RoleServices>().AllRoles()) role->GetObject().SetActive(false);
  DrawFrame();
  for (const auto& [id, tower] : towers) {
    SCOPED_TRACE(::testing::Message() << "tower " << id << " side " << static_cast<int>(tower->MyGroupType()));
    // The bottom piece's wall that faces the camera (towers without floors show no other).
    const glm::vec3 wall = tower->Pos() + glm::vec3(0.0f, 0.6f * engine::TowerMeshes::BottomHeight, -0.5f);
    // The best of a few pixels around the point: a battlement's shadow or a gap may sit on one of them.
    float own = 1e9f;
    glm::vec3 best(-1.0f);
    // Offsets -2, 0 and 2 on both axes give nine samples.
    for (int dx = -2; dx <= 2; dx += 2) {
      for (int dy = -2; dy <= 2; dy += 2) {
        const glm::vec3 pixel = PixelAt(wall, dx, dy);
        // A failed read would otherwise enter the distance as a colour of -1.
        ASSERT_GE(pixel.x, 0.0f);
        const float d = SideDistance(pixel, tower->MyGroupType());
        if (d < own) {
          own = d;
          best = pixel;
        }
      }
    }
    EXPECT_LT(own, 0.12f) << "pixel " << best.r << "," << best.g << "," << best.b;
    // The pixel that suited the own side best is measured against the others, so a colour lying
    // between two sides still has to lean towards the right one.
    for (GroupType other : sides) {
      if (other == tower->MyGroupType()) continue;
      EXPECT_LT(own, SideDistance(best, other)) << "closer to side " << static_cast<int>(other);
    }
  }
}

TEST_F(BattleRenderTest, TwoThousandWalkingSoldiersStayWithinFortyDrawCalls) {
  const auto& towers = engine::Service<BuildServices>().AllBuild();
  ASSERT_GE(towers.size(), 2u);
  BuildAI* from = towers[0].second;
  BuildAI* to = towers[1].second;
  BattlePathMeg path;
  path.PathData = std::make_shared<BattlePathData>(from, to);
  path.Start = from;
  path.End = to;
  const auto* skins =
      engine::Service<BattleServices>().GetRoleSkinMeg(from->MyGroupType(), from->BuildStartData.ShowRoleType);
  RoleServices& roles = engine::Service<RoleServices>();
  for (int i = 0; i < 2000; ++i) roles.ShowRole(path, skins, from->BuildStartData.ShowRoleType, 1.0);
  // At least, not exactly: the level's own soldiers may be on the road too.
  ASSERT_GE(roles.ActiveCount(), 2000u);
  size_t parts = 0;
  for (RoleAI* role : roles.AllRoles()) {
    // Inactive soldiers may still be in the list, so they are left out of the count.
    if (role->GetObject().ActiveSelf() && role->Model) parts += role->Model->ShownParts();
  }
  ASSERT_GE(parts, 2000u) << "every soldier shows its model in a window";
  engine::RenderSystem& system = DrawFrame();
  // Towers and ground may add instances of their own, so the parts are a lower bound. It also
  // shows that the low draw count does not come from soldiers left out of the frame.
  EXPECT_GE(system.InstanceCount(), parts);
  EXPECT_GT(system.LastDrawCalls(), 0);
  EXPECT_LE(system.LastDrawCalls(), 40);
}

// Every level at its busiest: each tower at its tallest and soldiers of every kind in the looks of
// every side the level holds on the road; the frame still costs at most forty draws.
TEST_F(BattleRenderTest, EveryLevelWithEverySidesSoldiersOfEveryKindStaysWithinFortyDrawCalls) {
  LevelServices& levels = engine::Service<LevelServices>();
  BattleServices& battle = engine::Service<BattleServices>();
  RoleServices& roles = engine::Service<RoleServices>();
  battle.SetAIProperty({2, 3, 4, 5, 6}, {1, 1, 1, 1, 1});
  int levelsSeen = 0;
  int most = 0;
  for (const LevelConfig& level : levels.LevelConfigCategory->LevelConfigs) {
    // Clears the previous battle, on the first pass the one SetUp opened, so soldiers and towers
    // do not pile up from level to level.
    engine::RequireService<GameController>().RecycleResources(true);
    levels.CurLevelConfigPtr = &level;
    levels.DoStartLevel(false);
    ++levelsSeen;
    SCOPED_TRACE(::testing::Message() << "level " << level.LevelId);
    const auto& towers = engine::Service<BuildServices>().AllBuild();
    ASSERT_GE(towers.size(), 2u);
    std::set<GroupType> sides;
    for (const auto& [id, tower] : towers) {
      // y is the count at which the widget shows its full text, so adding all of it fills the
      // tower from any start.
      tower->AddNumber(tower->Number.y);
      sides.insert(tower->MyGroupType());
    }
    BattlePathMeg path;
    path.PathData = std::make_shared<BattlePathData>(towers[0].second, towers[1].second);
    path.Start = towers[0].second;
    path.End = towers[1].second;
    for (GroupType side : sides) {
      for (RoleType kind : {RoleType::Infantry, RoleType::Cavalry, RoleType::Pikeman}) {
        const auto* skins = battle.GetRoleSkinMeg(side, kind);
        if (!skins) continue;
        // Ten of a kind are enough, because the cost should follow the number of different looks
        // and not the number of soldiers.
        for (int i = 0; i < 10; ++i) roles.ShowRole(path, skins, kind, 1.0);
      }
    }
    // One frame of game time runs before drawing, so the grown towers and new soldiers are
    // updated.
    engine::World::Current().Frame(1.0f / 60.0f, false);
    engine::RenderSystem& system = DrawFrame();
    EXPECT_GT(system.LastDrawCalls(), 0);
    EXPECT_LE(system.LastDrawCalls(), 40) << sides.size() << " sides";
    most = std::max(most, system.LastDrawCalls());
  }
  // Guards against a short or empty level list, with which the loop would pass unnoticed.
  EXPECT_GE(levelsSeen, 60);
  RecordProperty("MostDrawCalls", most);
}

TEST_F(BattleRenderTest, EachTowerNumberStandsInTheBattleWindowOverItsTower) {
  UiBattleController* hud = nullptr;
  ASSERT_TRUE(engine::Service<UiServices>().TryGetOpeningWindow(UiEnum::Panel_Battle, hud));
  // Widgets follow in the frames after the flight; the soldiers start walking meanwhile.
  for (int i = 0; i < 30; ++i) engine::World::Current().Frame(1.0f / 60.0f, false);
  // Widget positions are in UI units; this factor turns them into the screen pixels the camera
  // reports.
  const float scale = engine::UiRoot::Instance().ContentScale();
  std::vector<glm::vec2> anchors;
  for (const auto& [id, tower] : engine::Service<BuildServices>().AllBuild()) {
    SCOPED_TRACE(::testing::Message() << "tower " << id);
    ASSERT_NE(tower->myUiBuildMeg, nullptr);
    auto* view = dynamic_cast<UiBuildMegView*>(tower->myUiBuildMeg->View());
    ASSERT_NE(view, nullptr);
    Com_BuildMegView& widget = view->Widget();
    EXPECT_EQ(widget.Parent(), hud->ContentPane());
    EXPECT_TRUE(widget.VisibleInHierarchy());
    ASSERT_NE(widget.TextMeg, nullptr);
    EXPECT_EQ(widget.TextMeg->Text(),
              tower->Number.x == tower->Number.y ? Com_BuildMegView::MaxText : std::to_string(tower->Number.x));
    // The widget's bottom middle, in screen pixels, sits on the projection of the tower's top.
    const glm::vec2 bottom = widget.LocalToGlobal(glm::vec2(widget.Width() * 0.5f, widget.Height())) * scale;
    // Both points count y down from the top, so they compare without a flip.
    const glm::vec3 top =
        engine::FindService<CameraController>()->WorldToScreenPoint(tower->myUiBuildMeg->GetTransform().Position());
    EXPECT_NEAR(bottom.x, top.x, 2.0f);
    EXPECT_NEAR(bottom.y, top.y, 2.0f);
    // Checking against the earlier towers covers each pair once.
    for (const glm::vec2& other : anchors) EXPECT_GT(glm::distance(other, bottom), 20.0f) << "widgets apart";
    anchors.push_back(bottom);
  }
}

}  // namespace
}  // namespace siege::test
