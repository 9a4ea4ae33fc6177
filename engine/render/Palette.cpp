/*
 * Unpacks packed hex colours into floats and looks up side colours, falling back to side 0 for
 * numbers out of range.
 */
#include "engine/render/Palette.h"

#include <array>

namespace engine {
namespace {

constexpr float ByteScale = 1.0f / 255.0f;

// Index = side: neutral stone, player blue, red, amber, green, purple, teal.
constexpr std::array<uint32_t, Palette::SideCount> MainColors = {0xCBD5E1, 0x3B82F6, 0xEF4444, 0xF59E0B,
                                                                 0x22C55E, 0xA855F7, 0x14B8A6};
// Must keep the same side order as MainColors, since both are indexed by the same number.
constexpr std::array<uint32_t, Palette::SideCount> DarkColors = {0x64748B, 0x1E3A8A, 0x7F1D1D, 0x78350F,
                                                                 0x14532D, 0x4C1D95, 0x134E4A};

}  // namespace

// Each channel is shifted down and masked to one byte, so bits above the lowest 24 are ignored.
// 0x3B82F6 gives 59, 130 and 246, or about 0.231, 0.510 and 0.965.
glm::vec4 Palette::FromHex(uint32_t rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xFF) * ByteScale, static_cast<float>((rgb >> 8) & 0xFF) * ByteScale,
          static_cast<float>(rgb & 0xFF) * ByteScale, alpha};
}

glm::vec4 Palette::SideMain(int side) {
  if (side < 0 || side >= SideCount) side = 0;
  return FromHex(MainColors[static_cast<size_t>(side)]);
}

glm::vec4 Palette::SideDark(int side) {
  if (side < 0 || side >= SideCount) side = 0;
  return FromHex(DarkColors[static_cast<size_t>(side)]);
}

}  // namespace engine
