// MeshBuilder: low-poly shape primitives for the procedural mesh library.
// Every face gets its own flat normal pointing away from the shape's centre;
// the current colour, paint slot, bone and placement apply to what is added.
#pragma once

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class MeshBuilder {
public:
  explicit MeshBuilder(Mesh& target) : mesh(target) {}

  MeshBuilder& Color(const glm::vec4& rgba);
  MeshBuilder& Shade(float factor);
  MeshBuilder& SetPaint(Paint value);
  MeshBuilder& Bone(int value);
  // Placement of everything added from now on (a local-to-mesh matrix).
  MeshBuilder& Place(const glm::mat4& matrix);
  MeshBuilder& ResetPlace();

  // Faces: `inside` is a point the face must turn away from.
  void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& inside);
  void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& inside);

  // A box around `center`; `sidePaint` colours the four sides and the bottom (the darker, lower faces).
  void Box(const glm::vec3& center, const glm::vec3& size);
  void BoxTwoTone(const glm::vec3& center, const glm::vec3& size, Paint top, Paint sides);
  // A prism of `sides` faces standing on `base`, radii at bottom and top (0 makes a cone).
  void Frustum(const glm::vec3& base, float bottomRadius, float topRadius, float height, int sides,
               float turnDegrees = 0.0f);
  void Cylinder(const glm::vec3& base, float radius, float height, int sides) {
    Frustum(base, radius, radius, height, sides);
  }
  void Cone(const glm::vec3& base, float radius, float height, int sides) {
    Frustum(base, radius, 0.0f, height, sides);
  }
  // A low-poly ball (an octahedron split once).
  void Ball(const glm::vec3& center, float radius);
  // A flat outline (x, y) extruded along z by `depth`, centred on z = 0; the outline must be convex or star-shaped
  // around its first point's centroid.
  void Extrude(const std::vector<glm::vec2>& outline, float depth);
  // A flat ring in the xz plane.
  void Ring(float innerRadius, float outerRadius, int segments, float y);

  Mesh& Result() {
    mesh.RecalculateBounds();
    mesh.MarkChanged();
    return mesh;
  }

private:
  void Emit(const glm::vec3& p, const glm::vec3& n);
  Mesh& mesh;
  glm::vec3 color{1.0f};
  float shade = 1.0f;
  Paint paint = Paint::Fixed;
  float bone = 0.0f;
  glm::mat4 place{1.0f};
};

}  // namespace engine
