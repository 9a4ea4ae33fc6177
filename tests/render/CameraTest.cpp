/*
 * Checks that the camera's conversions between world points, screen points and rays agree, and
 * that a banner's mesh follows its tint. SetUp fixes the screen size and places one camera looking
 * down at (1, 0, 4), so the tests can rely on where points land.
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/BannerSelector.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "support/GameTest.h"

namespace siege::test {
namespace {

class CameraTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Screen::SetSize(engine::Screen::DesignWidth, engine::Screen::DesignHeight);
    engine::Object* eye = engine::World::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->GetTransform().SetPosition({1.0f, 12.0f, -6.0f});
    // The same x as the eye keeps world right on screen right, without a turn to the side.
    eye->GetTransform().LookAt({1.0f, 0.0f, 4.0f});
    camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 45.0f;
  }
  engine::Camera* camera = nullptr;
};

TEST_F(CameraTest, ScreenRaysPassThroughTheWorldPointsTheyShow) {
  const glm::vec3 points[] = {{1, 0, 4}, {-2, 0, 1}, {3, 0.5f, 8}, {0, 1.5f, 2}};
  for (const glm::vec3& point : points) {
    const glm::vec3 screen = camera->WorldToScreenPoint(point);
    const engine::Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
    // Length of the point's projection on the ray; a ray through the point comes back to it at
    // that distance.
    const float along = glm::dot(point - ray.origin, ray.direction);
    EXPECT_LT(glm::distance(ray.GetPoint(along), point), 1e-3f) << point.x << "," << point.z;
    // The z kept in the screen point is its depth, which makes the way back to the world unique.
    EXPECT_NEAR(glm::distance(camera->ScreenToWorldPoint(screen), point), 0.0f, 1e-2f);
  }
}

TEST_F(CameraTest, ScreenOriginIsTopLeftAndWorldRightIsScreenRight) {
  const glm::vec3 centre = camera->WorldToScreenPoint({1, 0, 4});
  EXPECT_NEAR(centre.x, engine::Screen::Width() / 2.0f, 0.5f);
  EXPECT_NEAR(centre.y, engine::Screen::Height() / 2.0f, 0.5f);
  EXPECT_GT(camera->WorldToScreenPoint({2, 0, 4}).x, centre.x);
  // Farther along the view means higher up the portrait screen.
  EXPECT_LT(camera->WorldToScreenPoint({1, 0, 6}).y, centre.y);
  EXPECT_GT(centre.z, 0.0f);
}

TEST_F(CameraTest, BannerFollowsTheSideColourItIsTintedWith) {
  engine::Object* flag = engine::World::Create("Banner");
  auto* renderer = flag->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(std::make_shared<engine::Material>());
  flag->AddComponent<engine::BannerSelector>();
  for (int side = 0; side < engine::Palette::SideCount; ++side) {
    engine::MaterialPropertyBlock block;
    block.SetColor("_Color", engine::Palette::SideMain(side));
    renderer->SetPropertyBlock(block);
    // The selector gets a frame to read the new colour from the property block and swap the mesh.
    RunFrames(1);
    EXPECT_EQ(renderer->mesh, engine::MeshLibrary::Instance().Get(engine::MeshLibrary::BannerName(side))) << side;
  }
}

}  // namespace
}  // namespace siege::test
