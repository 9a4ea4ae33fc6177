/*
 * Opens a hidden SDL window for each test and checks how it divides the window, calls the renderer
 * and saves screenshots. The fixture holds one platform at a time, and a test that needs another
 * size calls Open again. Screenshots are read back from the data folder, first by their raw header
 * bytes and then by decoded pixels.
 */
#include "engine/platform/SdlPlatform.h"
#include "support/HiddenWindow.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/Screen.h"
#include "support/GameTest.h"
#include "support/PngDecode.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace siege::test {
namespace {

using engine::SdlPlatform;

// Shifts each byte in from the right, so 00 00 01 C2 gives 450. The cast keeps bytes above 127
// from being sign-extended. The caller must make sure that four bytes exist at the offset.
uint32_t BigEndian32(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
  return value;
}

// Opens the window offscreen; tests skip where the machine has no GL at all.
class SdlPlatformTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    // A skip here keeps the test body from running, but TearDown still runs, with a null platform.
    if (!Open(450, 975)) GTEST_SKIP() << "no video on this machine: " << openError;
  }
  bool Open(int width, int height) {
    // Destroys the old window before the new one is built; assigning alone would keep both alive
    // for a moment. It also leaves the pointer null if opening fails.
    platform.reset();
    test::KeepGlDriverLoaded();
    try {
      engine::SdlPlatformOptions options;
      options.Width = width;
      options.Height = height;
      options.Hidden = true;
      platform = std::make_unique<SdlPlatform>(options);
      return true;
    } catch (const std::runtime_error& error) {
      openError = error.what();
      return false;
    }
  }
  void TearDown() override {
    platform.reset();
    GameTest::TearDown();
  }

  std::unique_ptr<SdlPlatform> platform;
  std::string openError;
};

TEST_F(SdlPlatformTest, OpensAtTheDesignSizeAndHandsTheViewportToTheRenderer) {
  EXPECT_TRUE(platform->HasWindow());
  EXPECT_EQ(platform->Viewport(), (engine::ViewportRect{0, 0, 450, 975}));
  EXPECT_EQ(engine::Screen::Width(), 450);
  EXPECT_EQ(engine::Screen::Height(), 975);

  int calls = 0;
  engine::ViewportRect seen;
  // The lambda refers to locals of this test, so Present must not run once the body has ended.
  platform->SetRenderCallback([&](int x, int y, int w, int h) {
    ++calls;
    seen = {x, y, w, h};
  });
  platform->PollEvents();
  const float dt = platform->FrameDelta();
  EXPECT_GE(dt, 0.0f);
  EXPECT_LE(dt, SdlPlatform::MaxFrameDelta);
  platform->Present();
  // PollEvents and FrameDelta ran too, so this also shows that neither of them draws.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, (engine::ViewportRect{0, 0, 450, 975}));
  EXPECT_FALSE(platform->QuitRequested());
  platform->RequestQuit();
  EXPECT_TRUE(platform->QuitRequested());
}

TEST_F(SdlPlatformTest, ScreenshotWritesAPngOfTheGameArea) {
  if (!engine::PngWriter::Available()) GTEST_SKIP() << "the PNG encoder (libstb) is not linked into this build";
  platform->SetClearColor(1.0f, 0.0f, 0.0f);
  platform->PollEvents();
  platform->Present();
  const std::string path = dataDir + "/frame.png";
  ASSERT_TRUE(platform->SaveScreenshot(path));
  const auto bytes = engine::FileSystem::ReadFile(path);
  ASSERT_TRUE(bytes.has_value());
  // 33 bytes are the 8-byte signature and the 25-byte IHDR chunk, which covers the offsets read
  // below.
  ASSERT_GT(bytes->size(), 33u);
  EXPECT_EQ(bytes->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(bytes->substr(12, 4), "IHDR");
  EXPECT_EQ(BigEndian32(*bytes, 16), 450u);
  EXPECT_EQ(BigEndian32(*bytes, 20), 975u);
}

TEST_F(SdlPlatformTest, ScreenshotOfAWideWindowHoldsOnlyTheGameAreaWithoutBars) {
  if (!engine::PngWriter::Available()) GTEST_SKIP() << "the PNG encoder (libstb) is not available";
  ASSERT_TRUE(Open(650, 975)) << openError;
  // The spare width is split evenly: (650 - 450) / 2 = 100 on the left.
  ASSERT_EQ(platform->Viewport(), (engine::ViewportRect{100, 0, 450, 975}));
  platform->SetClearColor(0.0f, 1.0f, 0.0f);
  const std::string path = dataDir + "/wide.png";
  ASSERT_TRUE(platform->SaveScreenshot(path));
  int width = 0;
  int height = 0;
  const std::vector<uint8_t> rgba = DecodePng(engine::FileSystem::ReadFile(path).value_or(""), width, height);
  if (rgba.empty()) GTEST_SKIP() << "no PNG decoder to check the pixels with";
  ASSERT_EQ(width, 450);
  ASSERT_EQ(height, 975);
  // The four corners of the picture, 450 pixels to a row: the last row starts at 450 * 974 =
  // 438300. A bar left in the file would show up at a corner.
  for (const size_t pixel : {size_t{0}, size_t{449}, size_t{450} * 974, size_t{450} * 975 - 1}) {
    EXPECT_EQ(rgba[pixel * 4 + 0], 0) << pixel;
    EXPECT_EQ(rgba[pixel * 4 + 1], 255) << pixel;
    EXPECT_EQ(rgba[pixel * 4 + 3], 255) << pixel;
  }
}

TEST_F(SdlPlatformTest, ScreenshotIntoAMissingFolderFails) {
  // Must exist before the call, or the error would be logged unseen.
  engine::LogCapture capture;
  EXPECT_FALSE(platform->SaveScreenshot(dataDir + "/no/such/folder/frame.png"));
  EXPECT_GE(capture.Count(engine::LogLevel::Error), 1u);
}

}  // namespace
}  // namespace siege::test
