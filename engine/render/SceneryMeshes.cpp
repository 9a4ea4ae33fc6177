/*
 * Builds the static models around the fight from simple solids and registers each under the name
 * it is looked up by. Register() hands the library one callback per model; a callback receives a
 * mesh and fills it through a MeshBuilder, whose colour, paint and placement carry over from one
 * shape to the next. The map callbacks share Map() and differ only in their theme row, while the
 * menu scene reuses Tree() with the first row. Scattered props come from fixed seeds, so both the
 * order and the number of Scatter() calls shape the result.
 */
#include "engine/render/SceneryMeshes.h"

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Palette.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// One row per map skin: colours as 0xRRGGBB-style hex values, plus the tree shape and whether
// pools are added.
struct MapTheme {
  const char* name;
  uint32_t ground;
  uint32_t groundDark;
  uint32_t foliage;
  uint32_t trunk;
  int tree;  // 0 round, 1 pine, 2 palm
  bool water;
};

// The order matters to MenuScenery(), which takes row 0 for its trees.
const MapTheme Themes[] = {
    {"Map_GreenFields", 0x6FBF4A, 0x3F8F3A, 0x2F9E44, 0x8B5A2B, 0, false},
    {"Map_AutumnValley", 0xC8A15A, 0x8C6B32, 0xEA7A24, 0x6B4423, 0, false},
    {"Map_SnowyPass", 0xF1F5F9, 0xCBD5E1, 0x1F6F4A, 0x5B3A1E, 1, false},
    {"Map_DesertOasis", 0xE9C77B, 0xC9A45A, 0x4CA64C, 0x9A6B3A, 2, true},
};

// A fixed scatter: the same map looks the same on every run, independent of gameplay randomness.
float Scatter(uint32_t& state) {
  // Unsigned arithmetic wraps at 32 bits, which this generator relies on. The top 24 bits divided
  // by 2^24 fit a float exactly, so the result runs from 0 up to but not including 1.
  state = state * 1664525u + 1013904223u;
  return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

// Grows one tree from its foot at the given point; lengths scale with size, except the palm
// leaves' thickness. The short trunk is laid for each kind before the switch adds the crown.
void Tree(MeshBuilder& b, const glm::vec3& at, const MapTheme& theme, float size) {
  b.SetPaint(Paint::Fixed).Color(Palette::FromHex(theme.trunk)).Cylinder(at, 0.08f * size, 0.5f * size, 5);
  const glm::vec4 leaf = Palette::FromHex(theme.foliage);
  switch (theme.tree) {
    case 1:
      // The cones overlap so no trunk shows between them: at size 1 they span heights 0.3 to 1.0,
      // 0.7 to 1.25 and 1.05 to 1.27. The snow cap's 0.14 radius is slightly wider than the cone
      // it sits on.
      b.Color(leaf).Cone(at + glm::vec3(0, 0.3f * size, 0), 0.45f * size, 0.7f * size, 7);
      b.Cone(at + glm::vec3(0, 0.7f * size, 0), 0.32f * size, 0.55f * size, 7);
      b.Color(Palette::Snow()).Cone(at + glm::vec3(0, 1.05f * size, 0), 0.14f * size, 0.22f * size, 7);
      break;
    case 2:
      // A thinner, taller trunk rises through the short one, which is left as a thicker foot.
      b.Color(Palette::FromHex(theme.trunk)).Cylinder(at, 0.06f * size, 1.1f * size, 5);
      for (int i = 0; i < 5; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 5.0f;
        // Read right to left: tilt the leaf by 0.35 radians (about 20 degrees), turn it to its
        // share of the circle (72 degrees apart), then lift it to the trunk's top. The leaf box
        // starts at x = 0, so its inner end stays on the trunk.
        b.Place(glm::translate(glm::mat4(1.0f), at + glm::vec3(0, 1.1f * size, 0)) *
                glm::rotate(glm::mat4(1.0f), a, glm::vec3(0, 1, 0)) *
                glm::rotate(glm::mat4(1.0f), 0.35f, glm::vec3(0, 0, 1)));
        b.Color(leaf).Box({0.3f * size, 0, 0}, {0.6f * size, 0.03f, 0.16f * size});
      }
      // Without this, shapes added after the palm would still be placed like its last leaf.
      b.ResetPlace();
      break;
    default:
      b.Color(leaf).Ball(at + glm::vec3(0, 0.75f * size, 0), 0.42f * size);
      b.Color(leaf * 0.85f).Ball(at + glm::vec3(0.2f * size, 0.6f * size, 0.15f * size), 0.28f * size);
      break;
  }
}

void Map(Mesh& mesh, const MapTheme& theme) {
  MeshBuilder b(mesh);
  constexpr float Size = 70.0f;
  constexpr float GroundY = -0.55f;
  // Inner field under the battle grid, its surround a shade darker so the board stands out.
  b.SetPaint(Paint::Fixed).Color(Palette::FromHex(theme.groundDark)).Box({0, GroundY - 0.5f, 0}, {Size, 1.0f, Size});
  // Its top lies 0.03 above the surround, which keeps the two surfaces from flickering through
  // each other.
  b.Color(Palette::FromHex(theme.ground)).Box({4.0f, GroundY + 0.01f, 6.0f}, {22.0f, 0.04f, 30.0f});
  // The seed depends on tree shape and water alone, so the two round-tree maps share one layout in
  // different colours.
  uint32_t state = 0x5EED1234u + static_cast<uint32_t>(theme.tree) * 7919u + (theme.water ? 13u : 0u);
  for (int i = 0; i < 90; ++i) {
    // Each draw has its own statement because C++ leaves the order of function arguments open.
    // Here x falls in -21 to 29 and z in -22 to 34; a value of 0.5 gives the middle, (4, 6).
    const float x = (Scatter(state) - 0.5f) * 50.0f + 4.0f;
    const float z = (Scatter(state) - 0.5f) * 56.0f + 6.0f;
    // Keep the playing field clear, and the rows a window lays on past the board's ends (to the
    // screen's top and bottom) with it.
    if (x > -4.5f && x < 12.5f && z > -12.0f && z < 28.0f) continue;
    // Sizes run from 0.9 to 1.8. About three props in four are trees, the rest rocks. Skipped
    // positions use up no draws for size or kind.
    const float size = 0.9f + Scatter(state) * 0.9f;
    if (Scatter(state) < 0.75f) {
      Tree(b, {x, GroundY, z}, theme, size);
    } else {
      b.SetPaint(Paint::Fixed)
          .Color(Palette::StoneDark())
          .Frustum({x, GroundY, z}, 0.4f * size, 0.2f * size, 0.4f * size, 5, 23.0f);
    }
  }
  if (theme.water) {
    // Both pools stay outside the cleared field: the first spans x -10.5 to -5.5, the second 13.2
    // to 16.8. Their 0.06 height lifts them above the inner field's 0.03.
    b.SetPaint(Paint::Fixed).Color(Palette::Water()).Cylinder({-8.0f, GroundY, 4.0f}, 2.5f, 0.06f, 12);
    b.Cylinder({15.0f, GroundY, 12.0f}, 1.8f, 0.06f, 12);
  }
}

// Stacked without gaps: foot 0 to 0.1, body 0.1 to 0.9, caps 0.9 to 1.04. The two caps cover x
// 0.08 to 0.44 on either side, leaving a notch between them.
void BarrierBox(Mesh& mesh) {
  MeshBuilder b(mesh);
  b.SetPaint(Paint::Fixed).Color(Palette::StoneDark()).Box({0, 0.05f, 0}, {1.04f, 0.1f, 1.04f});
  b.Color(Palette::Stone()).Box({0, 0.5f, 0}, {1.0f, 0.8f, 1.0f});
  for (int i = -1; i <= 1; i += 2) {
    b.Color(Palette::StoneDark()).Box({0.26f * static_cast<float>(i), 0.97f, 0}, {0.36f, 0.14f, 1.0f});
  }
}

void BarrierCircle(Mesh& mesh) {
  MeshBuilder b(mesh);
  b.SetPaint(Paint::Fixed).Color(Palette::StoneDark()).Cylinder({0, 0, 0}, 0.52f, 0.1f, 10);
  b.Color(Palette::Stone()).Frustum({0, 0.1f, 0}, 0.5f, 0.42f, 0.75f, 10, 9.0f);
  // The centre is just above the pedestal's top at 0.85, so the lower part of the ball is buried
  // in it.
  b.Color(Palette::Leaf()).Ball({0.0f, 0.9f, 0.0f}, 0.28f);
}

// Main and dark paint take their colour from the draw rather than the mesh. The rings meet at
// radius 0.5 without overlapping, since both lie at the same height.
void RingMarker(Mesh& mesh) {
  MeshBuilder b(mesh);
  b.SetPaint(Paint::Main).Ring(0.42f, 0.5f, 32, 0.0f);
  b.SetPaint(Paint::Dark).Ring(0.5f, 0.54f, 32, 0.0f);
}

void LineStrip(Mesh& mesh) {
  // One unit long along +z and one unit wide, flat on the ground, in the main colour with dark edges.
  MeshBuilder b(mesh);
  // The strip is 0.7 of main colour between two edges of 0.15; stretched to width 2, each edge
  // becomes 0.3.
  const glm::vec3 below(0.0f, -1.0f, 0.5f);
  b.SetPaint(Paint::Main).Quad({-0.35f, 0, 0}, {0.35f, 0, 0}, {0.35f, 0, 1}, {-0.35f, 0, 1}, below);
  b.SetPaint(Paint::Dark).Quad({-0.5f, 0, 0}, {-0.35f, 0, 0}, {-0.35f, 0, 1}, {-0.5f, 0, 1}, below);
  b.Quad({0.35f, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 1}, {0.35f, 0, 1}, below);
}

// Offsets and dimensions are both multiplied by size, so the parts keep touching at any scale. The
// towers, centred 1.3 out with radius 0.45, overlap the hall's ends at 1.2.
void Castle(MeshBuilder& b, const glm::vec3& at, float size) {
  b.SetPaint(Paint::Fixed)
      .Color(Palette::Stone())
      .Box(at + glm::vec3(0, 0.6f, 0) * size, glm::vec3(2.4f, 1.2f, 1.2f) * size);
  for (int i = -1; i <= 1; i += 2) {
    const glm::vec3 t = at + glm::vec3(1.3f * static_cast<float>(i), 0, 0) * size;
    b.Color(Palette::Stone()).Cylinder(t, 0.45f * size, 1.8f * size, 10);
    b.Color(Palette::SideMain(1)).Cone(t + glm::vec3(0, 1.8f, 0) * size, 0.55f * size, 0.8f * size, 10);
  }
  b.Color(Palette::Stone()).Box(at + glm::vec3(0, 1.6f, 0) * size, glm::vec3(0.9f, 0.8f, 0.9f) * size);
  b.Color(Palette::SideDark(1)).Cone(at + glm::vec3(0, 2.0f, 0) * size, 0.7f * size, 0.9f * size, 4);
  // The door faces -z and stands 0.03 out from the wall, so the two faces do not coincide.
  b.Color(Palette::WoodDark()).Box(at + glm::vec3(0, 0.35f, -0.61f) * size, glm::vec3(0.5f, 0.7f, 0.04f) * size);
}

void MenuScenery(Mesh& mesh) {
  MeshBuilder b(mesh);
  b.SetPaint(Paint::Fixed).Color(Palette::Grass()).Box({0, -0.5f, 0}, {40.0f, 1.0f, 40.0f});
  b.Color(Palette::GrassDark()).Frustum({0, 0, 6.0f}, 6.0f, 3.5f, 1.5f, 9, 11.0f);
  // The castle's foot is at 1.5, the height of the hill's flat top.
  Castle(b, {0, 1.5f, 6.0f}, 1.4f);
  MapTheme green = Themes[0];
  uint32_t state = 0xC0FFEEu;
  for (int i = 0; i < 24; ++i) {
    const float a = Scatter(state) * glm::two_pi<float>();
    // Trees stand 8 to 16 from the hill's centre, clear of its base radius of 6.
    const float r = 8.0f + Scatter(state) * 8.0f;
    Tree(b, {std::cos(a) * r, 0.0f, 6.0f + std::sin(a) * r}, green, 1.0f + Scatter(state));
  }
}

void Logo(Mesh& mesh) {
  MeshBuilder b(mesh);
  // A blue shield with a white tower and two crossed gold swords behind it.
  b.SetPaint(Paint::Fixed)
      .Color(Palette::SideDark(1))
      .Extrude({{0.0f, 1.1f}, {0.85f, 0.85f}, {0.8f, -0.2f}, {0.0f, -1.0f}, {-0.8f, -0.2f}, {-0.85f, 0.85f}}, 0.2f);
  // A smaller, brighter shield set slightly toward -z, the front, so the dark one remains visible
  // as a rim.
  b.Color(Palette::SideMain(1))
      .Place(glm::translate(glm::mat4(1.0f), {0, 0, -0.05f}))
      .Extrude({{0.0f, 0.95f}, {0.72f, 0.74f}, {0.68f, -0.15f}, {0.0f, -0.85f}, {-0.68f, -0.15f}, {-0.72f, 0.74f}},
               0.2f);
  b.ResetPlace().Color(Palette::White()).Box({0, 0.0f, -0.2f}, {0.4f, 0.8f, 0.1f});
  // Three battlements sit exactly on the tower's top at 0.4, with gaps of 0.04.
  for (int i = -1; i <= 1; ++i) b.Box({0.14f * static_cast<float>(i), 0.46f, -0.2f}, {0.1f, 0.12f, 0.1f});
  for (int i = -1; i <= 1; i += 2) {
    // Turning by plus and minus 0.7 radians (about 40 degrees) crosses the swords; their positive
    // z puts them behind the shield.
    b.Place(glm::rotate(glm::mat4(1.0f), 0.7f * static_cast<float>(i), glm::vec3(0, 0, 1)));
    b.Color(Palette::Gold()).Box({0, 0.2f, 0.15f}, {0.1f, 2.0f, 0.06f});
    b.Box({0, -0.6f, 0.15f}, {0.4f, 0.08f, 0.08f});
  }
  b.ResetPlace();
}

}  // namespace

void SceneryMeshes::Register(MeshLibrary& library) {
  for (const MapTheme& theme : Themes) {
    // The theme is captured by value, so the callback carries its own row.
    library.Register(theme.name, [theme](Mesh& mesh) { Map(mesh, theme); });
  }
  library.Register("Box", BarrierBox);
  library.Register("Circle", BarrierCircle);
  library.Register("Ring", RingMarker);
  library.Register("LineStrip", LineStrip);
  library.Register("MenuScenery", MenuScenery);
  library.Register("Logo", Logo);
}

}  // namespace engine
