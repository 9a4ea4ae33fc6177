#include "engine/core/Object.h"
#include "engine/core/ServiceSet.h"
#include "engine/platform/Screen.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiRoot.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleFraming.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/CameraController.h"
#include "src/battle/Com_BuildMeg.h"
#include "src/battle/LevelServices.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/GameController.h"
#include "src/ui/UiBattleController.h"
#include "src/ui/UiBuildMegView.h"
#include "src/ui/UiServices.h"
#include "support/GameTest.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace siege::test {
namespace {

struct ScreenShape {
  const char* name;
  int width;
  int height;
};

// The phone the game is designed on, a tall phone at full resolution, and a 4:3 tablet held upright.
constexpr ScreenShape Shapes[] = {{"450x975", 450, 975}, {"1080x2340", 1080, 2340}, {"768x1024", 768, 1024}};

struct Rect {
  glm::vec2 low{std::numeric_limits<float>::max()};
  glm::vec2 high{std::numeric_limits<float>::lowest()};
  void Add(const glm::vec2& p) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
};

// The real game flown into a battle headless; every campaign level is then built in turn.
class BattleFramingTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    AutoplayLauncher::StartGame();
    engine::Service<BattleHooks>().PlayerData().SetNowLevelId(10001);
    engine::RequireService<GameController>().LoadBattle();
    ASSERT_TRUE(
        BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30.0));
    ASSERT_TRUE(engine::Service<UiServices>().TryGetOpeningWindow(UiEnum::Panel_Battle, hud));
  }
  void TearDown() override {
    engine::Screen::SetSize(engine::Screen::DesignWidth, engine::Screen::DesignHeight);
    GameTest::TearDown();
  }

  void Resize(const ScreenShape& shape) {
    engine::Screen::SetSize(shape.width, shape.height);
    engine::UiRoot::Instance().RefreshSize();
  }

  // The pixel row under the strength bar, read from the battle window itself.
  float HudBottom() const {
    const float scale = engine::UiRoot::Instance().ContentScale();
    return hud->Com_PlayerPoints->LocalToGlobal(glm::vec2(0.0f, hud->Com_PlayerPoints->Height())).y * scale;
  }

  // What a tower draws: every mesh under it, its bounds carried to the world and projected.
  static Rect TowerPixels(const BuildAI& tower, const CameraController& camera) {
    std::vector<engine::MeshRenderer*> renderers;
    tower.GetObject().GetComponentsInChildren<engine::MeshRenderer>(renderers);
    Rect rect;
    for (const engine::MeshRenderer* renderer : renderers) {
      if (!renderer->mesh) continue;
      const glm::mat4& toWorld = renderer->GetTransform().LocalToWorld();
      const glm::vec3 lo = renderer->mesh->BoundsMin();
      const glm::vec3 hi = renderer->mesh->BoundsMax();
      for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
        const glm::vec3 screen = camera.WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(local, 1.0f)));
        EXPECT_GT(screen.z, 0.0f) << "in front of the camera";
        rect.Add(glm::vec2(screen));
      }
    }
    return rect;
  }

  // The number widget: its real size, hung by its bottom middle from the tower's top.
  static Rect WidgetPixels(const BuildAI& tower, const CameraController& camera) {
    auto* view = dynamic_cast<UiBuildMegView*>(tower.myUiBuildMeg->View());
    EXPECT_NE(view, nullptr);
    Rect rect;
    if (!view) return rect;
    const float scale = engine::UiRoot::Instance().ContentScale();
    const glm::vec2 size(view->Widget().Width() * scale, view->Widget().Height() * scale);
    const glm::vec3 anchor = camera.WorldToScreenPoint(tower.myUiBuildMeg->GetTransform().Position());
    rect.Add(glm::vec2(anchor.x - 0.5f * size.x, anchor.y - size.y));
    rect.Add(glm::vec2(anchor.x + 0.5f * size.x, anchor.y));
    return rect;
  }

  static std::vector<std::pair<ScreenShape, glm::vec3>> Views(const LevelConfig& level) {
    std::vector<std::pair<ScreenShape, glm::vec3>> views;
    for (const ScreenShape& shape : Shapes) {
      views.push_back({shape, level.CameraSaveData.Rotation});
      views.push_back({shape, glm::vec3(90.0f, 0.0f, 0.0f)});
    }
    return views;
  }

  UiBattleController* hud = nullptr;
};

TEST_F(BattleFramingTest, EveryTallestTowerAndItsNumberStayInsideTheSafeAreaOnEveryLevelAndScreen) {
  LevelServices& levels = engine::Service<LevelServices>();
  CameraController& camera = *engine::FindService<CameraController>();
  // Every opponent side a design may hold, at the first strength.
  engine::Service<BattleServices>().SetAIProperty({2, 3, 4, 5, 6}, {1, 1, 1, 1, 1});
  int levelsSeen = 0;
  for (const LevelConfig& level : levels.LevelConfigCategory->LevelConfigs) {
    engine::RequireService<GameController>().RecycleResources(true);
    levels.CurLevelConfigPtr = &level;
    levels.DoStartLevel(false);
    ++levelsSeen;
    // Headless the bots' battles lay exactly the level's cells.
    EXPECT_EQ(engine::Service<BuildServices>().GroundRowsAdded(), glm::ivec2(0)) << "level " << level.LevelId;
    for (const auto& [id, tower] : engine::Service<BuildServices>().AllBuild()) tower->AddNumber(tower->Number.y);
    // The slanted view the battle opens in, and the straight-down view of the camera button.
    for (const auto& [shape, angles] : Views(level)) {
      Resize(shape);
      SCOPED_TRACE(::testing::Message() << "level " << level.LevelId << " at " << shape.name << " pitch " << angles.x);
      const auto framed = camera.FramedPosition(angles);
      ASSERT_TRUE(framed.has_value());
      camera.GetTransform().SetPosition(*framed);
      camera.GetTransform().SetEulerAngles(angles);
      camera.FieldOfView = camera.CurCameraFieldView;
      const float top = HudBottom();
      Rect board;
      for (const auto& [id, tower] : engine::Service<BuildServices>().AllBuild()) {
        SCOPED_TRACE(::testing::Message() << "tower " << id << " at " << tower->Number.x);
        ASSERT_EQ(tower->Number.x, tower->Number.y) << "measured at its tallest";
        for (const Rect& part : {TowerPixels(*tower, camera), WidgetPixels(*tower, camera)}) {
          EXPECT_GE(part.low.x, 0.0f);
          EXPECT_GE(part.low.y, top) << "under the strength bar";
          EXPECT_LE(part.high.x, static_cast<float>(shape.width));
          EXPECT_LE(part.high.y, static_cast<float>(shape.height));
          board.Add(part.low);
          board.Add(part.high);
        }
      }
      // The towers take the free space: the limiting direction spans nearly all of it.
      const float free = static_cast<float>(shape.height) - top;
      const float spanX = (board.high.x - board.low.x) / static_cast<float>(shape.width);
      const float spanY = (board.high.y - board.low.y) / free;
      EXPECT_GT(std::max(spanX, spanY), 0.85f) << "the board fills the screen";
    }
  }
  EXPECT_GE(levelsSeen, 60);
}

}  // namespace
}  // namespace siege::test
