// MenuLogo: the game's logo in the main-menu scene. It stands in the upper
// part of the Main camera preset's view, facing the camera, and shows or
// hides with the IsShowLogo event. Made once by the camera with the menu scenery.
#pragma once

#include "engine/core/Component.h"
#include "src/battle/GameConfigTypes.h"

namespace siege {

class MenuLogo : public engine::Component {
public:
  static constexpr float Depth = 6.0f;
  // Height of the logo's centre in the preset's view, -1 bottom to 1 top.
  static constexpr float ViewHeight = 0.7f;
  static constexpr float Scale = 0.38f;

  // The logo object, under `parent`.
  static engine::Object* Create(engine::Object& parent);

  void Awake() override;
  void OnDestroy() override;
  void ShowLogo(bool isShow);
  // Places the logo in front of a camera at `preset`.
  void PlaceFor(const CameraMeg& preset);
};

}  // namespace siege
