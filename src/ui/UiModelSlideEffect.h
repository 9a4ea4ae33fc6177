// UiModelSlideEffect: turns the main menu's showcase model by a horizontal drag
// on a touch area, and turns it back to where it started when the finger lifts.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/ui/UiNode.h"

namespace siege {

class UiModelSlideEffect {
public:
  static constexpr float MinMove = 0.1f;
  static constexpr float ReturnSeconds = 0.3f;

  engine::UiNode* touchView = nullptr;
  engine::ObjectRef Model;
  float startX = 0.0f;
  float lastX = 0.0f;
  float ang = 0.0f;
  float InitAngle = 0.0f;

  // Replaces the area's touch listeners with the turner's own.
  void Init(engine::UiNode& area);
  void SetModel(engine::Object* model);

  void TouchBegin(engine::UiEventContext& context);
  void TouchMove(engine::UiEventContext& context);
  void TouchEnd(engine::UiEventContext& context);

private:
  engine::TweenHandle returning;
};

}  // namespace siege
