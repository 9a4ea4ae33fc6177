#include "src/battle/Billboard.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"

#include <glm/gtc/quaternion.hpp>

namespace siege {

void Billboard::LateUpdate(float /*dt*/) { Face(); }

bool Billboard::Face() {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return false;
  const engine::Transform& view = camera->GetTransform();
  // The camera's own up keeps the turn defined when it looks straight down on the map.
  GetTransform().SetRotation(glm::quatLookAt(-view.Forward(), view.Up()));
  return true;
}

}  // namespace siege
