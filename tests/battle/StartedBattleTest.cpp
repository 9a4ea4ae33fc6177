// A battle in a started game: the drag line through the battle window's real
// touch handler, and the battle camera's field of view and view blend.
#include "support/GameTest.h"

#include "engine/core/ServiceSet.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ShaderProperties.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/CameraController.h"
#include "src/battle/GameConfigService.h"
#include "src/battle/InputController.h"
#include "src/player/GuideService.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/GameController.h"
#include "src/ui/UiServices.h"

#include <glm/gtc/constants.hpp>

#include <optional>

namespace siege::test {
namespace {

// Brings a started game into a running battle before each test. The waits are assertions, so a
// battle that does not load or stays paused ends the test before its body runs.
class StartedBattleTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    AutoplayLauncher::StartGame();
    engine::Service<GuideService>().SkipAllGuides();
    engine::RequireService<GameController>().LoadBattle();
    ASSERT_TRUE(
        BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30));
    // Being in the battle scene is not enough, since the battle may still be paused on arrival.
    ASSERT_TRUE(BattleAutoplay::RunUntil([] { return !engine::Service<BattleServices>().IsPause(); }, 5));
  }

  // Drops the depth of the projected point, as the touch handler takes flat screen positions.
  static glm::vec2 Screen(const glm::vec3& world) {
    return glm::vec2(engine::FindService<CameraController>()->WorldToScreenPoint(world));
  }

  static float DistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 ab = b - a;
    // The share of the way from a to b that lies nearest to p, held between the two ends. With a
    // at 0, b at 10 along x and p at (4, 0, 3), t is 40 / 100 = 0.4 and the distance is 3. The
    // ends must differ, or this divides by zero.
    float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::distance(p, a + ab * t);
  }

  // A ground point a few units from `from` whose way there passes no other tower.
  static std::optional<glm::vec3> OpenGround(const BuildAI& from) {
    const float adsorb = engine::Service<GameConfigService>().GameContentValueConfig->ClosestBuildAdsorb;
    // Two units beyond the adsorb distance, so the finger is clear of the source tower itself.
    // With an adsorb distance of 3 the point lies 5 out, and other towers must keep at least 4
    // from the way there.
    const float reach = adsorb + 2.0f;
    for (int step = 0; step < 16; ++step) {
      // Sixteen directions, 22.5 degrees apart. The first clear one wins, and nullopt tells the
      // caller that none is.
      float angle = glm::two_pi<float>() * static_cast<float>(step) / 16.0f;
      glm::vec3 point = from.Pos() + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * reach;
      bool clear = true;
      for (const auto& [id, tower] : engine::Service<BuildServices>().AllBuild()) {
        if (tower != &from && DistanceToSegment(tower->Pos(), from.Pos(), point) < adsorb + 1.0f) clear = false;
      }
      if (clear) return point;
    }
    return std::nullopt;
  }

  // The handler keeps its drag between calls, so begin, move and end must go to this same object.
  BattleTouchArea touch;
};

TEST_F(StartedBattleTest, LineStaysBlueOverOpenGround) {
  const auto towers = engine::Service<BuildServices>().FindGroupBuildAi(GroupType::One);
  ASSERT_FALSE(towers.empty());
  BuildAI* source = towers.front();
  ASSERT_TRUE(source->CanAddPath());
  std::optional<glm::vec3> ground = OpenGround(*source);
  ASSERT_TRUE(ground) << "the first level has open ground next to the player's tower";

  InputController& input = *engine::FindService<InputController>();
  touch.TouchAreaBegin(Screen(source->Pos()));
  ASSERT_TRUE(touch._touchStart) << "the drag starts on the player's tower";
  // Red first, so a line that stays blue only because nothing changed it cannot pass.
  input.ChangeColor(ColorState::Red);
  // The move has to work the colour out again and turn the line from red back to blue.
  touch.TouchAreaMove(Screen(*ground));
  EXPECT_EQ(touch._target, nullptr) << "no tower is near the finger";
  EXPECT_EQ(input._curState, ColorState::Blue) << "nothing stands between the tower and the finger";
  ASSERT_NE(input._inputLine, nullptr);
  EXPECT_EQ(input._inputLine->startColor, IndicatorServices::PlayerUsingColor);
  touch.TouchAreaEnd(Screen(*ground));
  // Letting go over open ground must end the drag with no source tower still held.
  EXPECT_EQ(engine::Service<BattleServices>().ConnectSource, nullptr);
}

TEST_F(StartedBattleTest, FieldOfViewComesFromTheTuningByScreenShape) {
  // Holds two angles: y for a full screen, x for other shapes.
  const glm::vec2 tuned = engine::Service<GameConfigService>().GameCameraConfig->CameraFieldView;
  // With equal values the cases below would pass whichever was picked.
  ASSERT_NE(tuned.x, tuned.y) << "the two screen shapes must be told apart";
  EXPECT_EQ(CameraController::CurCameraFieldView, engine::Service<UiServices>().IsFullScreen ? tuned.y : tuned.x)
      << "set at start-up";
  struct Case {
    int width, height;
    float expected;
  };
  // Height over width is about 2.17, 1.5 and 2.0. The first alone counts as full screen, so the
  // limit lies above 2.0.
  for (const Case& c : {Case{450, 975, tuned.y}, Case{600, 900, tuned.x}, Case{450, 900, tuned.x}}) {
    engine::Screen::SetSize(c.width, c.height);
    // The order matters: ReadScreen takes in the new size, and ApplyCameraFieldView then picks the
    // angle by it.
    engine::Service<UiServices>().ReadScreen();
    engine::Service<UiServices>().ApplyCameraFieldView();
    EXPECT_EQ(CameraController::CurCameraFieldView, c.expected) << c.width << "x" << c.height;
  }
  // A new battle flies to the tuned view.
  engine::Screen::SetSize(450, 975);
  // The last case left the angle for other shapes in force, so the tall screen is read in again
  // before the flight.
  engine::Service<UiServices>().ReadScreen();
  engine::Service<UiServices>().ApplyCameraFieldView();
  CameraController& camera = *engine::FindService<CameraController>();
  // Goes to another view first, so that the battle view has to be flown to.
  ASSERT_TRUE(camera.SetCamera(CameraType::Main));
  ASSERT_TRUE(BattleAutoplay::RunUntil([&] { return !camera.onChange; }, 10));
  // Shows that the main view has a different angle. Otherwise the checks after the second flight
  // would hold even if nothing had changed.
  EXPECT_NE(camera.FieldOfView, tuned.y);
  ASSERT_TRUE(camera.SetCamera(CameraType::Battle));
  ASSERT_TRUE(BattleAutoplay::RunUntil([&] { return !camera.onChange; }, 10));
  EXPECT_FLOAT_EQ(camera.FieldOfView, tuned.y);
  // The scene camera must have received the angle too, not just the controller.
  EXPECT_FLOAT_EQ(camera.SceneCamera().fieldOfView, tuned.y);
}

TEST_F(StartedBattleTest, ViewBlendReachesTheRendererAsAGlobalShaderValue) {
  CameraController& camera = *engine::FindService<CameraController>();
  const char* name = CameraController::VertexPosOffsetName;
  ASSERT_TRUE(camera.SetCamera(CameraType::BattleModel_0));
  // Set by the condition below, which doubles as a probe because it runs again and again during
  // the flight.
  bool between = false;
  ASSERT_TRUE(BattleAutoplay::RunUntil(
      [&] {
        float sent = engine::ShaderProperties::GetGlobalFloat(name);
        EXPECT_EQ(sent, CameraController::VertexPosOffset);
        // Stays true once a value strictly between 0 and 1 has been seen. A jump straight from 0
        // to 1 would reach the right end but leave this false.
        between = between || (sent > 0.0f && sent < 1.0f);
        return !camera.onChange;
      },
      10));
  EXPECT_TRUE(between) << "the value follows the flight";
  EXPECT_FLOAT_EQ(engine::ShaderProperties::GetGlobalFloat(name), 1.0f) << "straight down";
  // The flight back must take the value down to 0 again, so it is not merely set once.
  ASSERT_TRUE(camera.SetCamera(CameraType::BattleModel_1));
  ASSERT_TRUE(BattleAutoplay::RunUntil([&] { return !camera.onChange; }, 10));
  EXPECT_FLOAT_EQ(engine::ShaderProperties::GetGlobalFloat(name), 0.0f) << "back to the angled view";
}

}  // namespace
}  // namespace siege::test
