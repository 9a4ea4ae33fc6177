// MeshPortrait: a picture of meshes for the UI, made of flat triangles lit as
// the scene's shader lights them, so a window can show a model exactly as the
// battle draws it. Faces turned away are left out and the rest are painted from
// far to near; the picture is fitted into the sprite's box.
#pragma once

#include "engine/ui/UiSprite.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Mesh;

struct MeshPortraitPart {
  const Mesh* mesh = nullptr;
  glm::mat4 model{1.0f};
  // What the renderer's "_Color" and "_DarkColor" would be.
  glm::vec4 main{1.0f};
  glm::vec4 dark{1.0f};
};

class MeshPortrait {
public:
  // The parts seen turned by `angles` (degrees, as a camera's Euler angles), fitted into a `box`
  // keeping their proportions, standing on the box's bottom edge, centred across.
  static UiSprite Draw(const std::vector<MeshPortraitPart>& parts, const glm::vec3& angles, glm::vec2 box);
};

}  // namespace engine
