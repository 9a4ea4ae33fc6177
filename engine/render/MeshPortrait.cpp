/*
 * Projects mesh triangles onto a camera's right and up axes and returns them as filled UI
 * triangles. Draw culls, shades and measures the faces in one pass, then sorts them by depth and
 * scales them into the box. The fit has to wait for that first pass, since the extent is known
 * only once the visible faces are collected.
 */
#include "engine/render/MeshPortrait.h"

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

constexpr float EdgeOn = 1e-4f;

struct Face {
  std::array<glm::vec2, 3> points;
  float depth;
  UiColor color;
};

// Adding 0.5 before the cast rounds the stored float to the nearest slot. Side colours are
// multiplied by the vertex colour, which carries the shading baked in by MeshBuilder.
glm::vec3 Base(const MeshVertex& v, const MeshPortraitPart& part) {
  switch (static_cast<Paint>(static_cast<int>(v.paint + 0.5f))) {
    case Paint::Main: return glm::vec3(part.main) * v.color;
    case Paint::Dark: return glm::vec3(part.dark) * v.color;
    default: return v.color;
  }
}

}  // namespace

UiSprite MeshPortrait::Draw(const std::vector<MeshPortraitPart>& parts, const glm::vec3& angles, glm::vec2 box) {
  const glm::quat turn = Transform::EulerToQuat(angles);
  const glm::vec3 right = turn * glm::vec3(1, 0, 0);
  const glm::vec3 up = turn * glm::vec3(0, 1, 0);
  const glm::vec3 forward = turn * glm::vec3(0, 0, 1);
  // The scene's own light, so the picture shades as the battle does.
  const FrameSetup light;
  const glm::vec3 towardLight = -glm::normalize(light.lightDirection);

  std::vector<Face> faces;
  glm::vec2 low(std::numeric_limits<float>::max());
  // Starts at lowest() because min() is the smallest positive float and would be wrong for
  // negative coordinates.
  glm::vec2 high(std::numeric_limits<float>::lowest());
  for (const MeshPortraitPart& part : parts) {
    if (part.mesh == nullptr) continue;
    // The inverse transpose keeps normals perpendicular to their faces under uneven scale; it
    // needs a model matrix that can be inverted.
    const glm::mat3 turnNormal = glm::transpose(glm::inverse(glm::mat3(part.model)));
    const std::vector<MeshVertex>& vertices = part.mesh->vertices;
    // Testing i + 2 ignores leftover vertices that form no full triangle and avoids unsigned
    // wraparound on an empty mesh.
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
      glm::vec3 world[3];
      for (int k = 0; k < 3; ++k) world[k] = glm::vec3(part.model * glm::vec4(vertices[i + k].position, 1.0f));
      const glm::vec3 normal =
          glm::normalize(turnNormal * (vertices[i].normal + vertices[i + 1].normal + vertices[i + 2].normal));
      // Turned away or seen edge on.
      if (glm::dot(normal, forward) > -EdgeOn) continue;
      Face face;
      face.depth = 0.0f;
      glm::vec3 base(0.0f);
      for (int k = 0; k < 3; ++k) {
        // UI y runs down the screen.
        face.points[k] = glm::vec2(glm::dot(world[k], right), -glm::dot(world[k], up));
        face.depth += glm::dot(world[k], forward) / 3.0f;
        base += Base(vertices[i + k], part) / 3.0f;
        low = glm::min(low, face.points[k]);
        high = glm::max(high, face.points[k]);
      }
      const float diffuse = std::max(glm::dot(normal, towardLight), 0.0f);
      const glm::vec3 lit = glm::min(base * (light.ambient + light.lightColor * diffuse), glm::vec3(1.0f));
      face.color = UiColor(lit.r, lit.g, lit.b, 1.0f);
      faces.push_back(face);
    }
  }

  UiSprite sprite;
  sprite.Size = box;
  if (faces.empty()) return sprite;
  // There is no depth buffer, so nearer faces must be drawn later to cover farther ones. The
  // stable sort keeps faces of equal depth in mesh order.
  std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.depth > b.depth; });
  // The floor on the extent prevents division by zero when the picture is flat in one direction.
  const glm::vec2 extent = glm::max(high - low, glm::vec2(1e-4f));
  const float scale = std::min(box.x / extent.x, box.y / extent.y);
  // For a 100 by 100 box and an extent of 4 by 2, the scale is 25 and the picture is 100 by 50.
  // The offset is then (0, 50), which leaves the spare height above it.
  const glm::vec2 offset(0.5f * (box.x - extent.x * scale), box.y - extent.y * scale);
  sprite.Shapes.reserve(faces.size());
  for (const Face& face : faces) {
    UiSpriteShape shape;
    shape.Shape = UiShape::Triangle;
    shape.Fill = face.color;
    for (int k = 0; k < 3; ++k) shape.Points[k] = offset + (face.points[k] - low) * scale;
    sprite.Shapes.push_back(shape);
  }
  return sprite;
}

}  // namespace engine
