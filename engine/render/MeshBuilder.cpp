/*
 * Turns simple shapes into flat-shaded triangles appended to the target mesh. The setters store
 * state that holds until it is changed, and each shape breaks down into Quad and Triangle calls
 * that end in Emit, which stamps that state on the vertex. Shapes also pass a reference point on
 * their inner side, so normals come out right whatever the corner order. Finish with Result, which
 * refreshes the bounds and the version.
 */
#include "engine/render/MeshBuilder.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace engine {
namespace {

// Sides of a box read a little darker than its top so edges show without outlines.
constexpr float SideShade = 0.86f;
constexpr float BottomShade = 0.7f;

}  // namespace

MeshBuilder& MeshBuilder::Color(const glm::vec4& rgba) {
  color = glm::vec3(rgba);
  return *this;
}

MeshBuilder& MeshBuilder::Shade(float factor) {
  shade = factor;
  return *this;
}

MeshBuilder& MeshBuilder::SetPaint(Paint value) {
  paint = value;
  return *this;
}

MeshBuilder& MeshBuilder::Bone(int value) {
  bone = static_cast<float>(value);
  return *this;
}

MeshBuilder& MeshBuilder::Place(const glm::mat4& matrix) {
  place = matrix;
  return *this;
}

MeshBuilder& MeshBuilder::ResetPlace() {
  place = glm::mat4(1.0f);
  return *this;
}

// The normal uses only the 3x3 part of the placement, so translation cannot bend it, and it is
// normalized again because scale changes its length. Rotation and uniform scale keep it
// perpendicular to the face.
void MeshBuilder::Emit(const glm::vec3& p, const glm::vec3& n) {
  MeshVertex v;
  v.position = glm::vec3(place * glm::vec4(p, 1.0f));
  v.normal = glm::normalize(glm::mat3(place) * n);
  // Painted vertices keep a white base so the side colour shows unchanged, only shaded.
  v.color = (paint == Paint::Fixed ? color : glm::vec3(1.0f)) * shade;
  v.paint = static_cast<float>(paint);
  v.bone = bone;
  mesh.vertices.push_back(v);
}

void MeshBuilder::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& inside) {
  glm::vec3 n = glm::cross(b - a, c - a);
  const float length = glm::length(n);
  // A triangle with almost no area has no usable normal, and dividing by its length would spoil
  // the vertices. Dropping it also lets shapes pass quads with two equal corners, such as a
  // Frustum with a zero bottom radius.
  if (length < 1e-9f) return;
  n /= length;
  // Only the normal is flipped; the vertices keep the order they were passed in. For a=(0,1,0),
  // b=(1,1,0), c=(0,1,1) the cross product gives (0,-1,0); with inside at the origin the dot
  // product is -1, so the normal becomes (0,1,0).
  if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) n = -n;
  Emit(a, n);
  Emit(b, n);
  Emit(c, n);
}

// The corners must run around the edge in order, because the quad is split along the diagonal from
// a to c.
void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                       const glm::vec3& inside) {
  Triangle(a, b, c, inside);
  Triangle(a, c, d, inside);
}

void MeshBuilder::Box(const glm::vec3& center, const glm::vec3& size) { BoxTwoTone(center, size, paint, paint); }

void MeshBuilder::BoxTwoTone(const glm::vec3& center, const glm::vec3& size, Paint top, Paint sides) {
  // Paint and shade are borrowed while the faces are added and put back at the end, so a chain of
  // shapes keeps the caller's settings.
  const Paint saved = paint;
  const float savedShade = shade;
  const glm::vec3 h = size * 0.5f;
  auto corner = [&](float x, float y, float z) { return center + glm::vec3(x * h.x, y * h.y, z * h.z); };
  paint = top;
  Quad(corner(-1, 1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(-1, 1, 1), center);
  paint = sides;
  // The face factors multiply the caller's shade instead of replacing it: with a shade of 0.5 the
  // sides get 0.43 and the bottom 0.35.
  shade = savedShade * SideShade;
  Quad(corner(-1, -1, -1), corner(1, -1, -1), corner(1, 1, -1), corner(-1, 1, -1), center);
  Quad(corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), center);
  Quad(corner(-1, -1, -1), corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), center);
  Quad(corner(1, -1, -1), corner(1, -1, 1), corner(1, 1, 1), corner(1, 1, -1), center);
  shade = savedShade * BottomShade;
  Quad(corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1), center);
  paint = saved;
  shade = savedShade;
}

// Each step around the axis adds one side face plus its slice of the caps, so a prism needs no
// separate cap pass. With fewer than one side nothing is added.
void MeshBuilder::Frustum(const glm::vec3& base, float bottomRadius, float topRadius, float height, int sides,
                          float turnDegrees) {
  const glm::vec3 top = base + glm::vec3(0.0f, height, 0.0f);
  const glm::vec3 inside = base + glm::vec3(0.0f, height * 0.5f, 0.0f);
  const float turn = glm::radians(turnDegrees);
  auto at = [&](int i, float radius, float y) {
    // The last step asks for i equal to sides, a full turn that lands back on the first corner and
    // closes the shape.
    const float angle = turn + glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
    return base + glm::vec3(std::cos(angle) * radius, y, std::sin(angle) * radius);
  };
  const float savedShade = shade;
  for (int i = 0; i < sides; ++i) {
    const glm::vec3 b0 = at(i, bottomRadius, 0.0f);
    const glm::vec3 b1 = at(i + 1, bottomRadius, 0.0f);
    const glm::vec3 t0 = at(i, topRadius, height);
    const glm::vec3 t1 = at(i + 1, topRadius, height);
    shade = savedShade * SideShade;
    // With a zero top radius the upper corners meet in one point, so a single triangle replaces
    // the quad and there is no top cap.
    if (topRadius > 0.0f) {
      Quad(b0, b1, t1, t0, inside);
      shade = savedShade;
      Triangle(top, t0, t1, base);
    } else {
      Triangle(b0, b1, top, inside);
    }
    shade = savedShade * BottomShade;
    if (bottomRadius > 0.0f) Triangle(base, b1, b0, top);
  }
  shade = savedShade;
}

// Each of the eight octahedron faces is cut into four at its edge midpoints, giving 32 triangles.
// The midpoints are normalized to push them out to the sphere: halfway between the x and y axes
// lies (0.5, 0.5, 0), which becomes about (0.707, 0.707, 0).
void MeshBuilder::Ball(const glm::vec3& center, float radius) {
  const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0}, {0, 4, 3}, {4, 1, 3}, {1, 5, 3}, {5, 0, 3}};
  for (const auto& f : faces) {
    const glm::vec3 a = axes[f[0]];
    const glm::vec3 b = axes[f[1]];
    const glm::vec3 c = axes[f[2]];
    const glm::vec3 ab = glm::normalize(a + b);
    const glm::vec3 bc = glm::normalize(b + c);
    const glm::vec3 ca = glm::normalize(c + a);
    const glm::vec3 tris[4][3] = {{a, ab, ca}, {ab, b, bc}, {ca, bc, c}, {ab, bc, ca}};
    for (const auto& t : tris) {
      Triangle(center + t[0] * radius, center + t[1] * radius, center + t[2] * radius, center);
    }
  }
}

// Both caps are fans around the average of the outline points, so each edge adds one triangle in
// front, one behind and a side quad between them. Fewer than three points add nothing.
void MeshBuilder::Extrude(const std::vector<glm::vec2>& outline, float depth) {
  if (outline.size() < 3) return;
  glm::vec2 centroid(0.0f);
  for (const auto& p : outline) centroid += p;
  centroid /= static_cast<float>(outline.size());
  const float h = depth * 0.5f;
  const glm::vec3 inside(centroid, 0.0f);
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 p0 = outline[i];
    const glm::vec2 p1 = outline[(i + 1) % n];
    Triangle(glm::vec3(centroid, h), glm::vec3(p0, h), glm::vec3(p1, h), inside);
    Triangle(glm::vec3(centroid, -h), glm::vec3(p1, -h), glm::vec3(p0, -h), inside);
    const float savedShade = shade;
    shade *= SideShade;
    // Side faces turn away from their own edge's inward direction, not the centroid, so dents stay right.
    const glm::vec2 edge = p1 - p0;
    // The perpendicular is flipped if it points away from the centroid, then a point slightly
    // inward of the edge serves as the reference. For the edge (0,0) to (2,0) of a 2 by 2 square,
    // inward is (0,2) and the reference is (1, 0.02), so the side faces down.
    const glm::vec2 inward = glm::vec2(-edge.y, edge.x);
    const glm::vec2 mid = (p0 + p1) * 0.5f;
    const glm::vec2 toCentroid = centroid - mid;
    const glm::vec2 in = glm::dot(inward, toCentroid) >= 0.0f ? inward : -inward;
    Quad(glm::vec3(p0, -h), glm::vec3(p1, -h), glm::vec3(p1, h), glm::vec3(p0, h), glm::vec3(mid + in * 0.01f, 0.0f));
    shade = savedShade;
  }
}

// The reference point lies one unit below the ring's plane, so each normal points up before
// placement. An inner radius of zero gives a full disc, as the collapsed half of each quad is
// dropped.
void MeshBuilder::Ring(float innerRadius, float outerRadius, int segments, float y) {
  const glm::vec3 below(0.0f, y - 1.0f, 0.0f);
  for (int i = 0; i < segments; ++i) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
    const glm::vec3 i0(std::cos(a0) * innerRadius, y, std::sin(a0) * innerRadius);
    const glm::vec3 i1(std::cos(a1) * innerRadius, y, std::sin(a1) * innerRadius);
    const glm::vec3 o0(std::cos(a0) * outerRadius, y, std::sin(a0) * outerRadius);
    const glm::vec3 o1(std::cos(a1) * outerRadius, y, std::sin(a1) * outerRadius);
    Quad(i0, o0, o1, i1, below);
  }
}

}  // namespace engine
