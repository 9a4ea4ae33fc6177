// The main menu drawn with GL into a hidden window, written as a PNG and checked
// where the palette puts its colours.
#include "engine/core/ServiceSet.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "src/ui/UiServices.h"
#include "support/HiddenWindow.h"
#include "support/WindowShots.h"
#include "tests/support/TestContext.h"
#include "ui/UiTestSupport.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace siege::test {
namespace {

class UiScreenshotTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    std::string why;
    platform = OpenHiddenWindow(why);
    if (!platform) GTEST_SKIP() << "no GL on this machine: " << why;
  }
  void TearDown() override {
    siege::test::FreshContext();
    platform.reset();
    UiTest::TearDown();
  }

  std::unique_ptr<engine::SdlPlatform> platform;
};

TEST_F(UiScreenshotTest, MainMenuShowsTheGreenStartAndTheNavyBottomBar) {
  if (!engine::PngWriter::Available()) GTEST_SKIP() << "no PNG encoder";
  DrawWindowsOn(*platform);
  engine::Service<UiServices>().AddPackage(UiPackageEnum::Public);
  engine::Service<UiServices>().OpenWindow(UiEnum::Panel_Main, UiLayer::Low, UiPackageEnum::Main);
  int width = 0;
  int height = 0;
  const auto rgba = CaptureWindow(*platform, "ui-main-menu", 3, width, height);
  ASSERT_FALSE(HasFailure());
  if (rgba.empty()) GTEST_SKIP() << "no PNG decoder";
  // Inside the start button, above its title: the accent green.
  const glm::ivec3 start = ColourAtDesignPoint(rgba, width, {170.0f, 1110.0f + 120.0f});
  EXPECT_GT(start.g, 150);
  EXPECT_LT(start.r, 120);
  // The bottom bar between the two round buttons: deep navy over the sand clear colour.
  const glm::ivec3 bar = ColourAtDesignPoint(rgba, width, {375.0f, 1560.0f});
  EXPECT_LT(bar.r, 90);
  EXPECT_LT(bar.b, 110);
  // The sand background shows where nothing is drawn.
  const glm::ivec3 sand = ColourAtDesignPoint(rgba, width, {375.0f, 700.0f});
  EXPECT_GT(sand.r, 200);
}

// A star is filled at its middle and its points and empty between the points, where a disc or a
// box of the same size would be filled.
TEST_F(UiScreenshotTest, StarShapeFillsItsFivePointsAndLeavesTheGapsBetweenThem) {
  if (!engine::PngWriter::Available()) GTEST_SKIP() << "no PNG encoder";
  platform->SetClearColor(1.0f, 1.0f, 1.0f);
  platform->SetRenderCallback([](int x, int y, int w, int h) { engine::UiSystem::DrawFrame(x, y, w, h); });
  constexpr float Side = 400.0f;
  const glm::vec2 corner(175.0f, 500.0f);
  auto star = std::make_shared<engine::UiGraph>();
  star->shape = engine::UiShape::Star;
  star->fillColor = engine::UiColor(0.0f, 0.0f, 0.0f, 1.0f);
  star->SetSize(Side, Side);
  star->SetXY(corner.x, corner.y);
  engine::UiRoot::Instance().AddChild(star);
  int width = 0;
  int height = 0;
  const auto rgba = CaptureWindow(*platform, "ui-star", 3, width, height);
  ASSERT_FALSE(HasFailure());
  if (rgba.empty()) GTEST_SKIP() << "no PNG decoder";
  const glm::vec2 centre = corner + glm::vec2(Side * 0.5f);
  const float radius = Side * 0.5f;
  // A point `along` of the radius out from the middle, `degrees` clockwise from straight up.
  auto out = [&](float degrees, float along) {
    const float a = glm::radians(degrees);
    return centre + glm::vec2(std::sin(a), -std::cos(a)) * radius * along;
  };
  auto filled = [&](glm::vec2 at) { return ColourAtDesignPoint(rgba, width, at).r < 128; };
  EXPECT_TRUE(filled(centre));
  for (float point : {0.0f, 72.0f, 144.0f, 216.0f, 288.0f}) {
    EXPECT_TRUE(filled(out(point, 0.85f))) << "the point at " << point << " degrees";
    EXPECT_FALSE(filled(out(point + 36.0f, 0.75f))) << "the gap at " << point + 36.0f << " degrees";
  }
  EXPECT_FALSE(filled(corner + glm::vec2(4.0f))) << "the box's corner";
}

}  // namespace
}  // namespace siege::test
