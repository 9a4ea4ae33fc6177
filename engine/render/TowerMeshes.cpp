/*
 * Models tower pieces and side banners out of simple solids, one function per mesh, and registers
 * each with the library under its name. Every piece starts at y = 0 in its own space, and the
 * heights of the bottoms and floors match BottomHeight and FloorHeight, so pieces can be stacked
 * by adding those constants. Each top ends with a pole, and BannerAnchor gives the point on it
 * where a Banner mesh belongs. Repeated details are modelled once and turned about the y axis with
 * Place.
 */
#include "engine/render/TowerMeshes.h"

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Palette.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr float PoleRadius = 0.025f;
constexpr int RoundSides = 10;
constexpr int HexSides = 6;

// Takes two heights, whereas Cylinder wants a base and a length, hence to - from. BannerAnchor
// relies on the `to` values passed here, so changing a pole means changing its anchor too.
void Pole(MeshBuilder& b, float from, float to) {
  b.SetPaint(Paint::Fixed).Color(Palette::Wood()).Cylinder({0.0f, from, 0.0f}, PoleRadius, to - from, HexSides);
  b.Color(Palette::Gold()).Ball({0.0f, to + 0.02f, 0.0f}, 0.04f);
}

void InfantryBottom(Mesh& mesh) {
  MeshBuilder b(mesh);
  b.SetPaint(Paint::Fixed).Color(Palette::Stone()).Box({0, 0.05f, 0}, {1.25f, 0.1f, 1.25f});
  // The walls run from 0.3 - 0.2 = 0.1, the top of the stone base, to 0.3 + 0.2 = 0.5, which is
  // BottomHeight.
  b.BoxTwoTone({0, 0.3f, 0}, {1.0f, 0.4f, 1.0f}, Paint::Dark, Paint::Main);
  b.SetPaint(Paint::Dark).Box({0, 0.17f, -0.5f}, {0.26f, 0.24f, 0.04f});
  // The panel's front lies at z = -0.525, just ahead of the dark frame's at -0.52; without that
  // step the frame would cover the door.
  b.SetPaint(Paint::Fixed).Color(Palette::Wood()).Box({0, 0.16f, -0.515f}, {0.2f, 0.2f, 0.02f});
}

void InfantryFloor(Mesh& mesh) {
  MeshBuilder b(mesh);
  b.SetPaint(Paint::Dark).Box({0, 0.02f, 0}, {0.98f, 0.04f, 0.98f});
  // Ends at 0.17 + 0.13 = 0.30, which is FloorHeight, so the next floor's dark slab rests directly
  // on it.
  b.BoxTwoTone({0, 0.17f, 0}, {0.92f, 0.26f, 0.92f}, Paint::Dark, Paint::Main);
  for (int side = 0; side < 4; ++side) {
    const float angle = glm::half_pi<float>() * static_cast<float>(side);
    // The slit is described on the -z wall and carried to the other three by quarter turns. Each
    // matrix starts from the identity, so the turns do not add up.
    b.Place(glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0, 1, 0)));
    b.SetPaint(Paint::Dark).Box({0, 0.17f, -0.465f}, {0.08f, 0.14f, 0.02f});
  }
  b.ResetPlace();
}

void InfantryTop(Mesh& mesh) {
  MeshBuilder b(mesh);
  b.SetPaint(Paint::Dark).Box({0, 0.04f, 0}, {1.06f, 0.08f, 1.06f});
  const float edge = 0.46f;
  for (int i = -2; i <= 2; ++i) {
    const float along = static_cast<float>(i) * 0.23f;
    const glm::vec3 size(0.13f, 0.14f, 0.13f);
    b.SetPaint(Paint::Main);
    b.BoxTwoTone({along, 0.15f, -edge}, size, Paint::Main, Paint::Main);
    b.BoxTwoTone({along, 0.15f, edge}, size, Paint::Main, Paint::Main);
    // At i = -2 and 2, `along` is -0.46 and 0.46, the same as `edge`, so the two rows above
    // already fill the corners. Skipping them here gives 5 + 5 + 3 + 3 = 16 battlements with none
    // doubled.
    if (i != -2 && i != 2) {
      b.BoxTwoTone({-edge, 0.15f, along}, size, Paint::Main, Paint::Main);
      b.BoxTwoTone({edge, 0.15f, along}, size, Paint::Main, Paint::Main);
    }
  }
  b.SetPaint(Paint::Fixed).Color(Palette::StoneDark()).Box({0, 0.09f, 0}, {0.8f, 0.02f, 0.8f});
  Pole(b, 0.08f, 0.78f);
}

void CavalryBottom(Mesh& mesh) {
  MeshBuilder b(mesh);
  b.SetPaint(Paint::Fixed).Color(Palette::Stone()).Cylinder({0, 0, 0}, 0.68f, 0.1f, RoundSides);
  // Starts on the stone base at 0.1 and is 0.4 high, so it also ends at BottomHeight.
  b.SetPaint(Paint::Main).Frustum({0, 0.1f, 0}, 0.58f, 0.52f, 0.4f, RoundSides);
  b.SetPaint(Paint::Dark).Box({0, 0.2f, -0.53f}, {0.26f, 0.2f, 0.06f});
  b.SetPaint(Paint::Fixed).Color(Palette::Wood()).Box({0, 0.19f, -0.56f}, {0.2f, 0.17f, 0.02f});
}

void CavalryFloor(Mesh& mesh) {
  MeshBuilder b(mesh);
  b.SetPaint(Paint::Dark).Cylinder({0, 0, 0}, 0.55f, 0.05f, RoundSides);
  b.SetPaint(Paint::Main).Cylinder({0, 0.05f, 0}, 0.5f, 0.25f, RoundSides);
  for (int i = 0; i < 4; ++i) {
    // The extra 0.3 radians, about 17 degrees, turns the windows away from the axes, so none sits
    // straight above the door on the -z side.
    const float angle = glm::half_pi<float>() * static_cast<float>(i) + 0.3f;
    b.Place(glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0, 1, 0)));
    b.SetPaint(Paint::Dark).Box({0, 0.18f, -0.5f}, {0.08f, 0.13f, 0.03f});
  }
  b.ResetPlace();
}

void CavalryTop(Mesh& mesh) {
  MeshBuilder b(mesh);
  b.SetPaint(Paint::Dark).Cylinder({0, 0, 0}, 0.62f, 0.08f, RoundSides);
  b.SetPaint(Paint::Main).Cone({0, 0.08f, 0}, 0.64f, 0.55f, RoundSides);
  // The cone's tip is at 0.08 + 0.55 = 0.63, so a pole starting at 0.55 begins inside the roof and
  // leaves no gap.
  Pole(b, 0.55f, 0.95f);
}

void PikemanBottom(Mesh& mesh) {
  MeshBuilder b(mesh);
  b.SetPaint(Paint::Fixed).Color(Palette::Stone()).Cylinder({0, 0, 0}, 0.7f, 0.1f, HexSides);
  b.SetPaint(Paint::Main).Frustum({0, 0.1f, 0}, 0.62f, 0.5f, 0.4f, HexSides);
  for (int i = 0; i < HexSides; ++i) {
    const float angle = glm::two_pi<float>() * static_cast<float>(i) / HexSides;
    // A positive turn about y carries +x towards -z; negating the angle makes step i point along
    // (cos angle, 0, sin angle), in steps of 60 degrees.
    b.Place(glm::rotate(glm::mat4(1.0f), -angle, glm::vec3(0, 1, 0)));
    b.SetPaint(Paint::Dark).Box({0.56f, 0.22f, 0}, {0.1f, 0.26f, 0.08f});
  }
  b.ResetPlace();
}

void PikemanFloor(Mesh& mesh) {
  MeshBuilder b(mesh);
  b.SetPaint(Paint::Dark).Cylinder({0, 0, 0}, 0.52f, 0.05f, HexSides);
  b.SetPaint(Paint::Main).Cylinder({0, 0.05f, 0}, 0.47f, 0.25f, HexSides);
  for (int i = 0; i < HexSides; ++i) {
    const float angle = glm::two_pi<float>() * static_cast<float>(i) / HexSides;
    b.Place(glm::rotate(glm::mat4(1.0f), -angle, glm::vec3(0, 1, 0)));
    b.SetPaint(Paint::Dark).Box({0.47f, 0.17f, 0}, {0.05f, 0.25f, 0.06f});
  }
  b.ResetPlace();
}

void PikemanTop(Mesh& mesh) {
  MeshBuilder b(mesh);
  b.SetPaint(Paint::Dark).Cylinder({0, 0, 0}, 0.58f, 0.09f, HexSides);
  b.SetPaint(Paint::Main).Frustum({0, 0.09f, 0}, 0.5f, 0.42f, 0.12f, HexSides);
  for (int i = 0; i < HexSides; ++i) {
    // The half step puts the pikes at 30, 90, 150 degrees and so on, midway between the ribs of
    // the lower pieces.
    const float angle = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / HexSides;
    // A point goes through these steps in reverse: it leans about z first, is then moved out to
    // the rim, and is turned about the tower last. The lean of -0.5 radians tips the shaft towards
    // +x, which is outward for every pike; another order would change where they stand.
    glm::mat4 m = glm::rotate(glm::mat4(1.0f), -angle, glm::vec3(0, 1, 0));
    m = glm::translate(m, glm::vec3(0.5f, 0.1f, 0.0f));
    m = glm::rotate(m, -0.5f, glm::vec3(0, 0, 1));
    b.Place(m);
    b.SetPaint(Paint::Fixed).Color(Palette::Wood()).Cylinder({0, 0, 0}, 0.018f, 0.28f, 4);
    b.Color(Palette::Steel()).Cone({0, 0.28f, 0}, 0.04f, 0.1f, 4);
  }
  // Needed before Pole, which would otherwise be built in the last pike's tilted space.
  b.ResetPlace();
  Pole(b, 0.2f, 0.85f);
}

// Flag cloth hangs from the pole top towards +x; shapes differ per side so the colour is not the only cue.
std::vector<glm::vec2> BannerOutline(int side) {
  // The cloth starts at x = 0.03, just clear of the pole's radius of 0.025, and y is measured down
  // from the anchor.
  const float l = 0.03f;
  const float r = 0.42f;
  const float t = -0.02f;
  const float bo = -0.27f;
  switch (side) {
    // The middle point pulls the free edge in to x = 0.30 at half height, y = -0.145, which cuts a
    // swallowtail; side 4 cuts deeper, to x = 0.17.
    case 1: return {{l, t}, {r, t}, {r - 0.12f, (t + bo) * 0.5f}, {r, bo}, {l, bo}};
    case 2: return {{l, t}, {r, (t + bo) * 0.5f}, {l, bo}};
    case 3: return {{l, t}, {r, t}, {r, bo}, {l, bo}};
    case 4: return {{l, t}, {r, t - 0.06f}, {l + 0.14f, (t + bo) * 0.5f}, {r, bo + 0.06f}, {l, bo}};
    case 5: {
      std::vector<glm::vec2> disc;
      const glm::vec2 c((l + r) * 0.5f, (t + bo) * 0.5f);
      for (int i = 0; i < 10; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 10.0f;
        disc.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * 0.15f);
      }
      return disc;
    }
    case 6:
      return {{(l + r) * 0.5f, t + 0.02f}, {r, (t + bo) * 0.5f}, {(l + r) * 0.5f, bo - 0.02f}, {l, (t + bo) * 0.5f}};
    // An empty outline is how Banner recognises a side without a flag; side 0 ends up here.
    default: return {};
  }
}

void Banner(Mesh& mesh, int side) {
  MeshBuilder b(mesh);
  const auto outline = BannerOutline(side);
  if (outline.empty()) {
    // Neutral towers fly no flag, only a white pennon knot.
    b.SetPaint(Paint::Fixed).Color(Palette::White()).Ball({0.06f, -0.05f, 0.0f}, 0.05f);
    return;
  }
  b.SetPaint(Paint::Main).Extrude(outline, 0.025f);
  b.SetPaint(Paint::Dark).Box({0.03f, -0.005f, 0.0f}, {0.05f, 0.03f, 0.04f});
}

}  // namespace

void TowerMeshes::Register(MeshLibrary& library) {
  library.Register("Infantry_Bottom", InfantryBottom);
  library.Register("Infantry_Floor", InfantryFloor);
  library.Register("Infantry_Top", InfantryTop);
  library.Register("Cavalry_Bottom", CavalryBottom);
  library.Register("Cavalry_Floor", CavalryFloor);
  library.Register("Cavalry_Top", CavalryTop);
  library.Register("Pikeman_Bottom", PikemanBottom);
  library.Register("Pikeman_Floor", PikemanFloor);
  library.Register("Pikeman_Top", PikemanTop);
  for (int side = 0; side <= 6; ++side) {
    // `side` is captured by value, since the callback may run after the loop has moved on.
    library.Register(MeshLibrary::BannerName(side), [side](Mesh& mesh) { Banner(mesh, side); });
  }
}

glm::vec3 TowerMeshes::BannerAnchor(const std::string& kind) {
  if (kind == "Cavalry") return {0.0f, 0.93f, 0.0f};
  if (kind == "Pikeman") return {0.0f, 0.83f, 0.0f};
  return {0.0f, 0.76f, 0.0f};
}

}  // namespace engine
