// icon-maker: draws the game's application icon (a blue tower with a gold
// banner on a navy tile) as a PNG. The build runs it, and the install puts the
// result next to the .desktop entry.
#include "engine/platform/PngWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Colour {
  float r, g, b;
};

constexpr Colour Navy{0x1E / 255.0f, 0x29 / 255.0f, 0x3B / 255.0f};
constexpr Colour Sand{0xEA / 255.0f, 0xD9 / 255.0f, 0xA8 / 255.0f};
constexpr Colour Blue{0x3B / 255.0f, 0x82 / 255.0f, 0xF6 / 255.0f};
constexpr Colour DarkBlue{0x1E / 255.0f, 0x3A / 255.0f, 0x8A / 255.0f};
constexpr Colour Gold{0xFB / 255.0f, 0xBF / 255.0f, 0x24 / 255.0f};
constexpr Colour White{1.0f, 1.0f, 1.0f};

// Sub-samples per pixel side, for smooth edges.
constexpr int Samples = 4;

bool InRoundedRect(float x, float y, float left, float top, float right, float bottom, float radius) {
  if (x < left || x > right || y < top || y > bottom) return false;
  const float cx = std::clamp(x, left + radius, right - radius);
  const float cy = std::clamp(y, top + radius, bottom - radius);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

bool InRect(float x, float y, float left, float top, float right, float bottom) {
  return x >= left && x <= right && y >= top && y <= bottom;
}

// The colour at a point of the unit square (0..1, y down), or nothing (transparent).
bool Shade(float x, float y, Colour& out) {
  if (!InRoundedRect(x, y, 0.02f, 0.02f, 0.98f, 0.98f, 0.18f)) return false;
  out = Navy;
  if (y > 0.80f) out = Sand;
  // Tower body with its dark lower band, three merlons, a door and a banner on a pole.
  if (InRect(x, y, 0.30f, 0.34f, 0.70f, 0.84f)) out = y > 0.70f ? DarkBlue : Blue;
  if (InRect(x, y, 0.26f, 0.30f, 0.74f, 0.38f)) out = DarkBlue;
  for (float left : {0.26f, 0.44f, 0.62f}) {
    if (InRect(x, y, left, 0.20f, left + 0.12f, 0.31f)) out = Blue;
  }
  if (InRoundedRect(x, y, 0.43f, 0.58f, 0.57f, 0.84f, 0.07f) && y > 0.58f) out = Navy;
  if (InRect(x, y, 0.495f, 0.06f, 0.515f, 0.21f)) out = White;
  if (x >= 0.515f && x <= 0.70f && y >= 0.06f && y <= 0.15f && (y - 0.06f) <= 0.09f - (x - 0.515f) * 0.25f) {
    out = Gold;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: icon-maker OUTPUT.png SIZE\n";
    return 1;
  }
  const int size = std::atoi(argv[2]);
  if (size < 16 || size > 1024) {
    std::cerr << "icon-maker: SIZE must be between 16 and 1024, got '" << argv[2] << "'\n";
    return 1;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 0);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < Samples; ++sy) {
        for (int sx = 0; sx < Samples; ++sx) {
          const float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / Samples) / size;
          const float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / Samples) / size;
          Colour c{};
          if (!Shade(x, y, c)) continue;
          r += c.r;
          g += c.g;
          b += c.b;
          a += 1.0f;
        }
      }
      uint8_t* p = &pixels[(static_cast<size_t>(py) * size + px) * 4];
      if (a > 0) {
        p[0] = static_cast<uint8_t>(std::lround(r / a * 255.0f));
        p[1] = static_cast<uint8_t>(std::lround(g / a * 255.0f));
        p[2] = static_cast<uint8_t>(std::lround(b / a * 255.0f));
      }
      p[3] = static_cast<uint8_t>(std::lround(a / (Samples * Samples) * 255.0f));
    }
  }
  return engine::PngWriter::Write(argv[1], size, size, pixels) ? 0 : 1;
}
