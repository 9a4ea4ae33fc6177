// A tall phone at full resolution (1080x2340) in a hidden window: the real game
// plays a few seconds of several levels with its windows drawn over the scene,
// and the board, as the frame shows it, holds no black pixel; it runs on past
// the level's own rows to the screen's top and bottom.
#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiSystem.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildServices.h"
#include "src/battle/CameraController.h"
#include "src/battle/LevelServices.h"
#include "src/battle/PlayerBot.h"
#include "src/player/GuideService.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/GameController.h"
#include "support/GameTest.h"
#include "support/HiddenWindow.h"
#include "support/PngDecode.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace siege::test {
namespace {

constexpr int TallWidth = 1080;
constexpr int TallHeight = 2340;
// Darker than anything the board, its towers, roads or soldiers' rims are painted with.
constexpr int Black = 12;
// How far inside the board's outer edge the check starts, in cells: the rim and corner posts are dark.
constexpr float EdgeInset = 0.45f;

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  bool IsBlack(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return rgba[i] <= Black && rgba[i + 1] <= Black && rgba[i + 2] <= Black;
  }
};

// Whether `p` lies inside the convex quadrilateral `q` (corners in order, either winding).
bool InsideQuad(const glm::vec2 (&q)[4], const glm::vec2& p) {
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 a = q[i];
    const glm::vec2 b = q[(i + 1) % 4];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const int s = cross > 0.0f ? 1 : (cross < 0.0f ? -1 : 0);
    if (s == 0) continue;
    if (sign == 0) sign = s;
    if (s != sign) return false;
  }
  return true;
}

class BoardPixelsTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    std::string why;
    platform = OpenHiddenWindow(why, TallWidth, TallHeight);
    if (!platform) GTEST_SKIP() << "no GL context: " << why;
    engine::RenderSystem::AttachWindow(*platform,
                                       [](int x, int y, int w, int h) { engine::UiSystem::DrawFrame(x, y, w, h); });
    AutoplayLauncher::StartGame();
    // The first levels' help pages would cover the board.
    engine::Service<GuideService>().SkipAllGuides();
    engine::UiAutomation driver;
    ASSERT_TRUE(driver.WaitForWindow("Panel_Main", 30.0f));
  }
  void TearDown() override {
    engine::RenderSystem::DetachWindow();
    engine::World::Reset();
    platform.reset();
    GameTest::TearDown();
  }

  // The whole frame, scene and windows, as the window shows it.
  Frame Shot(const std::string& name) {
    engine::World::Current().PrepareRender();
    engine::RenderSystem::Of(engine::World::Current()).Render();
    const std::string path = (std::filesystem::path(dataDir) / name).string();
    EXPECT_TRUE(platform->SaveScreenshot(path));
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Frame frame;
    frame.rgba = DecodePng(bytes.str(), frame.width, frame.height);
    return frame;
  }

  // The board's top face on the screen, drawn in a little from its outer edge.
  static void BoardQuad(glm::vec2 (&quad)[4]) {
    const MapPlaneData& plane = engine::Service<LevelServices>().CurLevelConfig().MyMapPlaneData;
    const glm::vec3 origin = plane.MapPos + plane.MapPosAmend;
    const float left = -0.5f + EdgeInset;
    const float right = static_cast<float>(plane.MapSize.x) - 0.5f - EdgeInset;
    const float near = -0.5f + EdgeInset;
    const float far = static_cast<float>(plane.MapSize.y) - 0.5f - EdgeInset;
    const glm::vec3 corners[4] = {{left, 0.0f, near}, {right, 0.0f, near}, {right, 0.0f, far}, {left, 0.0f, far}};
    for (int i = 0; i < 4; ++i) {
      const glm::vec3 screen = engine::FindService<CameraController>()->WorldToScreenPoint(origin + corners[i]);
      quad[i] = glm::vec2(screen);
    }
  }

  std::unique_ptr<engine::SdlPlatform> platform;
};

TEST_F(BoardPixelsTest, BoardShowsNoBlackPixelOnATallPhoneWhileLevelsArePlayed) {
  // The first battle, one with the origin of the board at the screen's bottom left, and busy ones.
  for (int level : {10001, 10004, 10009, 10021, 10036, 10060}) {
    SCOPED_TRACE(::testing::Message() << "level " << level);
    engine::Service<BattleHooks>().PlayerData().SetNowLevelId(level);
    // As a player starts it: the menu's start button closes the menu and flies into the battle.
    engine::UiAutomation driver;
    ASSERT_TRUE(driver.WaitForWindow("Panel_Main", 30.0f));
    ASSERT_TRUE(driver.Click("Panel_Main/Btn_Start"));
    ASSERT_TRUE(
        BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30.0));
    ASSERT_EQ(engine::Screen::Width(), TallWidth);
    ASSERT_EQ(engine::Screen::Height(), TallHeight);
    // Roads, soldiers on them, fights and captures: everything a battle draws on the board.
    auto* bot = engine::RequireService<GameController>().GetObject().AddComponent<PlayerBot>();
    bot->Begin();
    BattleAutoplay::RunUntil([] { return false; }, 12.0);
    bot->End();
    engine::RequireService<GameController>().GetObject().RemoveComponent(bot);
    const Frame frame = Shot("board-" + std::to_string(level) + ".png");
    ASSERT_EQ(frame.width, TallWidth);
    ASSERT_EQ(frame.height, TallHeight);
    glm::vec2 quad[4];
    BoardQuad(quad);
    int board = 0;
    int black = 0;
    glm::ivec2 first(-1);
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        if (!InsideQuad(quad, glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))) continue;
        ++board;
        if (!frame.IsBlack(x, y)) continue;
        if (black++ == 0) first = glm::ivec2(x, y);
      }
    }
    EXPECT_GT(board, TallWidth * TallHeight / 5) << "the board covers a good part of the screen";
    EXPECT_EQ(black, 0) << "black pixels on the board, the first at " << first.x << "," << first.y;
    engine::RequireService<GameController>().BackToMainMenu();
  }
}

TEST_F(BoardPixelsTest, TheBoardRunsOnToTheScreensTopAndBottom) {
  // Levels whose towers leave the most free space above and below them.
  for (int level : {10009, 10019}) {
    SCOPED_TRACE(::testing::Message() << "level " << level);
    engine::Service<BattleHooks>().PlayerData().SetNowLevelId(level);
    engine::UiAutomation driver;
    ASSERT_TRUE(driver.WaitForWindow("Panel_Main", 30.0f));
    ASSERT_TRUE(driver.Click("Panel_Main/Btn_Start"));
    ASSERT_TRUE(
        BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30.0));
    BattleAutoplay::RunUntil([] { return false; }, 3.0);
    const BuildServices& build = engine::Service<BuildServices>();
    const MapPlaneData& plane = engine::Service<LevelServices>().CurLevelConfig().MyMapPlaneData;
    const glm::ivec2 added = build.GroundRowsAdded();
    EXPECT_GT(added.x, 0) << "rows laid before the first";
    EXPECT_GT(added.y, 0) << "rows laid past the last";
    size_t laid = 0;
    for (const auto& [type, tiles] : build.curUsingObj) laid += tiles.size();
    EXPECT_EQ(laid, static_cast<size_t>(plane.MapSize.x * (plane.MapSize.y + added.x + added.y)));
    // The laid ground's near edge lies past the screen's bottom, its far edge past the top.
    const glm::vec3 origin = plane.MapPos + plane.MapPosAmend;
    const float middle = 0.5f * static_cast<float>(plane.MapSize.x - 1);
    const CameraController& camera = *engine::FindService<CameraController>();
    const glm::vec3 nearEdge = camera.WorldToScreenPoint(origin + glm::vec3(middle, 0.0f, -0.5f - added.x));
    const glm::vec3 farEdge =
        camera.WorldToScreenPoint(origin + glm::vec3(middle, 0.0f, plane.MapSize.y - 0.5f + added.y));
    EXPECT_GE(nearEdge.y, static_cast<float>(TallHeight));
    if (added.y < BuildServices::MostRowsAdded) {
      EXPECT_LE(farEdge.y, 0.0f);
    }
    engine::RequireService<GameController>().BackToMainMenu();
    BattleAutoplay::RunUntil([] { return false; }, 1.0);
    size_t left = 0;
    for (const auto& [type, tiles] : build.curUsingObj) left += tiles.size();
    EXPECT_EQ(left, 0u) << "the menu returns every tile to its pool";
  }
}

}  // namespace
}  // namespace siege::test
