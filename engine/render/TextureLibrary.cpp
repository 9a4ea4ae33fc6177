/*
 * Paints small white or grey sprites from formulas and keeps each one under its name. Get looks in
 * the map first and calls Make on a miss; Make picks a formula and Paint runs it once per pixel.
 * Later requests return the same shared object, so a change made through one pointer shows for
 * every holder.
 */
#include "engine/render/TextureLibrary.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {
namespace {

constexpr int Size = 64;
constexpr float Full = 255.0f;

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * Full)); }

// Samples f at pixel centres, so u and v stay strictly between 0 and 1: with 64 pixels, x = 0
// gives 0.5 / 64, about 0.008.
std::shared_ptr<Texture> Paint(const std::string& name, int w, int h, const std::function<glm::vec4(float, float)>& f) {
  auto texture = std::make_shared<Texture>(w, h, name);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const glm::vec4 c = f((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                            (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
      texture->SetPixel(x, y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    }
  }
  return texture;
}

std::shared_ptr<Texture> Make(const std::string& name) {
  if (name == "White") return Paint(name, 4, 4, [](float, float) { return glm::vec4(1.0f); });
  if (name == "Particle") {
    return Paint(name, Size, Size, [](float u, float v) {
      const float d = glm::length(glm::vec2(u - 0.5f, v - 0.5f)) * 2.0f;
      return glm::vec4(1.0f, 1.0f, 1.0f, std::pow(std::max(0.0f, 1.0f - d), 1.5f));
    });
  }
  if (name == "Spark") {
    return Paint(name, Size, Size, [](float u, float v) {
      const float x = std::abs(u - 0.5f) * 2.0f;
      const float y = std::abs(v - 0.5f) * 2.0f;
      // The product term vanishes on the axes and grows quickly off them, which makes the points.
      // At x = 1, y = 0 the value is still 0.4; at x = y = 0.25 it is 1 - (0.75 + 0.3), clamped to
      // 0.
      const float star = std::max(0.0f, 1.0f - (x * y * 12.0f + (x + y) * 0.6f));
      return glm::vec4(1.0f, 1.0f, 1.0f, std::min(1.0f, star));
    });
  }
  if (name == "quan") {
    auto ring = Paint(name, Size, Size, [](float u, float v) {
      const float d = glm::length(glm::vec2(u - 0.5f, v - 0.5f)) * 2.0f;
      // The ring peaks at d = 0.82 and reaches zero at 0.70 and 0.94; the 1.6 factor below then
      // flattens the middle of the band to full alpha.
      const float band = 1.0f - std::min(1.0f, std::abs(d - 0.82f) / 0.12f);
      return glm::vec4(1.0f, 1.0f, 1.0f, std::clamp(band * 1.6f, 0.0f, 1.0f));
    });
    ring->repeat = false;
    return ring;
  }
  if (name == "LineArrow") {
    // u runs along the line (one chevron per world unit), v across it.
    return Paint(name, Size, Size / 2, [](float u, float v) {
      const float across = std::abs(v - 0.5f) * 2.0f;
      // Shifting u by the distance from the centre line bends the stripe into a chevron. At u =
      // 0.2 the centre gives 0.2 and is bright, while the border gives nearly 0.55 and is dim.
      const float chevron = std::fmod(u + across * 0.35f, 1.0f);
      const float body = chevron < 0.45f ? 1.0f : 0.55f;
      const float edge = across > 0.8f ? 0.7f : 1.0f;
      return glm::vec4(body * edge, body * edge, body * edge, 1.0f);
    });
  }
  return nullptr;
}

}  // namespace

TextureLibrary& TextureLibrary::Instance() {
  static TextureLibrary library;
  return library;
}

std::shared_ptr<Texture> TextureLibrary::Get(const std::string& name) {
  auto found = built.find(name);
  if (found != built.end()) return found->second;
  auto texture = Make(name);
  // Unknown names are not stored, so the map holds no null entries.
  if (texture) built.emplace(name, texture);
  return texture;
}

}  // namespace engine
