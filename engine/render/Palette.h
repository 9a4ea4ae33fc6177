// Palette: the art direction's colours in one place. Every procedural mesh,
// sprite and effect takes its colours from here, and a side's main and dark
// colour pair is looked up by side number (0 neutral, 1 player, 2-6 opponents).
#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class Palette {
public:
  static constexpr int SideCount = 7;

  // 0xRRGGBB to an opaque linear-free RGBA colour (the game works in display colours).
  static glm::vec4 FromHex(uint32_t rgb, float alpha = 1.0f);

  // A side's main and dark colour; sides outside 0-6 get the neutral stone pair.
  static glm::vec4 SideMain(int side);
  static glm::vec4 SideDark(int side);

  static glm::vec4 SandLight() { return FromHex(0xEAD9A8); }
  static glm::vec4 SandDark() { return FromHex(0xD9C38C); }
  static glm::vec4 Grass() { return FromHex(0x6FBF4A); }
  static glm::vec4 GrassDark() { return FromHex(0x3F8F3A); }
  static glm::vec4 Stone() { return FromHex(0xCBD5E1); }
  static glm::vec4 StoneDark() { return FromHex(0x64748B); }
  static glm::vec4 Wood() { return FromHex(0xA0703C); }
  static glm::vec4 WoodDark() { return FromHex(0x6B4423); }
  static glm::vec4 Iron() { return FromHex(0xB8C2CC); }
  static glm::vec4 Steel() { return FromHex(0xE2E8F0); }
  static glm::vec4 Gold() { return FromHex(0xFBBF24); }
  static glm::vec4 Skin() { return FromHex(0xF2C9A0); }
  static glm::vec4 Leaf() { return FromHex(0x2F9E44); }
  static glm::vec4 Water() { return FromHex(0x38BDF8); }
  static glm::vec4 Snow() { return FromHex(0xF8FAFC); }
  static glm::vec4 Navy() { return FromHex(0x1E293B); }
  static glm::vec4 White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
};

}  // namespace engine
