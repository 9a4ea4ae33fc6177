// The main menu drawn with GL into a hidden window, written as a PNG and checked
// where the palette puts its colours.
#include "engine/core/ServiceSet.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "src/ui/UiServices.h"
#include "support/HiddenWindow.h"
#include "support/WindowShots.h"
#include "tests/support/TestContext.h"
#include "ui/UiTestSupport.h"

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

}  // namespace
}  // namespace siege::test
