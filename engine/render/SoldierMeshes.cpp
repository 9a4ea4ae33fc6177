/*
 * Builds the low-poly soldier parts from boxes, frustums, balls and extruded outlines, in the rest
 * space that SoldierRig's pivots use, so separately built parts line up on one figure. Parts is
 * the one table of part names and maker functions: Register hands the makers to the library, and
 * PartNames keeps only the names. The builder's bone, paint, colour and placement stay in force
 * from one shape to the next, so the order of the chained calls decides what each shape gets.
 * Shapes painted Main or Dark take colours supplied at draw time, and Fixed ones keep the colour
 * given here.
 */
#include "engine/render/SoldierMeshes.h"

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Palette.h"
#include "engine/render/SoldierRig.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include <functional>
#include <utility>

namespace engine {
namespace {

using Rig = SoldierRig;

// Selects the branch in Head that models the headgear. The switch has no default, so a value added
// here without a case leaves the head bare.
enum class Hat { Helmet, Kettle, Plume, Bearskin, Hood, Turban, Fur, Crest, Mask, GreatHelm };

// One outfit of the table below. Body and Head read only hat and accent; main and dark never reach
// the mesh and are handed out by OutfitColours.
struct ClothesLook {
  const char* name;
  Hat hat;
  // Colours the headgear and the chest patch with Fixed paint, so it stays the same whichever side
  // wears the outfit.
  uint32_t accent;
  // The outfit's own tunic and leg colours, as its shop icon shows them; a battle's sides paint over them.
  uint32_t main;
  uint32_t dark;
};

// The name is both the mesh's registered name and the key OutfitColours compares, so renaming a
// row changes both. Row order is also the order in which outfits open the list from PartNames.
const ClothesLook Clothes[] = {
    {"Clothes_Infantry", Hat::Helmet, 0xB8C2CC, 0x3B82F6, 0x1E3A8A},
    {"Clothes_Pikeman", Hat::Kettle, 0x94A3B8, 0x3B82F6, 0x1E3A8A},
    {"Clothes_Cavalry", Hat::Plume, 0xCBD5E1, 0x3B82F6, 0x1E3A8A},
    {"Clothes_RoyalGuard", Hat::Bearskin, 0x1E1B4B, 0xDC2626, 0x7F1D1D},
    {"Clothes_Ranger", Hat::Hood, 0x2F9E44, 0x16A34A, 0x14532D},
    {"Clothes_Nomad", Hat::Turban, 0xEAD9A8, 0xD97706, 0x78350F},
    {"Clothes_FrostWarden", Hat::Fur, 0xF8FAFC, 0x7DD3FC, 0x0369A1},
    {"Clothes_GoldenLegion", Hat::Crest, 0xFBBF24, 0xFBBF24, 0xB45309},
    {"Clothes_ShadowRaider", Hat::Mask, 0x27272A, 0x475569, 0x0F172A},
    {"Clothes_Crusader", Hat::GreatHelm, 0xDC2626, 0xF1F5F9, 0x64748B},
    {"Clothes_StormRider", Hat::Plume, 0xFDE047, 0x6366F1, 0x312E81},
    {"Clothes_IronPhalanx", Hat::Kettle, 0x475569, 0x94A3B8, 0x334155},
};

// Adds to the builder that Body passes in and switches it to the head bone. Shapes with accent
// colour rely on the Color call just before the switch; a case that needs another colour sets it
// itself.
void Head(MeshBuilder& b, const ClothesLook& look) {
  const glm::vec4 accent = Palette::FromHex(look.accent);
  // Centre and full size: the head spans y 0.365 to 0.465, just above the neck pivot at 0.36, and
  // its face lies at z 0.05.
  b.Bone(Rig::Head).SetPaint(Paint::Fixed).Color(Palette::Skin()).Box({0, 0.415f, 0}, {0.1f, 0.1f, 0.1f});
  // The eyes reach from z 0.049 to 0.053, so their backs sink into the face and their fronts stand
  // clear of it. They also mark +z as the figure's front.
  b.Color(Palette::Navy()).Box({-0.022f, 0.42f, 0.051f}, {0.015f, 0.015f, 0.004f});
  b.Box({0.022f, 0.42f, 0.051f}, {0.015f, 0.015f, 0.004f});
  b.Color(accent);
  switch (look.hat) {
    case Hat::Helmet: b.Frustum({0, 0.45f, 0}, 0.065f, 0.035f, 0.05f, 8); break;
    case Hat::Kettle:
      b.Cylinder({0, 0.455f, 0}, 0.09f, 0.012f, 8);
      b.Frustum({0, 0.465f, 0}, 0.055f, 0.03f, 0.04f, 8);
      break;
    case Hat::Plume:
      b.Frustum({0, 0.45f, 0}, 0.065f, 0.04f, 0.05f, 8);
      // From here the paint is Main, so the plume follows the side while the cap under it keeps
      // the accent.
      b.SetPaint(Paint::Main).Box({0, 0.52f, -0.01f}, {0.02f, 0.05f, 0.08f});
      break;
    case Hat::Bearskin:
      b.Frustum({0, 0.45f, 0}, 0.06f, 0.055f, 0.12f, 8);
      b.Color(Palette::Gold()).Box({0, 0.46f, 0.055f}, {0.03f, 0.02f, 0.01f});
      break;
    case Hat::Hood: b.Frustum({0, 0.44f, -0.005f}, 0.07f, 0.0f, 0.1f, 6); break;
    case Hat::Turban:
      b.Ball({0, 0.48f, 0}, 0.065f);
      b.SetPaint(Paint::Main).Ball({0, 0.5f, 0.05f}, 0.018f);
      break;
    case Hat::Fur:
      b.Cylinder({0, 0.45f, 0}, 0.07f, 0.06f, 8);
      b.Cylinder({0, 0.34f, 0}, 0.09f, 0.03f, 8);
      break;
    case Hat::Crest:
      b.Frustum({0, 0.45f, 0}, 0.066f, 0.04f, 0.05f, 8);
      b.SetPaint(Paint::Main).Box({0, 0.51f, 0}, {0.016f, 0.04f, 0.12f});
      break;
    case Hat::Mask:
      b.Frustum({0, 0.44f, -0.005f}, 0.07f, 0.0f, 0.1f, 6);
      // The band covers y 0.3825 to 0.4175 and comes out to z 0.055, in front of the eyes at
      // 0.053, so it hides the lower face and leaves most of the eyes showing.
      b.Box({0, 0.4f, 0.052f}, {0.1f, 0.035f, 0.006f});
      break;
    case Hat::GreatHelm:
      // A closed steel helm over the whole head with an eye slit and the accent's cross on its brow.
      b.Color(Palette::Steel()).Box({0, 0.425f, 0}, {0.11f, 0.12f, 0.11f});
      b.Color(Palette::Navy()).Box({0, 0.425f, 0.056f}, {0.08f, 0.012f, 0.004f});
      b.Color(accent).Box({0, 0.46f, 0.056f}, {0.012f, 0.04f, 0.004f});
      break;
  }
}

// The boxes are stacked to meet at the rig's joints: boots from 0 to 0.04, legs up to 0.19 where
// the leg pivots lie, tunic from 0.2 to 0.36 with the body pivot at its foot. Changing a height
// here without SoldierRig::Pivot makes limbs swing about a point off their end.
void Body(Mesh& mesh, const ClothesLook& look) {
  MeshBuilder b(mesh);
  // Legs in the dark colour, tunic in the main colour: the side reads from any angle.
  for (int side : {-1, 1}) {
    // Gives -0.04 for the left leg and 0.04 for the right, the same x as their pivots.
    const float x = 0.04f * static_cast<float>(side);
    b.Bone(side < 0 ? Rig::LegL : Rig::LegR).SetPaint(Paint::Dark).Box({x, 0.11f, 0}, {0.055f, 0.16f, 0.06f});
    // Shifting the boot 0.01 forward puts its heel at z -0.03, flush with the back of the leg, and
    // its toe at 0.05.
    b.SetPaint(Paint::Fixed).Color(Palette::WoodDark()).Box({x, 0.02f, 0.01f}, {0.06f, 0.04f, 0.08f});
  }
  b.Bone(Rig::Body).SetPaint(Paint::Main).Box({0, 0.28f, 0}, {0.15f, 0.16f, 0.09f});
  // The belt spans y 0.19 to 0.22 and so closes the 0.01 gap between legs and tunic. Being 0.005
  // wider and deeper than the tunic keeps their faces from lying in one plane, which would
  // flicker.
  b.SetPaint(Paint::Dark).Box({0, 0.205f, 0}, {0.155f, 0.03f, 0.095f});
  b.SetPaint(Paint::Fixed).Color(Palette::FromHex(look.accent)).Box({0, 0.3f, 0.047f}, {0.05f, 0.06f, 0.006f});
  for (int side : {-1, 1}) {
    const float x = 0.1f * static_cast<float>(side);
    b.Bone(side < 0 ? Rig::ArmL : Rig::ArmR).SetPaint(Paint::Main).Box({x, 0.28f, 0}, {0.045f, 0.11f, 0.05f});
    // The hand is centred at the same point as the Hand and OffHand constants below. Move them
    // together, or weapons and shields float off the fist.
    b.SetPaint(Paint::Fixed).Color(Palette::Skin()).Box({x, 0.205f, 0}, {0.04f, 0.04f, 0.04f});
  }
  Head(b, look);
}

// Weapons are held in the right hand (bone ArmR) at the hand's rest position.
const glm::vec3 Hand(0.1f, 0.205f, 0.0f);
// The mirror of Hand on the left arm, from which Shield measures its offsets.
const glm::vec3 OffHand(-0.1f, 0.205f, 0.0f);

// Models the weapon along +z from the grip, with the hand as origin. The blade starts at 0.035, so
// a length of 0.13 centres it at 0.1 and ends it at 0.165.
void Sword(Mesh& mesh, const glm::vec4& blade, float length, bool flame) {
  MeshBuilder b(mesh);
  b.Bone(Rig::ArmR).Place(glm::translate(glm::mat4(1.0f), Hand));
  b.SetPaint(Paint::Fixed).Color(Palette::WoodDark()).Box({0, 0, 0.0f}, {0.02f, 0.02f, 0.05f});
  b.Color(Palette::Gold()).Box({0, 0, 0.03f}, {0.07f, 0.015f, 0.015f});
  b.Color(blade).Box({0, 0, 0.035f + length * 0.5f}, {0.012f, 0.03f, length});
  b.Cone({0, 0, 0.035f + length}, 0.018f, 0.03f, 4);
  // The strip runs from 0.013 to 0.023 in height while the blade's top edge is at 0.015, so it
  // overlaps slightly and shows as a glowing ridge.
  if (flame) b.Color(Palette::FromHex(0xF97316)).Box({0, 0.018f, 0.035f + length * 0.5f}, {0.006f, 0.01f, length});
}

void Axe(Mesh& mesh) {
  MeshBuilder b(mesh);
  b.Bone(Rig::ArmR).Place(glm::translate(glm::mat4(1.0f), Hand));
  b.SetPaint(Paint::Fixed).Color(Palette::Wood()).Box({0, 0, 0.08f}, {0.018f, 0.018f, 0.2f});
  b.Color(Palette::Steel()).Extrude({{0.0f, 0.0f}, {0.07f, -0.04f}, {0.07f, 0.06f}}, 0.012f);
  // Place replaces the earlier placement, which is why Hand is added again. The quarter turn about
  // y sends the outline's x to -z: x from -0.01 to 0.06 becomes 0.17 down to 0.10 ahead of the
  // hand.
  b.Place(glm::translate(glm::mat4(1.0f), Hand + glm::vec3(0, 0, 0.16f)) *
          glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 1, 0)));
  b.Extrude({{-0.01f, -0.05f}, {0.06f, -0.07f}, {0.06f, 0.07f}, {-0.01f, 0.05f}}, 0.012f);
}

// Draws one outline twice: full size in the fixed rim colour, then smaller in the side's colour.
// The quarter turn about y points the outline's own +z at -x, so the shield faces outward from the
// left arm.
void Shield(Mesh& mesh, const glm::vec4& rim, int shape) {
  MeshBuilder b(mesh);
  b.Bone(Rig::ArmL).Place(glm::translate(glm::mat4(1.0f), OffHand + glm::vec3(-0.03f, 0.06f, 0.02f)) *
                          glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), glm::vec3(0, 1, 0)));
  std::vector<glm::vec2> outline;
  switch (shape) {
    case 0:
      for (int i = 0; i < 8; ++i) {
        // Steps of 45 degrees: i = 0 gives (0.075, 0) and i = 2 gives (0, 0.075), an octagon
        // standing in for a round shield.
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 8.0f;
        outline.emplace_back(std::cos(a) * 0.075f, std::sin(a) * 0.075f);
      }
      break;
    case 1: outline = {{-0.065f, 0.07f}, {0.065f, 0.07f}, {0.065f, -0.02f}, {0.0f, -0.09f}, {-0.065f, -0.02f}}; break;
    case 2: outline = {{-0.07f, 0.1f}, {0.07f, 0.1f}, {0.07f, -0.1f}, {-0.07f, -0.1f}}; break;
    default:
      outline = {{0.0f, 0.1f}, {0.075f, 0.05f}, {0.06f, -0.04f}, {0.0f, -0.1f}, {-0.06f, -0.04f}, {-0.075f, 0.05f}};
      break;
  }
  b.SetPaint(Paint::Fixed).Color(rim).Extrude(outline, 0.02f);
  std::vector<glm::vec2> face;
  // Scaling towards the origin leaves an even-looking border only because the origin lies inside
  // every outline above. The tower's half width of 0.07 shrinks to 0.0525.
  for (const auto& p : outline) face.push_back(p * 0.75f);
  // The face is placed at -0.043 instead of the rim's -0.03, further from the arm, so that the
  // side's colour shows on the outside.
  b.Place(glm::translate(glm::mat4(1.0f), OffHand + glm::vec3(-0.043f, 0.06f, 0.02f)) *
          glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), glm::vec3(0, 1, 0)));
  b.SetPaint(Paint::Main).Extrude(face, 0.01f);
  // Shape 3 gets its outline from the default branch; only this exact value adds the gold boss.
  if (shape == 3) b.SetPaint(Paint::Fixed).Color(Palette::Gold()).Ball({0, 0.01f, 0.01f}, 0.02f);
}

// The shaft stands along y and starts 0.15 below the hand, so a length of 0.55 puts its top at
// 0.40 above the hand. The extras are measured down from that top and follow any length.
void Lance(Mesh& mesh, float length, bool halberd, bool pennant) {
  MeshBuilder b(mesh);
  b.Bone(Rig::ArmR).Place(glm::translate(glm::mat4(1.0f), Hand));
  b.SetPaint(Paint::Fixed).Color(Palette::Wood()).Cylinder({0, -0.15f, 0}, 0.012f, length, 5);
  const float tip = -0.15f + length;
  b.Color(Palette::Steel()).Cone({0, tip, 0}, 0.025f, 0.08f, 4);
  if (halberd) b.Extrude({{0.0f, tip - 0.02f}, {0.07f, tip - 0.05f}, {0.07f, tip - 0.12f}, {0.0f, tip - 0.1f}}, 0.01f);
  // The flag starts at x 0.01, inside the shaft's radius of 0.012, so no gap shows, and narrows to
  // a point at 0.1.
  if (pennant)
    b.SetPaint(Paint::Main).Extrude({{0.01f, tip - 0.02f}, {0.1f, tip - 0.045f}, {0.01f, tip - 0.07f}}, 0.005f);
}

// Stands on the ground in rest space. The rider's height is added by SoldierRig::Evaluate, not
// here.
void Horse(Mesh& mesh, const glm::vec4& coat, const glm::vec4& mane) {
  MeshBuilder b(mesh);
  b.Bone(Rig::Horse).SetPaint(Paint::Fixed).Color(coat).Box({0, 0.27f, 0}, {0.13f, 0.12f, 0.32f});
  b.Color(mane).Box({0, 0.27f, -0.17f}, {0.03f, 0.08f, 0.04f});
  // The saddle cloth carries the side's colours.
  b.SetPaint(Paint::Main).Box({0, 0.32f, 0}, {0.15f, 0.03f, 0.14f});
  // The extra 0.002 of width keeps this cloth's sides apart from the upper cloth's where they
  // overlap, between y 0.305 and 0.315.
  b.SetPaint(Paint::Dark).Box({0, 0.3f, 0}, {0.152f, 0.03f, 0.1f});
  // Paint and colour must be set again, since the cloths left the builder on Dark.
  b.Bone(Rig::HorseHead).SetPaint(Paint::Fixed).Color(coat).Box({0, 0.35f, 0.19f}, {0.07f, 0.12f, 0.07f});
  b.Box({0, 0.38f, 0.24f}, {0.06f, 0.06f, 0.1f});
  b.Color(mane).Box({0, 0.39f, 0.17f}, {0.02f, 0.1f, 0.05f});
  const int legs[] = {Rig::HorseLegFL, Rig::HorseLegFR, Rig::HorseLegBL, Rig::HorseLegBR};
  for (int leg : legs) {
    // Taking x and z from the rig keeps each leg under its own joint if the pivots move; the
    // heights stay fixed here.
    const glm::vec3 p = Rig::Pivot(leg);
    b.Bone(leg).Color(coat).Box({p.x, 0.11f, p.z}, {0.04f, 0.2f, 0.04f});
    b.Color(Palette::Navy()).Box({p.x, 0.015f, p.z}, {0.045f, 0.03f, 0.045f});
  }
}

// A dark oval on the ground under a soldier: it parts the figure from a road of its own colour.
void GroundShade(Mesh& mesh, float halfWidth, float halfLength) {
  MeshBuilder b(mesh);
  b.SetPaint(Paint::Fixed).Color(Palette::FromHex(0xF8FAFC));
  constexpr int Sides = 16;
  // Keeps the oval just above the ground plane so the two surfaces do not fight for the same
  // depth.
  constexpr float Lift = 0.012f;
  const glm::vec3 centre(0.0f, Lift, 0.0f);
  const glm::vec3 below(0.0f, Lift - 1.0f, 0.0f);
  // Steps of 22.5 degrees: i = 4 lands on the z axis at halfLength. Index 16 is a full turn and
  // meets index 0, which closes the fan.
  auto rim = [&](int i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / Sides;
    return glm::vec3(std::cos(a) * halfWidth, Lift, std::sin(a) * halfLength);
  };
  for (int i = 0; i < Sides; ++i) b.Triangle(centre, rim(i), rim(i + 1), below);
}

// Builds a fresh list on each call and makes no mesh until a maker is run, so asking for names
// alone is cheap.
std::vector<std::pair<std::string, std::function<void(Mesh&)>>> Parts() {
  std::vector<std::pair<std::string, std::function<void(Mesh&)>>> parts;
  // Copying the row into the lambda lets the maker be used after this loop has ended.
  for (const ClothesLook& look : Clothes) parts.emplace_back(look.name, [look](Mesh& m) { Body(m, look); });
  parts.emplace_back("Shield_Wood", [](Mesh& m) { Shield(m, Palette::Wood(), 0); });
  parts.emplace_back("Shield_Iron", [](Mesh& m) { Shield(m, Palette::Iron(), 1); });
  parts.emplace_back("Shield_Tower", [](Mesh& m) { Shield(m, Palette::StoneDark(), 2); });
  parts.emplace_back("Shield_Dragon", [](Mesh& m) { Shield(m, Palette::Gold(), 3); });
  parts.emplace_back("Sword_Iron", [](Mesh& m) { Sword(m, Palette::Iron(), 0.13f, false); });
  parts.emplace_back("Sword_Steel", [](Mesh& m) { Sword(m, Palette::Steel(), 0.15f, false); });
  parts.emplace_back("Axe_War", [](Mesh& m) { Axe(m); });
  parts.emplace_back("Sword_Flame", [](Mesh& m) { Sword(m, Palette::FromHex(0xFDE68A), 0.16f, true); });
  parts.emplace_back("Lance_Iron", [](Mesh& m) { Lance(m, 0.55f, false, false); });
  parts.emplace_back("Lance_Long", [](Mesh& m) { Lance(m, 0.7f, false, true); });
  parts.emplace_back("Lance_Halberd", [](Mesh& m) { Lance(m, 0.6f, true, false); });
  parts.emplace_back("Horse_Brown", [](Mesh& m) { Horse(m, Palette::FromHex(0x8B5A2B), Palette::FromHex(0x3F2A14)); });
  parts.emplace_back("Horse_White", [](Mesh& m) { Horse(m, Palette::FromHex(0xF1F5F9), Palette::FromHex(0xCBD5E1)); });
  parts.emplace_back("Horse_Black", [](Mesh& m) { Horse(m, Palette::FromHex(0x292524), Palette::FromHex(0x0C0A09)); });
  // Mounted weapons reuse the foot weapons' makers with other lengths: this one is the iron sword
  // with a 0.16 blade instead of 0.13.
  parts.emplace_back("Sabre_Iron", [](Mesh& m) { Sword(m, Palette::Iron(), 0.16f, false); });
  parts.emplace_back("Spear_Cavalry", [](Mesh& m) { Lance(m, 0.5f, false, true); });
  parts.emplace_back("Sabre_Dawn", [](Mesh& m) { Sword(m, Palette::FromHex(0xFCA5A5), 0.17f, false); });
  return parts;
}

}  // namespace

// Compares names exactly. On false both outputs are left as the caller had them.
bool SoldierMeshes::OutfitColours(const std::string& model, glm::vec4& main, glm::vec4& dark) {
  for (const ClothesLook& look : Clothes) {
    if (model != look.name) continue;
    main = Palette::FromHex(look.main);
    dark = Palette::FromHex(look.dark);
    return true;
  }
  return false;
}

void SoldierMeshes::Register(MeshLibrary& library) {
  for (auto& [name, maker] : Parts()) library.Register(name, maker);
  // The shades are registered here rather than in Parts, which keeps them out of PartNames. The
  // mounted one is longest along z, like the horse.
  library.Register(FootShade, [](Mesh& m) { GroundShade(m, 0.2f, 0.17f); });
  library.Register(HorseShade, [](Mesh& m) { GroundShade(m, 0.17f, 0.3f); });
}

// The list is built once, on the first call, and the returned reference stays valid afterwards.
const std::vector<std::string>& SoldierMeshes::PartNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& part : Parts()) all.push_back(part.first);
    return all;
  }();
  return names;
}

}  // namespace engine
