/*
 * Draws small scenes through the render system into a hidden window and judges them by pixels read
 * back and by draw counts. Each test places objects in the world, calls DrawFrame, then looks up a
 * world point with PixelAt, which projects it through the same camera that drew the frame. Tower
 * and soldier parts share one material and carry their side's colours in property blocks, so the
 * tests cover both colour per instance and batching. The window has to exist before anything is
 * drawn or read.
 */
#include "engine/core/World.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TowerMeshes.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGlRenderer.h"
#include "support/GameTest.h"
#include "support/HiddenWindow.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace siege::test {
namespace {

using engine::Palette;

// Draws into a hidden offscreen window; skips where the machine has no GL.
class RenderSceneTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    std::string why;
    platform = OpenHiddenWindow(why);
    // GTEST_SKIP returns from SetUp here, leaving camera and material unset; the test body does
    // not run, but TearDown still does.
    if (!platform) GTEST_SKIP() << "no GL context: " << why;
    engine::Object* eye = engine::World::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->GetTransform().SetPosition({0.0f, 9.0f, -7.0f});
    eye->GetTransform().LookAt({0.0f, 0.0f, 1.0f});
    camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.0f;
    material = std::make_shared<engine::Material>("Lit", "Tower");
  }
  // Undoes SetUp in reverse: the world is emptied while the window still exists, and only then
  // does the window go. After a skip, platform is null and the reset does nothing.
  void TearDown() override {
    engine::World::Reset();
    platform.reset();
    GameTest::TearDown();
  }

  // Hangs one mesh under a parent, with `at` in the parent's space. The side's colours go into the
  // renderer's own property block, never into the shared material, where the last part added would
  // recolour all the others.
  engine::MeshRenderer* AddPart(engine::Object* parent, const std::string& mesh, const glm::vec3& at, int side) {
    engine::Object* part = engine::World::Create(mesh);
    part->GetTransform().SetParent(&parent->GetTransform(), false);
    part->GetTransform().SetLocalPosition(at);
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::MeshLibrary::Instance().Get(mesh);
    renderer->SetSharedMaterial(material);
    engine::MaterialPropertyBlock block;
    block.SetColor("_Color", Palette::SideMain(side));
    block.SetColor("_DarkColor", Palette::SideDark(side));
    renderer->SetPropertyBlock(block);
    return renderer;
  }

  // A tower as the battle stacks it: bottom, floors, top and the side's banner.
  engine::Object* BuildTower(const std::string& kind, int side, const glm::vec3& at, int floors) {
    engine::Object* tower = engine::World::Create("Tower");
    tower->GetTransform().SetPosition(at);
    AddPart(tower, kind + "_Bottom", {0, 0, 0}, side);
    // y is the height at which the next piece starts. With two floors they stand at BottomHeight
    // and BottomHeight + FloorHeight, and the loop leaves y at BottomHeight + 2 * FloorHeight for
    // the top.
    float y = engine::TowerMeshes::BottomHeight;
    for (int k = 0; k < floors; ++k, y += engine::TowerMeshes::FloorHeight)
      AddPart(tower, kind + "_Floor", {0, y, 0}, side);
    AddPart(tower, kind + "_Top", {0, y, 0}, side);
    AddPart(tower, engine::MeshLibrary::BannerName(side), glm::vec3(0, y, 0) + engine::TowerMeshes::BannerAnchor(kind),
            side);
    return tower;
  }

  // Reads the drawn colour at a world point, each channel from 0 to 1. A failed read gives -1 in
  // each channel, which no real pixel can have, so callers check for it before comparing colours.
  glm::vec3 PixelAt(const glm::vec3& world) {
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    const int x = static_cast<int>(screen.x);
    // The two calls count rows from opposite edges, so the row is flipped: in a window 100 high,
    // screen y 0 becomes row 99.
    const int y = engine::Screen::Height() - 1 - static_cast<int>(screen.y);
    auto rgba = engine::RenderDevice::Get().ReadPixels(x, y, 1, 1);
    if (rgba.size() < 3) return glm::vec3(-1.0f);
    return glm::vec3(rgba[0], rgba[1], rgba[2]) / 255.0f;
  }

  void DrawFrame() {
    auto& system = engine::RenderSystem::Of(engine::World::Current());
    // Build prepares the frame for this camera and Draw puts it in the window's viewport, so
    // objects added after Build would need another DrawFrame.
    system.Build(*camera);
    const auto viewport = platform->Viewport();
    system.Draw(viewport.X, viewport.Y, viewport.Width, viewport.Height);
  }

  std::unique_ptr<engine::SdlPlatform> platform;
  // Owned by its object in the world, so it is not valid once TearDown resets the world.
  engine::Camera* camera = nullptr;
  std::shared_ptr<engine::Material> material;
};

// Hue match independent of lighting: compare the normalised colour directions.
float Closeness(const glm::vec3& pixel, const glm::vec4& reference) {
  // The small offset keeps a black pixel from being normalised as a zero vector, which would give
  // NaN. The result is the cosine between the colours: (0.4, 0.1, 0.1) against (0.8, 0.2, 0.2)
  // gives about 1, pure red against pure green about 0.
  const glm::vec3 a = glm::normalize(pixel + glm::vec3(1e-4f));
  const glm::vec3 b = glm::normalize(glm::vec3(reference) + glm::vec3(1e-4f));
  return glm::dot(a, b);
}

// A spot on a tower may be painted in the main or the dark colour, so the better of the two
// matches counts.
float SideMatch(const glm::vec3& pixel, int side) {
  return std::max(Closeness(pixel, Palette::SideMain(side)), Closeness(pixel, Palette::SideDark(side)));
}

TEST_F(RenderSceneTest, EachTowerShowsItsSideColourWhereTheCameraSeesIt) {
  struct Case {
    const char* kind;
    int side;
    glm::vec3 at;
  };
  const Case cases[] = {{"Infantry", 1, {-1.6f, 0, 0}}, {"Cavalry", 2, {1.6f, 0, 0}}, {"Pikeman", 4, {0, 0, 3.0f}}};
  // All towers stand in the same frame, so a colour leaking from one side's parts to another's
  // would show.
  for (const Case& c : cases) BuildTower(c.kind, c.side, c.at, 2);
  DrawFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The middle of the first floor faces the camera in every silhouette.
    const glm::vec3 pixel = PixelAt(c.at + glm::vec3(0, engine::TowerMeshes::BottomHeight + 0.15f, -0.3f));
    ASSERT_GE(pixel.x, 0.0f);
    for (const Case& other : cases) {
      if (other.side == c.side) continue;
      // The margin demands a clear winner: a pixel about equally close to two sides fails.
      EXPECT_GT(SideMatch(pixel, c.side), SideMatch(pixel, other.side) + 0.02f)
          << "pixel " << pixel.r << "," << pixel.g << "," << pixel.b;
    }
  }
  EXPECT_GT(engine::RenderSystem::Of(engine::World::Current()).LastDrawCalls(), 0);
}

TEST_F(RenderSceneTest, TwoThousandInstancedSoldiersStayWithinFortyDrawCalls) {
  BuildTower("Infantry", 1, {-2.5f, 0, 0}, 3);
  BuildTower("Cavalry", 2, {2.5f, 0, 0}, 1);
  const char* parts[] = {"Clothes_Infantry", "Sword_Iron", "Shield_Wood"};
  // The soldiers form a grid of 50 columns by 40 rows, 0.12 apart: soldier 51 stands in column 1
  // of row 1. Sides run from 1 to 6 in turn, so neighbours with the same mesh differ in colour.
  for (int i = 0; i < 2000; ++i) {
    engine::Object* soldier = engine::World::Create("RoleParent");
    soldier->GetTransform().SetPosition(
        {static_cast<float>(i % 50) * 0.12f - 3.0f, 0.0f, static_cast<float>(i / 50) * 0.12f - 1.0f});
    for (const char* part : parts) AddPart(soldier, part, {0, 0, 0}, 1 + i % 6);
  }
  DrawFrame();
  auto& system = engine::RenderSystem::Of(engine::World::Current());
  const size_t towerParts = (3 + 3) + (1 + 3);  // bottom, floors, top and banner of each tower
  // 6000 soldier parts and 10 tower parts, 6010 in all. Checking this first shows that the low
  // draw count below does not come from parts left out.
  EXPECT_EQ(system.InstanceCount(), 2000u * 3u + towerParts);
  EXPECT_LE(system.LastDrawCalls(), 40);
  // The calls made must equal the calls planned, so no batch is split or dropped while drawing.
  EXPECT_EQ(system.LastDrawCalls(), system.PlannedDrawCalls());
}

// An unlit mesh (the drag's ring marker) is drawn where its object stands, in its own flat
// colour, whatever the draws before it left behind: a textured line in the scene's stream, the
// UI painter's glyph atlas on the first texture unit.
TEST_F(RenderSceneTest, UnlitMeshShowsItsFlatColourAtItsOwnPlaceWhateverWasDrawnBefore) {
  struct Case {
    const char* name;
    bool line;
    bool uiPass;
  };
  // Each case adds one more thing drawn before the ring, so the first failing name tells which
  // leftover state disturbs it.
  const Case cases[] = {{"alone", false, false},
                        {"after a textured line", true, false},
                        {"after a textured line and a UI pass", true, true}};
  const glm::vec4 ringColor(0.9f, 0.2f, 0.3f, 1.0f);
  const glm::vec3 ringAt(1.5f, 0.1f, 1.0f);
  const glm::vec4 background = camera->backgroundColor;
  // Points on the ring's inner band (radius 0.42 to 0.5), around a centre.
  auto band = [](const glm::vec3& center, int i) {
    // Quarter turns at radius 0.46, the middle of the band: i = 0 is 0.46 along x, i = 1 is 0.46
    // along z.
    const float angle = glm::half_pi<float>() * static_cast<float>(i);
    return center + glm::vec3(std::cos(angle) * 0.46f, 0.0f, std::sin(angle) * 0.46f);
  };
  // Local to the test body, so it is destroyed before TearDown closes the window.
  engine::UiGlRenderer painter;
  ASSERT_TRUE(painter.Ready());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Object* ring = engine::World::Create("Indicator");
    ring->GetTransform().SetPosition(ringAt);
    auto* renderer = ring->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::MeshLibrary::Instance().Get("Ring");
    renderer->SetSharedMaterial(std::make_shared<engine::Material>("Unlit", "Ring"));
    engine::MaterialPropertyBlock block;
    block.SetColor("_Color", ringColor);
    // Kept well apart from the main colour: red would be 0.54 instead of 0.9, far outside the 0.02
    // tolerance, if the dark colour were used.
    block.SetColor("_DarkColor", ringColor * 0.6f);
    renderer->SetPropertyBlock(block);
    engine::Object* line = nullptr;
    if (c.line) {
      line = engine::World::Create("Line");
      auto* strip = line->AddComponent<engine::LineRenderer>();
      strip->SetPositionCount(2);
      // The line runs at x = -2.5, clear of the points read around the ring and the origin, so it
      // can affect them only through state it leaves behind.
      strip->SetPosition(0, {-2.5f, 0.05f, 2.0f});
      strip->SetPosition(1, {-2.5f, 0.05f, 4.0f});
    }
    DrawFrame();
    if (c.uiPass) {
      const auto viewport = platform->Viewport();
      engine::UiDrawList list;
      list.AddShape(glm::mat3(1.0f), {0.0f, 0.0f}, {40.0f, 40.0f}, engine::UiShape::RoundRect, 8.0f,
                    engine::UiColor(0.1f, 0.1f, 0.2f, 1.0f), engine::UiColor(0.0f), 0.0f);
      painter.Draw(list, viewport.X, viewport.Y, viewport.Width, viewport.Height, 1.0f);
    }
    // The pixels are read from this second frame, which starts with whatever the first frame and
    // the UI pass left set.
    DrawFrame();
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const glm::vec3 onRing = PixelAt(band(ringAt, i));
      ASSERT_GE(onRing.x, 0.0f);
      EXPECT_NEAR(onRing.r, ringColor.r, 0.02f);
      EXPECT_NEAR(onRing.g, ringColor.g, 0.02f);
      EXPECT_NEAR(onRing.b, ringColor.b, 0.02f);
      // Nothing stands at the world's origin: the ring must not be drawn there as well.
      const glm::vec3 atOrigin = PixelAt(band(glm::vec3(0.0f), i));
      // The two circles do not overlap, so a ring drawn without its object's position would put
      // its colour here in place of the background.
      EXPECT_NEAR(atOrigin.r, background.r, 0.02f);
      EXPECT_NEAR(atOrigin.g, background.g, 0.02f);
      EXPECT_NEAR(atOrigin.b, background.b, 0.02f);
    }
    engine::World::Destroy(ring);
    if (line != nullptr) engine::World::Destroy(line);
    // A frame is run after the removal so that the next case starts without this ring and line.
    RunFrames(1);
  }
}

}  // namespace
}  // namespace siege::test
