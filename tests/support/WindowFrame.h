// WindowFrame: what the real game's window shows, read back as pixels, for
// tests that judge a screen as a player sees it (a hidden window, the scene
// and, when attached, the UI over it).
#pragma once

#include "engine/core/World.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "support/PngDecode.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace siege::test {

struct WindowFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool Empty() const { return rgba.empty(); }
  // The colour at a pixel, 0 to 1 per channel.
  glm::vec3 At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
  }
};

// Builds the current world's frame, draws it into the window and reads it back through a PNG in
// `folder` named `name` (kept there, so a failing test leaves the picture to look at).
inline WindowFrame ShootWindow(engine::SdlPlatform& platform, const std::string& folder, const std::string& name) {
  engine::RenderSystem::Of(engine::World::Current()).Render();
  const std::string path = (std::filesystem::path(folder) / name).string();
  WindowFrame frame;
  if (!platform.SaveScreenshot(path)) return frame;
  frame.rgba = DecodePng(engine::FileSystem::ReadFile(path).value_or(""), frame.width, frame.height);
  return frame;
}

// Largest channel difference between two pixels.
inline float ColourDistance(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = glm::abs(a - b);
  return glm::max(d.r, glm::max(d.g, d.b));
}

}  // namespace siege::test
