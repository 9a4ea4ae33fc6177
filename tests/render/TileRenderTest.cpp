// Ground tiles drawn alone under the battle camera: the top face of every
// walkable tile shape shows the ground colour, shaded by the light; merged into
// one mesh they look as they did; and the map's corners in a real battle show
// nothing dark laid over the ground.
#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/TileMeshes.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiSystem.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/CameraController.h"
#include "src/battle/LevelServices.h"
#include "src/battle/LineServices.h"
#include "src/battle/PlayerBot.h"
#include "src/player/GuideService.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/GameController.h"
#include "src/ui/UiBattleController.h"
#include "src/ui/UiServices.h"
#include "support/BattleWindowTest.h"
#include "support/GameTest.h"
#include "support/HiddenWindow.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace siege::test {
namespace {

class TileRenderTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    std::string why;
    platform = OpenHiddenWindow(why);
    if (!platform) GTEST_SKIP() << "no GL context: " << why;
    engine::Object* eye = engine::World::Create("Main Camera");
    eye->tag = "MainCamera";
    camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.0f;
    camera->backgroundColor = glm::vec4(1.0f, 0.0f, 1.0f, 1.0f);
    material = std::make_shared<engine::Material>("Lit", "Ground");
  }
  void TearDown() override {
    engine::World::Reset();
    platform.reset();
    GameTest::TearDown();
  }

  // The battle's view: 17 units above the map, pitched down 70 degrees.
  void LookFrom(const glm::vec3& offset, const glm::vec3& angles) {
    camera->GetTransform().SetPosition(offset);
    camera->GetTransform().SetEulerAngles(angles);
  }

  engine::Object* Tile(const std::string& shape) {
    engine::Object* tile = engine::World::Create(shape);
    // As the map lays them: the top face at height 0.
    tile->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    auto* renderer = tile->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::MeshLibrary::Instance().Get(shape);
    renderer->SetSharedMaterial(material);
    engine::MaterialPropertyBlock block;
    block.SetColor("_Color", engine::Palette::SandLight());
    renderer->SetPropertyBlock(block);
    return tile;
  }

  void DrawFrame() {
    auto& system = engine::RenderSystem::Of(engine::World::Current());
    system.Build(*camera);
    const auto viewport = platform->Viewport();
    system.Draw(viewport.X, viewport.Y, viewport.Width, viewport.Height);
  }

  glm::ivec3 PixelAt(const glm::vec3& world) {
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    const int x = static_cast<int>(screen.x);
    const int y = engine::Screen::Height() - 1 - static_cast<int>(screen.y);
    auto rgba = engine::RenderDevice::Get().ReadPixels(x, y, 1, 1);
    if (rgba.size() < 3) return glm::ivec3(-1);
    return glm::ivec3(rgba[0], rgba[1], rgba[2]);
  }

  std::unique_ptr<engine::SdlPlatform> platform;
  engine::Camera* camera = nullptr;
  std::shared_ptr<engine::Material> material;
};

struct View {
  const char* name;
  glm::vec3 position;
  glm::vec3 angles;
};

TEST_F(TileRenderTest, TopFaceOfEveryWalkableShapeShowsTheGroundColour) {
  const View views[] = {
      {"battle", {1.5f, 17.0f, -5.5f}, {70.0f, 0.0f, 0.0f}},
      {"top", {-2.0f, 14.0f, 2.0f}, {90.0f, 0.0f, 0.0f}},
      {"menu", {0.0f, 3.0f, -5.0f}, {30.0f, 0.0f, 0.0f}},
  };
  const glm::vec3 sand = glm::vec3(engine::Palette::SandLight()) * 255.0f;
  for (const std::string& shape : engine::TileMeshes::ShapeNames()) {
    if (shape == "None" || shape.rfind("None", 0) == 0 || shape == "Alone" || shape == "Up" || shape == "Down" ||
        shape == "Left" || shape == "Right") {
      continue;
    }
    engine::Object* tile = Tile(shape);
    for (const View& view : views) {
      SCOPED_TRACE(shape + " seen from the " + view.name + " view");
      LookFrom(view.position, view.angles);
      DrawFrame();
      // A grid over the top face, clear of the rims and the corner posts along its edges.
      int dark = 0;
      std::string where;
      for (int i = 0; i <= 8; ++i) {
        for (int j = 0; j <= 8; ++j) {
          const glm::vec3 at(-0.24f + 0.06f * static_cast<float>(i), 0.0f, -0.24f + 0.06f * static_cast<float>(j));
          const glm::ivec3 pixel = PixelAt(at);
          ASSERT_GE(pixel.r, 0);
          // Lit or shaded, the sand stays a warm light colour: red above blue, far from black.
          const bool sandy = pixel.r > 0.45f * sand.r && pixel.r > pixel.b;
          if (!sandy) {
            ++dark;
            where += " (" + std::to_string(at.x) + "," + std::to_string(at.z) + ")=" + std::to_string(pixel.r) + "/" +
                     std::to_string(pixel.g) + "/" + std::to_string(pixel.b);
          }
        }
      }
      EXPECT_EQ(dark, 0) << where;
    }
    engine::World::Destroy(tile);
    RunFrames(1);
  }
}

// A checkered patch of several shapes, two colours and a turned tile: merged, it must draw the
// same picture in one draw, and once cleared the tiles draw themselves again.
TEST_F(TileRenderTest, MergedGroundLooksAsItsTilesDidInOneDraw) {
  engine::Object* root = engine::World::Create("Ground");
  root->GetTransform().SetPosition({0.5f, 0.0f, -0.5f});
  const char* shapes[] = {"Fill", "LeftEdge", "RightUpOuter", "BottomEdge", "NoneLeftUp", "DownLeftHalfEdge"};
  int index = 0;
  for (int x = 0; x < 3; ++x) {
    for (int z = 0; z < 2; ++z) {
      engine::Object* tile = Tile(shapes[index++]);
      tile->GetTransform().SetParent(&root->GetTransform(), false);
      tile->GetTransform().SetLocalPosition({static_cast<float>(x) - 1.0f, -0.5f, static_cast<float>(z)});
      if (x == 2 && z == 1) tile->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
      auto* renderer = tile->GetComponent<engine::MeshRenderer>();
      engine::MaterialPropertyBlock block;
      block.SetColor("_Color", (x + z) % 2 ? engine::Palette::SandLight() : engine::Palette::SandDark());
      block.SetColor("_DarkColor", glm::vec4(0.2f, 0.5f, 0.3f, 1.0f));
      renderer->SetPropertyBlock(block);
    }
  }
  LookFrom({0.0f, 6.0f, -3.0f}, {60.0f, 0.0f, 0.0f});
  const auto viewport = platform->Viewport();
  auto frame = [&] {
    DrawFrame();
    return engine::RenderDevice::Get().ReadPixels(viewport.X, viewport.Y, viewport.Width, viewport.Height);
  };
  auto& system = engine::RenderSystem::Of(engine::World::Current());
  const std::vector<uint8_t> tiles = frame();
  const int tileDraws = system.LastDrawCalls();
  ASSERT_GT(tileDraws, 1);
  engine::StaticBatch batch;
  batch.Build(*root);
  ASSERT_EQ(batch.Meshes().size(), 1u) << "one material, one mesh";
  const std::vector<uint8_t> merged = frame();
  EXPECT_EQ(system.LastDrawCalls(), 1);
  ASSERT_EQ(merged.size(), tiles.size());
  int differing = 0;
  int ground = 0;
  for (size_t i = 0; i + 3 < tiles.size(); i += 4) {
    ground += tiles[i] != 255 || tiles[i + 1] != 0 || tiles[i + 2] != 255;
    const int d = std::max({std::abs(tiles[i] - merged[i]), std::abs(tiles[i + 1] - merged[i + 1]),
                            std::abs(tiles[i + 2] - merged[i + 2])});
    differing += d > 2;
  }
  EXPECT_GT(ground, 10000) << "the patch fills a good part of the frame";
  EXPECT_EQ(differing, 0) << "pixels the merge changed";
  batch.Clear();
  RunFrames(1);
  EXPECT_TRUE(batch.Meshes().empty());
  EXPECT_EQ(frame(), tiles) << "the tiles draw themselves again";
  EXPECT_EQ(system.LastDrawCalls(), tileDraws);
}

// The real game flown into level 10004 in a hidden window: the corner of the map must show
// only ground, whatever the battle window drew before the scene.
class BattleGroundTest : public BattleWindowTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    // This level's tutorial would cover the touch area with its help pages.
    OpenBattle(CornerLevel, Guides::Skipped);
    if (BattleMissing()) return;
    engine::Service<BattleServices>().GamePause(true, "BattleGroundTest");
  }

  int DarkPixelsAround(glm::vec3 world, int radius) {
    int dark = 0;
    const auto rgba = FramePixelsAround(world, radius);
    if (rgba.empty()) return -1;
    for (size_t i = 0; i + 2 < rgba.size(); i += 4) dark += rgba[i] < 40 && rgba[i + 1] < 40 && rgba[i + 2] < 40;
    return dark;
  }

  // Scene and windows as a frame draws them, then the scene again, read back from the frame.
  std::vector<uint8_t> FramePixelsAround(glm::vec3 world, int radius) {
    engine::RenderSystem& system = engine::RenderSystem::Of(engine::World::Current());
    const auto viewport = platform->Viewport();
    for (int pass = 0; pass < 2; ++pass) {
      system.Render();
      system.Draw(viewport.X, viewport.Y, viewport.Width, viewport.Height);
      engine::UiSystem::DrawFrame(viewport.X, viewport.Y, viewport.Width, viewport.Height);
    }
    system.Render();
    system.Draw(viewport.X, viewport.Y, viewport.Width, viewport.Height);
    const glm::vec3 screen = engine::FindService<CameraController>()->WorldToScreenPoint(world);
    // The square around the point, cut to the game area.
    const int x = std::max(0, static_cast<int>(screen.x) - radius);
    const int y = std::max(0, engine::Screen::Height() - 1 - static_cast<int>(screen.y) - radius);
    const int width = std::min(engine::Screen::Width(), x + radius * 2) - x;
    const int height = std::min(engine::Screen::Height(), y + radius * 2) - y;
    if (width <= 0 || height <= 0) return {};
    return engine::RenderDevice::Get().ReadPixels(viewport.X + x, viewport.Y + y, width, height);
  }

  // The map's first tile: the bottom left of the screen under the battle camera.
  glm::vec3 BottomLeftCorner() const {
    const auto& plane = engine::Service<LevelServices>().CurLevelConfig().MyMapPlaneData;
    return plane.MapPos + plane.MapPosAmend;
  }

  static constexpr int CornerLevel = 10004;
};

TEST_F(BattleGroundTest, CornerTilesShowNoDarkFragmentsBeforeAFingerTouches) {
  const glm::vec3 grid = engine::Service<LevelServices>().CurLevelConfig().MyMapPlaneData.MapPos +
                         engine::Service<LevelServices>().CurLevelConfig().MyMapPlaneData.MapPosAmend;
  const glm::ivec2 size = engine::Service<LevelServices>().CurLevelConfig().MyMapPlaneData.MapSize;
  const glm::vec3 corners[] = {grid, grid + glm::vec3(size.x - 1, 0, 0), grid + glm::vec3(0, 0, size.y - 1),
                               grid + glm::vec3(size.x - 1, 0, size.y - 1)};
  for (const glm::vec3& corner : corners) {
    SCOPED_TRACE(std::to_string(corner.x) + "," + std::to_string(corner.z));
    EXPECT_EQ(DarkPixelsAround(corner, 30), 0);
  }
}

// Once the bot has laid a line, every frame draws a textured line and then the windows; the
// drag's ring markers, parked far off the map, must still draw nothing on it in the next one.
TEST_F(BattleGroundTest, BottomLeftCornerShowsNoBlackOnceALineIsDrawn) {
  auto* bot = engine::RequireService<GameController>().GetObject().AddComponent<PlayerBot>();
  engine::Service<BattleServices>().GamePause(false, "BattleGroundTest");
  bot->Begin();
  ASSERT_TRUE(BattleAutoplay::RunUntil([] { return !engine::Service<LineServices>().CurUseLine().empty(); }, 20.0));
  engine::Service<BattleServices>().GamePause(true, "BattleGroundTest");
  bot->End();
  const auto rgba = FramePixelsAround(BottomLeftCorner(), 60);
  ASSERT_FALSE(rgba.empty());
  int black = 0;
  for (size_t i = 0; i + 2 < rgba.size(); i += 4) black += rgba[i] == 0 && rgba[i + 1] == 0 && rgba[i + 2] == 0;
  EXPECT_EQ(black, 0);
}

TEST_F(BattleGroundTest, FingerTrailShowsOnlyWhileTheTouchAreaIsTouched) {
  auto* window = engine::Service<UiServices>().GetWindow<UiBattleController>(UiEnum::Panel_Battle);
  ASSERT_NE(window, nullptr);
  engine::Object* trail = window->TouchEffect();
  ASSERT_NE(trail, nullptr);
  EXPECT_FALSE(trail->ActiveInHierarchy()) << "no finger, no trail";
  engine::UiAutomation driver;
  const glm::vec2 from(375.0f, 900.0f);
  driver.Press(from);
  driver.MoveTo(from + glm::vec2(60.0f, 0.0f));
  driver.RunFrames(2);
  EXPECT_TRUE(trail->ActiveInHierarchy()) << "the trail follows the swipe";
  driver.Release(from + glm::vec2(60.0f, 0.0f));
  driver.RunFrames(2);
  EXPECT_FALSE(trail->ActiveInHierarchy());
}
}  // namespace
}  // namespace siege::test
