// The main menu drawn with GL into a hidden window, written as a PNG and checked
// where the palette puts its colours.
#include "engine/core/ServiceSet.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "src/ui/UIServices.h"
#include "support/HiddenWindow.h"
#include "support/PngDecode.h"
#include "tests/support/TestContext.h"
#include "ui/UiTestSupport.h"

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

}  // namespace
}  // namespace siege::test
