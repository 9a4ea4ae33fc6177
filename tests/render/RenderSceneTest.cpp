#include "engine/core/World.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TowerMeshes.h"
#include "support/GameTest.h"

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
    try {
      engine::SdlPlatformOptions options;
      options.Hidden = true;
      platform = std::make_unique<engine::SdlPlatform>(options);
    } catch (const std::runtime_error& error) {
      GTEST_SKIP() << "no GL context: " << error.what();
    }
    engine::Object* eye = engine::World::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->GetTransform().SetPosition({0.0f, 9.0f, -7.0f});
    eye->GetTransform().LookAt({0.0f, 0.0f, 1.0f});
    camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.0f;
    material = std::make_shared<engine::Material>("Lit", "Tower");
  }
  void TearDown() override {
    engine::World::Reset();
    platform.reset();
    GameTest::TearDown();
  }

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
    float y = engine::TowerMeshes::BottomHeight;
    for (int k = 0; k < floors; ++k, y += engine::TowerMeshes::FloorHeight)
      AddPart(tower, kind + "_Floor", {0, y, 0}, side);
    AddPart(tower, kind + "_Top", {0, y, 0}, side);
    AddPart(tower, engine::MeshLibrary::BannerName(side), glm::vec3(0, y, 0) + engine::TowerMeshes::BannerAnchor(kind),
            side);
    return tower;
  }

  glm::vec3 PixelAt(const glm::vec3& world) {
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    const int x = static_cast<int>(screen.x);
    const int y = engine::Screen::Height() - 1 - static_cast<int>(screen.y);
    auto rgba = engine::RenderDevice::Get().ReadPixels(x, y, 1, 1);
    if (rgba.size() < 3) return glm::vec3(-1.0f);
    return glm::vec3(rgba[0], rgba[1], rgba[2]) / 255.0f;
  }

  void DrawFrame() {
    auto& system = engine::RenderSystem::Of(engine::World::Current());
    system.Build(*camera);
    const auto viewport = platform->Viewport();
    system.Draw(viewport.X, viewport.Y, viewport.Width, viewport.Height);
  }

  std::unique_ptr<engine::SdlPlatform> platform;
  engine::Camera* camera = nullptr;
  std::shared_ptr<engine::Material> material;
};

// Hue match independent of lighting: compare the normalised colour directions.
float Closeness(const glm::vec3& pixel, const glm::vec4& reference) {
  const glm::vec3 a = glm::normalize(pixel + glm::vec3(1e-4f));
  const glm::vec3 b = glm::normalize(glm::vec3(reference) + glm::vec3(1e-4f));
  return glm::dot(a, b);
}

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
  for (const Case& c : cases) BuildTower(c.kind, c.side, c.at, 2);
  DrawFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The middle of the first floor faces the camera in every silhouette.
    const glm::vec3 pixel = PixelAt(c.at + glm::vec3(0, engine::TowerMeshes::BottomHeight + 0.15f, -0.3f));
    ASSERT_GE(pixel.x, 0.0f);
    for (const Case& other : cases) {
      if (other.side == c.side) continue;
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
  for (int i = 0; i < 2000; ++i) {
    engine::Object* soldier = engine::World::Create("RoleParent");
    soldier->GetTransform().SetPosition(
        {static_cast<float>(i % 50) * 0.12f - 3.0f, 0.0f, static_cast<float>(i / 50) * 0.12f - 1.0f});
    for (const char* part : parts) AddPart(soldier, part, {0, 0, 0}, 1 + i % 6);
  }
  DrawFrame();
  auto& system = engine::RenderSystem::Of(engine::World::Current());
  const size_t towerParts = (3 + 3) + (1 + 3);  // bottom, floors, top and banner of each tower
  EXPECT_EQ(system.InstanceCount(), 2000u * 3u + towerParts);
  EXPECT_LE(system.LastDrawCalls(), 40);
  EXPECT_EQ(system.LastDrawCalls(), system.PlannedDrawCalls());
}

}  // namespace
}  // namespace siege::test
