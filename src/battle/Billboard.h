// Billboard: keeps an object turned the way the main camera looks, every
// frame, so flat things in the scene (the menu's logo) read square-on while
// the camera flies between its presets.
#pragma once

#include "engine/core/Component.h"

namespace siege {

class Billboard : public engine::ClonableComponent<Billboard> {
public:
  // After the camera has moved in its own Update.
  void LateUpdate(float dt) override;
  // Turns the object now; false without a main camera.
  bool Face();
};

}  // namespace siege
