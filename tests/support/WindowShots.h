// WindowShots: the screenshot helpers of the tests that draw windows into a
// hidden GL window: run frames, write the capture into the build's test output
// folder (never the source tree) and read its pixels back.
#pragma once

#include "engine/core/World.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "support/PngDecode.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace siege::test {

// The folder of the build the screenshot tests write into, made on first use.
inline std::filesystem::path TestOutputDir() {
  const std::filesystem::path dir = std::filesystem::path(SIEGELINE_BUILD_DIR) / "test-output";
  std::filesystem::create_directories(dir);
  return dir;
}

// Draws the window system's frames on the sand clear colour the screenshots share.
inline void DrawWindowsOn(engine::SdlPlatform& platform) {
  platform.SetClearColor(0.92f, 0.85f, 0.66f);
  platform.SetRenderCallback([](int x, int y, int w, int h) { engine::UiSystem::DrawFrame(x, y, w, h); });
}

inline void DrawWindowFrames(engine::SdlPlatform& platform, int count) {
  for (int i = 0; i < count; ++i) {
    platform.PollEvents();
    engine::World::Current().Frame(1.0f / 60.0f, true);
    platform.Present();
  }
}

// Runs `frames` frames, writes the window as <name>.png in the test output folder and hands
// back its pixels (empty without a PNG decoder).
inline std::vector<uint8_t> CaptureWindow(engine::SdlPlatform& platform, const std::string& name, int frames,
                                          int& width, int& height) {
  DrawWindowFrames(platform, frames);
  const std::string path = (TestOutputDir() / (name + ".png")).string();
  EXPECT_TRUE(platform.SaveScreenshot(path)) << path;
  return DecodePng(engine::FileSystem::ReadFile(path).value_or(""), width, height);
}

// The colour at a design-space point of a capture `width` pixels wide.
inline glm::ivec3 ColourAtDesignPoint(const std::vector<uint8_t>& rgba, int width, glm::vec2 design) {
  const float scale = static_cast<float>(width) / engine::UiDesignWidth;
  const size_t x = static_cast<size_t>(design.x * scale);
  const size_t y = static_cast<size_t>(design.y * scale);
  const size_t i = (y * static_cast<size_t>(width) + x) * 4;
  return glm::ivec3(rgba[i], rgba[i + 1], rgba[i + 2]);
}

}  // namespace siege::test
