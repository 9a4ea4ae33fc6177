// RoleSkinEntity: one pooled skin model object (a soldier's body or a piece of
// equipment) with the animation and tint parts the battle attached to it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace siege {

struct RoleSkinEntity {
  bool IsGpu = false;
  std::string ModelID;
  engine::Object* OBJ = nullptr;
  engine::Component* MyGpuAnimation = nullptr;
  engine::Component* MyAnimator = nullptr;
  engine::Component* ColorRenderer = nullptr;
};

}  // namespace siege
