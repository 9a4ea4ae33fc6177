// UiObjectWrapper: places a scene object (a trail, a particle effect) inside a
// UI node. The wrapper keeps the object by weak reference and moves it with
// the node each frame; the object draws itself with the 3-D renderer.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/UiNode.h"

#include <functional>

namespace engine {

class UiObjectWrapper : public UiNode {
public:
  UiObjectWrapper();
  explicit UiObjectWrapper(Object* target);

  void SetWrapTarget(Object* target);
  // Maps the node's root position to the object's world position; the battle HUD sets one.
  std::function<glm::vec3(glm::vec2 rootPosition)> placeInWorld;
  // Moves the object to the node (called by the UI system after the frame's touches).
  void SyncTarget() const;
  bool ContainsLocal(glm::vec2 /*local*/) const override { return false; }

private:
  ObjectRef target;
};

}  // namespace engine
