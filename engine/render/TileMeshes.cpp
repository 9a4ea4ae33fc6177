/*
 * Builds one block mesh for each row of the Shapes table. Register gives the library a callback
 * per row, which sends blocking shapes to Blocking and the others to Ground. Both work in tile
 * space, centred on the origin and one unit wide, with walkable ground ending at Top. Sides are
 * bit flags, and a corner is written as the two sides that meet there, so one mask type describes
 * rims, posts, notches and hedges.
 */
#include "engine/render/TileMeshes.h"

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Palette.h"

#include <string>

namespace engine {
namespace {

// Sides: left -x, right +x, up +z, down -z.
enum Side { L = 1, R = 2, U = 4, D = 8 };
// Half rims: which half of a side carries the rim.
enum Half { None = 0, LowHalf = 1, HighHalf = 2 };

constexpr float Top = 0.5f;
constexpr float RimWidth = 0.12f;
constexpr float RimHeight = 0.07f;

// One row of the table. Ground reads rims, outer, halfSide, half and innerCorner, while Blocking
// reads groundCorner and hedge, so a value set for the other kind of tile has no effect. halfSide
// and hedge must hold a single side, because they are compared with single flags.
struct TileShape {
  const char* name;
  int rims;         // full rims along these sides
  int outer;        // rounded outer corners, as the two sides they join
  int halfSide;     // a side with a half rim
  Half half;        // which half of it
  int innerCorner;  // a concave corner notch, as the two sides
  bool blocking;
  int groundCorner;  // blocking tiles: corner still showing ground
  int hedge;         // blocking tiles: side whose hedge runs along
};

// ShapeNames returns the names in this order, which its declaration ties to the shapes' numbers,
// so inserting or moving a row shifts the index of the rows after it.
const TileShape Shapes[] = {
    {"None", 0, 0, 0, None, 0, true, 0, 0},
    {"Fill", 0, 0, 0, None, 0, false, 0, 0},
    {"LeftUpOuter", L | U, L | U, 0, None, 0, false, 0, 0},
    {"RightUpOuter", R | U, R | U, 0, None, 0, false, 0, 0},
    {"LeftDownOuter", L | D, L | D, 0, None, 0, false, 0, 0},
    {"RightDownOuter", R | D, R | D, 0, None, 0, false, 0, 0},
    {"LeftEdge", L, 0, 0, None, 0, false, 0, 0},
    {"RightEdge", R, 0, 0, None, 0, false, 0, 0},
    {"UpEdge", U, 0, 0, None, 0, false, 0, 0},
    {"BottomEdge", D, 0, 0, None, 0, false, 0, 0},
    {"LeftUpHalfOuter", 0, 0, 0, None, L | U, false, 0, 0},
    {"RightUpHalfOuter", 0, 0, 0, None, R | U, false, 0, 0},
    {"LeftDownHalfOuter", 0, 0, 0, None, L | D, false, 0, 0},
    {"RightDownHalfOuter", 0, 0, 0, None, R | D, false, 0, 0},
    {"NoneLeftUp", 0, 0, 0, None, 0, true, L | U, 0},
    {"NoneRightUp", 0, 0, 0, None, 0, true, R | U, 0},
    {"NoneLeftDown", 0, 0, 0, None, 0, true, L | D, 0},
    {"NoneRightDown", 0, 0, 0, None, 0, true, R | D, 0},
    {"Alone", 0, 0, 0, None, 0, true, 0, 0},
    {"Up", 0, 0, 0, None, 0, true, 0, U},
    {"Down", 0, 0, 0, None, 0, true, 0, D},
    {"Left", 0, 0, 0, None, 0, true, 0, L},
    {"Right", 0, 0, 0, None, 0, true, 0, R},
    {"DownLeftHalfEdge", 0, 0, D, LowHalf, 0, false, 0, 0},
    {"DownRightHalfEdge", 0, 0, D, HighHalf, 0, false, 0, 0},
    {"LeftDownHalfEdge", 0, 0, L, LowHalf, 0, false, 0, 0},
    {"LeftUpHalfEdge", 0, 0, L, HighHalf, 0, false, 0, 0},
    {"RightDownHalfEdge", 0, 0, R, LowHalf, 0, false, 0, 0},
    {"RightUpHalfEdge", 0, 0, R, HighHalf, 0, false, 0, 0},
    {"UpLeftHalfEdge", 0, 0, U, LowHalf, 0, false, 0, 0},
    {"UpRightHalfEdge", 0, 0, U, HighHalf, 0, false, 0, 0},
    {"FillOnly", 0, 0, 0, None, 0, false, 0, 0},
    {"UpDownEdge", U | D, 0, 0, None, 0, false, 0, 0},
    {"LeftRightEdge", L | R, 0, 0, None, 0, false, 0, 0},
    {"LeftU", L | U | D, L | U | D, 0, None, 0, false, 0, 0},
    {"RightU", R | U | D, R | U | D, 0, None, 0, false, 0, 0},
    {"UpU", U | L | R, U | L | R, 0, None, 0, false, 0, 0},
    {"DownU", D | L | R, D | L | R, 0, None, 0, false, 0, 0},
};

// The rim strip along one side, over the part of the side from `from` to `to` (-0.5 to 0.5).
void Rim(MeshBuilder& b, int side, float from, float to) {
  const float length = to - from;
  const float mid = (from + to) * 0.5f;
  const float y = Top + RimHeight * 0.5f;
  // Sets the strip's centre half its width in from the border, so its outer face is flush with the
  // block: 0.5 - 0.06 = 0.44.
  const float inset = 0.5f - RimWidth * 0.5f;
  b.SetPaint(Paint::Fixed).Color(Palette::Grass());
  // Expects one side flag; a combined mask such as L | U matches no case and adds no box.
  switch (side) {
    case L: b.Box({-inset, y, mid}, {RimWidth, RimHeight, length}); break;
    case R: b.Box({inset, y, mid}, {RimWidth, RimHeight, length}); break;
    case U: b.Box({mid, y, inset}, {length, RimHeight, RimWidth}); break;
    case D: b.Box({mid, y, -inset}, {length, RimHeight, RimWidth}); break;
    default: break;
  }
}

glm::vec3 CornerOf(int sides, float reach) {
  return {(sides & L) ? -reach : reach, 0.0f, (sides & D) ? -reach : reach};
}

void Bush(MeshBuilder& b, const glm::vec3& at, float size) {
  b.SetPaint(Paint::Fixed).Color(Palette::Leaf()).Ball(at + glm::vec3(0, size * 0.8f, 0), size);
  b.Color(Palette::GrassDark()).Ball(at + glm::vec3(size * 0.6f, size * 0.55f, size * 0.3f), size * 0.7f);
}

void Rock(MeshBuilder& b, const glm::vec3& at, float size) {
  b.SetPaint(Paint::Fixed).Color(Palette::StoneDark()).Frustum(at, size, size * 0.55f, size * 1.1f, 5, 17.0f);
}

void Blocking(MeshBuilder& b, const TileShape& shape) {
  // A lower, grassy cell: it stops paths, so it must not read as walkable ground.
  b.SetPaint(Paint::Fixed).Color(Palette::GrassDark()).Box({0, -0.05f, 0}, {1.0f, 0.9f, 1.0f});
  // The slab's top is 0.42 + 0.03 = 0.45, which is 0.05 below walkable ground and the height at
  // which the bushes and rocks below are placed. Its underside at 0.39 sinks into the base, which
  // ends at 0.40, so no gap shows.
  b.Color(Palette::Grass()).Box({0, 0.42f, 0}, {1.0f, 0.06f, 1.0f});
  // The first match wins: a ground corner, then a hedge, then the rocks of "Alone". A blocking
  // shape with none of these, such as "None", gets one bush and one rock.
  if (shape.groundCorner) {
    const glm::vec3 c = CornerOf(shape.groundCorner, 0.3f);
    // The patch is centred at 0.46 and 0.08 high, so it ends at 0.5, level with neighbouring
    // ground. Reaching from 0.1 to 0.5 on both axes, it fills the tile's corner.
    b.BoxTwoTone({c.x, Top - 0.04f, c.z}, {0.4f, 0.08f, 0.4f}, Paint::Main, Paint::Dark);
    // Negating both axes moves the bush to the opposite corner: for L | U the patch is at (-0.3,
    // 0.3) in x and z and the bush at (0.18, -0.18).
    Bush(b, {-c.x * 0.6f, 0.45f, -c.z * 0.6f}, 0.22f);
  } else if (shape.hedge) {
    const bool alongX = shape.hedge == U || shape.hedge == D;
    // Moves the row of bushes towards the named side: L and D lie on the negative half of their
    // axis, R and U on the positive.
    const float offset = (shape.hedge == L || shape.hedge == D) ? -0.2f : 0.2f;
    for (int i = -1; i <= 1; ++i) {
      const float t = static_cast<float>(i) * 0.3f;
      Bush(b, alongX ? glm::vec3(t, 0.45f, offset) : glm::vec3(offset, 0.45f, t), 0.2f);
    }
  } else if (std::string(shape.name) == "Alone") {
    Rock(b, {0.0f, 0.45f, 0.0f}, 0.3f);
    Rock(b, {0.22f, 0.45f, -0.2f}, 0.16f);
  } else {
    Bush(b, {-0.15f, 0.45f, 0.1f}, 0.25f);
    Rock(b, {0.22f, 0.45f, -0.2f}, 0.14f);
  }
}

void Ground(MeshBuilder& b, const TileShape& shape) {
  // Top takes the checker colour; the sides show the darker soil.
  b.BoxTwoTone({0, 0, 0}, {1.0f, 1.0f, 1.0f}, Paint::Main, Paint::Fixed);
  for (int side : {L, R, U, D}) {
    if (shape.rims & side) Rim(b, side, -0.5f, 0.5f);
  }
  if (shape.halfSide) {
    // Low means the negative half of the side's own axis. "LeftDownHalfEdge" therefore runs along
    // the left side from z = -0.5 to 0, the part nearest the down side.
    const bool low = shape.half == LowHalf;
    Rim(b, shape.halfSide, low ? -0.5f : 0.0f, low ? 0.0f : 0.5f);
  }
  for (int corner : {L | U, R | U, L | D, R | D}) {
    // Both flags must be present, so a mask with three sides yields two posts: L | U | D matches L
    // | U and L | D, but neither right-hand corner.
    if ((shape.outer & corner) == corner) {
      const glm::vec3 c = CornerOf(corner, 0.4f);
      // The post is 0.02 taller than the rim, which keeps their top faces from lying in the same
      // plane.
      b.SetPaint(Paint::Fixed).Color(Palette::Grass()).Cylinder({c.x, Top, c.z}, 0.13f, RimHeight + 0.02f, 8);
      b.Color(Palette::Leaf()).Ball({c.x, Top + 0.12f, c.z}, 0.07f);
    }
  }
  if (shape.innerCorner) {
    // 0.44 is the same inset the rims use, so this small square sits flush in the tile's corner
    // and lines up with rims on adjoining tiles.
    const glm::vec3 c = CornerOf(shape.innerCorner, 0.44f);
    b.SetPaint(Paint::Fixed)
        .Color(Palette::Grass())
        .Box({c.x, Top + RimHeight * 0.5f, c.z}, {RimWidth, RimHeight, RimWidth});
  }
}

}  // namespace

void TileMeshes::Register(MeshLibrary& library) {
  for (const TileShape& shape : Shapes) {
    library.Register(shape.name, [shape](Mesh& mesh) {
      MeshBuilder b(mesh);
      // Ground draws the block's sides with Paint::Fixed without choosing a colour, so it depends
      // on this one; Blocking replaces it in its first call.
      b.Color(Palette::SandDark() * 0.8f);
      if (shape.blocking) {
        Blocking(b, shape);
      } else {
        Ground(b, shape);
      }
    });
  }
}

const std::vector<std::string>& TileMeshes::ShapeNames() {
  // Built on the first call and kept for the rest of the program, so callers may hold the returned
  // reference.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const TileShape& shape : Shapes) all.emplace_back(shape.name);
    return all;
  }();
  return names;
}

}  // namespace engine
