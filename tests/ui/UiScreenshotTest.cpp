// The main menu drawn with GL into a hidden window, written as a PNG and checked
// where the palette puts its colours.
#include "engine/core/ServiceSet.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "src/ui/UIServices.h"
#include "support/HiddenWindow.h"
#include "support/PngDecode.h"
#include "tests/support/TestContext.h"
#include "ui/UiTestSupport.h"

#include <cmath>
#include <filesystem>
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

  // The colour at a design-space point of a 450-wide capture.
  static glm::ivec3 At(const std::vector<uint8_t>& rgba, int width, glm::vec2 design) {
    const float scale = static_cast<float>(width) / engine::UiDesignWidth;
    const size_t x = static_cast<size_t>(design.x * scale);
    const size_t y = static_cast<size_t>(design.y * scale);
    const size_t i = (y * static_cast<size_t>(width) + x) * 4;
    return glm::ivec3(rgba[i], rgba[i + 1], rgba[i + 2]);
  }

  std::unique_ptr<engine::SdlPlatform> platform;
};

TEST_F(UiScreenshotTest, MainMenuShowsTheGreenStartAndTheNavyBottomBar) {
  if (!engine::PngWriter::Available()) GTEST_SKIP() << "no PNG encoder";
  platform->SetClearColor(0.92f, 0.85f, 0.66f);
  platform->SetRenderCallback([](int x, int y, int w, int h) { engine::UiSystem::DrawFrame(x, y, w, h); });
  engine::Service<UIServices>().AddPackage(UiPackageEnum::Public);
  engine::Service<UIServices>().OpenWindow(UiEnum::Panel_Main, UiLayer::Low, UiPackageEnum::Main);
  for (int i = 0; i < 3; ++i) {
    platform->PollEvents();
    engine::World::Current().Frame(1.0f / 60.0f, true);
    platform->Present();
  }
  const std::string shots = std::filesystem::path(SIEGELINE_TEST_DATA_DIR).parent_path().parent_path() / "build";
  std::filesystem::create_directories(shots);
  const std::string path = shots + "/ui-main-menu.png";
  ASSERT_TRUE(platform->SaveScreenshot(path));
  int width = 0;
  int height = 0;
  const auto rgba = DecodePng(engine::FileSystem::ReadFile(path).value_or(""), width, height);
  if (rgba.empty()) GTEST_SKIP() << "no PNG decoder";
  // Inside the start button, above its title: the accent green.
  const glm::ivec3 start = At(rgba, width, {170.0f, 1110.0f + 120.0f});
  EXPECT_GT(start.g, 150);
  EXPECT_LT(start.r, 120);
  // The bottom bar between the two round buttons: deep navy over the sand clear colour.
  const glm::ivec3 bar = At(rgba, width, {375.0f, 1560.0f});
  EXPECT_LT(bar.r, 90);
  EXPECT_LT(bar.b, 110);
  // The sand background shows where nothing is drawn.
  const glm::ivec3 sand = At(rgba, width, {375.0f, 700.0f});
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
  for (int i = 0; i < 3; ++i) {
    platform->PollEvents();
    engine::World::Current().Frame(1.0f / 60.0f, true);
    platform->Present();
  }
  const std::string shots = std::filesystem::path(SIEGELINE_TEST_DATA_DIR).parent_path().parent_path() / "build";
  std::filesystem::create_directories(shots);
  const std::string path = shots + "/ui-star.png";
  ASSERT_TRUE(platform->SaveScreenshot(path));
  int width = 0;
  int height = 0;
  const auto rgba = DecodePng(engine::FileSystem::ReadFile(path).value_or(""), width, height);
  if (rgba.empty()) GTEST_SKIP() << "no PNG decoder";
  const glm::vec2 centre = corner + glm::vec2(Side * 0.5f);
  const float radius = Side * 0.5f;
  // A point `along` of the radius out from the middle, `degrees` clockwise from straight up.
  auto out = [&](float degrees, float along) {
    const float a = glm::radians(degrees);
    return centre + glm::vec2(std::sin(a), -std::cos(a)) * radius * along;
  };
  auto filled = [&](glm::vec2 at) { return At(rgba, width, at).r < 128; };
  EXPECT_TRUE(filled(centre));
  for (float point : {0.0f, 72.0f, 144.0f, 216.0f, 288.0f}) {
    EXPECT_TRUE(filled(out(point, 0.85f))) << "the point at " << point << " degrees";
    EXPECT_FALSE(filled(out(point + 36.0f, 0.75f))) << "the gap at " << point + 36.0f << " degrees";
  }
  EXPECT_FALSE(filled(corner + glm::vec2(4.0f))) << "the box's corner";
}

}  // namespace
}  // namespace siege::test
